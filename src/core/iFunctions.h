#pragma once
// General helpers of the runtime: clamping and rounding, exact stream reads and
// writes with fixed error texts, plain memory helpers, facts about the machine,
// the shell (open a document or a web address) and raising errors.

#include <cstdint>
#include <functional>
#include <string>

class TObject;
class TStream;

// --- Clamping and rounding ---

// Above max gives max, else below min gives min (so max wins when min > max).
void ClampWord(uint16_t& value, uint16_t min, uint16_t max);
int32_t Clamp(int32_t value, int32_t min, int32_t max);
double Clamp(double value, double min, double max);
// Clamps value in place and returns new value − old value (0 when it was inside).
int32_t ClampDelta(int32_t& value, int32_t min, int32_t max);

// To the nearest integer, ties to even (2.5 → 2, 3.5 → 4), as the title's
// arithmetic rounds. Saturates at the 32-bit limits; NaN gives 0.
int32_t Round(double value);

// --- Exact stream transfers ---
// Each raises EReadError / EWriteError with its own text ("iStreamRead - read
// error", ...) when fewer bytes move than asked for.

void StreamRead(TStream& stream, void* buffer, int64_t count);
uint8_t StreamReadByte(TStream& stream);
int32_t StreamReadInteger(TStream& stream); // 4 bytes, little-endian
double StreamReadDouble(TStream& stream);   // 8 bytes
// Exactly count bytes as a string.
std::string StreamReadChars(TStream& stream, int64_t count);
// A 4-byte length, then that many bytes each stored as its bitwise complement.
std::string StreamReadString(TStream& stream);
void StreamWrite(TStream& stream, const void* buffer, int64_t count);
void StreamWriteInteger(TStream& stream, int32_t value);

// --- Plain memory helpers (a count of 0 or less does nothing) ---

void FillBytes(void* dest, int64_t count, uint8_t value);
void FillWords(void* dest, int64_t count, uint16_t value);
void FillLongs(void* dest, int64_t count, uint32_t value);
// Copy count bytes / 32-bit values from source to dest; the two may overlap.
void MoveBytes(const void* source, void* dest, int64_t count);
void MoveLongs(const void* source, void* dest, int64_t count);
void Swap(uint8_t& a, uint8_t& b);
void Swap(int32_t& a, int32_t& b);
// Exchange the contents of two runs of count items.
void Swap(uint8_t* a, uint8_t* b, int64_t count);
void Swap(int32_t* a, int32_t* b, int64_t count);

// --- The machine ---

// True when the processor reports CPUID, a family above 4 and the MMX flag.
bool HasMMX();
// The kernel's major version number (0 when it cannot be told).
int SystemMajorVersion();
// The folder for temporary files in title form, ending in "\".
std::string TempPath();

// --- The shell ---

// How a program opened through the shell shows its window.
enum class TShellShow { ssNormal, ssMaximized, ssMinimized, ssNoActivate };

// A window of the platform; 0 means the desktop.
using TWindowId = int64_t;

// Exactly what is handed to the shell's open-document call.
struct TShellRequest {
    std::string File;
    std::string Parameters;
    std::string Folder;
    TWindowId Window = 0;
    TShellShow Show = TShellShow::ssNormal;
};

// Opens a request; returns whether the shell accepted it.
using TShellOpenHandler = std::function<bool(const TShellRequest& request)>;

// The platform layer installs the real shell here; tests install their own.
// Without a handler nothing can be opened and the calls return false.
void SetShellOpenHandler(TShellOpenHandler handler);
// The application's window, the owner of what OpenURL opens.
void SetApplicationWindow(TWindowId window);
TWindowId ApplicationWindow();

// Opens a file with its default program. show: 1 maximised, 2 minimised,
// 3 shown without activation, anything else normal.
bool ShellOpen(const std::string& file, const std::string& parameters,
               const std::string& folder, TWindowId window, int show);
// Opens a web or mail address; a text without "http://", "https://" or
// "mailto:" in front (in any letter case) gets "http://" put in front.
bool OpenURL(const std::string& text);
// The address OpenURL hands to the shell for text.
std::string CompleteURL(const std::string& text);

// --- Errors ---

[[noreturn]] void RaiseError(const std::string& text);
// Raises "Class.operation:text", or "operation:text" without an object.
[[noreturn]] void RaiseObjectError(const TObject* object, const std::string& operation,
                                   const std::string& text);
