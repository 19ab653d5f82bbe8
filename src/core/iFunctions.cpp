/*
 * Runtime helpers that share little beyond their handling of errors. Stream reads go through
 * ReadExactly or ReadBytes and writes through WriteExactly, each throwing with the calling
 * function's own text when the stream moves fewer bytes than asked. Two pieces of state live in
 * function-local statics: the MMX answer, computed on the first call and reused, and the shell
 * state pairing the open handler with the application window, which ShellOpen and OpenURL read on
 * every call. Every raised error ends as an Exception thrown by RaiseError.
 */
#include "core/iFunctions.h"

#include "core/CodePages.h"
#include "core/Exceptions.h"
#include "core/Files.h"
#include "core/Objects.h"
#include "core/Streams.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sys/utsname.h>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

// --- Clamping and rounding ---

namespace {

template<class T>
T ClampValue(T value, T min, T max)
{
    // max is tested first, so when min > max every value comes back as max.
    if (value > max)
        return max;
    if (value < min)
        return min;
    return value;
}

} // namespace

void ClampWord(uint16_t& value, uint16_t min, uint16_t max)
{
    value = ClampValue(value, min, max);
}

int32_t Clamp(int32_t value, int32_t min, int32_t max)
{
    return ClampValue(value, min, max);
}

double Clamp(double value, double min, double max)
{
    return ClampValue(value, min, max);
}

int32_t ClampDelta(int32_t& value, int32_t min, int32_t max)
{
    const int32_t old = value;
    value = ClampValue(value, min, max);
    // A value of 15 in 0..10 becomes 10 and the call returns -5; a value inside the range returns
    // 0.
    return value - old;
}

int32_t Round(double value)
{
    // NaN is caught first because converting it to int32_t is undefined.
    if (std::isnan(value))
        return 0;
    // nearbyint rounds in the current mode, which the runtime leaves at
    // to-nearest-even.
    const double rounded = std::nearbyint(value);
    // The limits are checked on the double so the cast below stays in range; infinities saturate
    // the same way.
    if (rounded >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rounded);
}

// --- Exact stream transfers ---

namespace {

void ReadExactly(TStream& stream, void* buffer, int64_t count, const char* error)
{
    // A count of 0 skips the stream call; a negative count throws without touching the stream.
    if (count < 0 || (count > 0 && stream.Read(buffer, count) != count))
        throw EReadError(error);
}

// Reads in pieces, so a damaged length cannot make us reserve memory for bytes
// the stream does not hold.
std::string ReadBytes(TStream& stream, int64_t count, const char* error)
{
    if (count < 0)
        throw EReadError(error);
    constexpr int64_t piece = 64 * 1024;
    std::string bytes;
    while (static_cast<int64_t>(bytes.size()) < count) {
        // A count of 0 returns an empty string without reading. Otherwise the string grows one
        // piece at a time, and the first short read throws and discards what was read.
        const int64_t part = std::min(piece, count - static_cast<int64_t>(bytes.size()));
        const size_t at = bytes.size();
        bytes.resize(at + static_cast<size_t>(part));
        ReadExactly(stream, bytes.data() + at, part, error);
    }
    return bytes;
}

int32_t LittleEndianInteger(const uint8_t bytes[4])
{
    // Byte 0 is least significant whatever the host's order, so four 0xFF bytes give -1.
    const uint32_t value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 |
                           uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    return static_cast<int32_t>(value);
}

} // namespace

void StreamRead(TStream& stream, void* buffer, int64_t count)
{
    ReadExactly(stream, buffer, count, "iStreamRead - read error");
}

uint8_t StreamReadByte(TStream& stream)
{
    uint8_t value = 0;
    ReadExactly(stream, &value, 1, "iStreamReadByte - read error");
    return value;
}

int32_t StreamReadInteger(TStream& stream)
{
    uint8_t bytes[4];
    ReadExactly(stream, bytes, 4, "iStreamReadInteger - read error");
    return LittleEndianInteger(bytes);
}

double StreamReadDouble(TStream& stream)
{
    // The bytes are copied straight into the double, so the build refuses any target where that
    // would not reproduce the stored value.
    static_assert(sizeof(double) == 8 && std::endian::native == std::endian::little,
                  "doubles are stored as 8 little-endian bytes");
    double value = 0;
    ReadExactly(stream, &value, 8, "iStreamReadDouble - read error");
    return value;
}

std::string StreamReadChars(TStream& stream, int64_t count)
{
    return ReadBytes(stream, count, "iStreamReadChars - read error");
}

std::string StreamReadString(TStream& stream)
{
    constexpr const char* error = "iStreamReadString - read error";
    uint8_t length[4];
    ReadExactly(stream, length, 4, error);
    // A negative stored length makes ReadBytes throw EReadError before anything more is read.
    std::string text = ReadBytes(stream, LittleEndianInteger(length), error);
    // Each byte is inverted back to its value, so a stored 0xFF becomes 0x00.
    for (char& c : text)
        c = static_cast<char>(~static_cast<unsigned char>(c));
    return text;
}

namespace {

void WriteExactly(TStream& stream, const void* buffer, int64_t count, const char* error)
{
    if (count < 0 || (count > 0 && stream.Write(buffer, count) != count))
        throw EWriteError(error);
}

} // namespace

void StreamWrite(TStream& stream, const void* buffer, int64_t count)
{
    WriteExactly(stream, buffer, count, "iStreamWrite - write error");
}

void StreamWriteInteger(TStream& stream, int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    // Low byte first, the order StreamReadInteger expects.
    const uint8_t bytes[4] = {uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16),
                              uint8_t(bits >> 24)};
    WriteExactly(stream, bytes, 4, "iStreamWriteInteger - write error");
}

// --- Plain memory helpers ---

namespace {

template<class T>
void FillItems(void* dest, int64_t count, T value)
{
    if (count > 0)
        std::fill_n(static_cast<T*>(dest), count, value);
}

template<class T>
void MoveItems(const void* source, void* dest, int64_t count)
{
    // memmove allows overlap; the arguments here come source first, the reverse of memmove's
    // order.
    if (count > 0)
        std::memmove(dest, source, static_cast<size_t>(count) * sizeof(T));
}

template<class T>
void SwapItems(T* a, T* b, int64_t count)
{
    if (count > 0)
        std::swap_ranges(a, a + count, b);
}

} // namespace

void FillBytes(void* dest, int64_t count, uint8_t value)
{
    FillItems(dest, count, value);
}

void FillWords(void* dest, int64_t count, uint16_t value)
{
    FillItems(dest, count, value);
}

void FillLongs(void* dest, int64_t count, uint32_t value)
{
    FillItems(dest, count, value);
}

void MoveBytes(const void* source, void* dest, int64_t count)
{
    MoveItems<uint8_t>(source, dest, count);
}

void MoveLongs(const void* source, void* dest, int64_t count)
{
    MoveItems<uint32_t>(source, dest, count);
}

void Swap(uint8_t& a, uint8_t& b)
{
    std::swap(a, b);
}

void Swap(int32_t& a, int32_t& b)
{
    std::swap(a, b);
}

void Swap(uint8_t* a, uint8_t* b, int64_t count)
{
    SwapItems(a, b, count);
}

void Swap(int32_t* a, int32_t* b, int64_t count)
{
    SwapItems(a, b, count);
}

// --- The machine ---

namespace {

bool DetectMMX()
{
#if defined(__x86_64__) || defined(__i386__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        return false;
    // Leaf 1 gives the family in EAX bits 8–11, and family 0xF adds the extended family from bits
    // 20–27. EDX bit 23 is the MMX feature flag.
    unsigned family = (eax >> 8) & 0xF;
    if (family == 0xF)
        family += (eax >> 20) & 0xFF;
    constexpr unsigned mmxFlag = 1u << 23;
    return family > 4 && (edx & mmxFlag) != 0;
#else
    // Builds for other processors always report no MMX.
    return false;
#endif
}

} // namespace

bool HasMMX()
{
    // Computed on the first call only; C++ runs a local static's initialisation once, even with
    // concurrent callers.
    static const bool hasMMX = DetectMMX();
    return hasMMX;
}

int SystemMajorVersion()
{
    utsname names {};
    if (::uname(&names) != 0)
        return 0;
    // atoi reads only the leading digits of the release text, so the major number is whatever
    // precedes the first non-digit; text without a leading digit gives 0.
    return std::atoi(names.release);
}

std::string TempPath()
{
    const char* folder = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset, so the path is never empty and back() below is valid.
    std::string path = (folder && *folder) ? folder : "/tmp";
    if (path.back() != '/')
        path += '/';
    return TitlePath(path);
}

// --- The shell ---

namespace {

struct TShellState {
    TShellOpenHandler handler;
    TWindowId applicationWindow = 0;
};

TShellState& Shell()
{
    // One instance per process holds both the handler and the window.
    static TShellState state;
    return state;
}

TShellShow ShowFromCode(int show)
{
    switch (show) {
    case 1: return TShellShow::ssMaximized;
    case 2: return TShellShow::ssMinimized;
    case 3: return TShellShow::ssNoActivate;
    // Codes outside 1 to 3, including negative ones, mean normal.
    default: return TShellShow::ssNormal;
    }
}

} // namespace

void SetShellOpenHandler(TShellOpenHandler handler)
{
    Shell().handler = std::move(handler);
}

void SetApplicationWindow(TWindowId window)
{
    Shell().applicationWindow = window;
}

TWindowId ApplicationWindow()
{
    return Shell().applicationWindow;
}

bool ShellOpen(const std::string& file, const std::string& parameters,
               const std::string& folder, TWindowId window, int show)
{
    const TShellOpenHandler& handler = Shell().handler;
    // With no handler installed nothing is opened, and the request counts as not accepted.
    if (!handler)
        return false;
    return handler(TShellRequest{file, parameters, folder, window, ShowFromCode(show)});
}

std::string CompleteURL(const std::string& text)
{
    const std::string head = LowerCaseAscii(text.substr(0, 8));
    const bool hasScheme = head.starts_with("http://") || head.starts_with("https://") ||
                           head.starts_with("mailto:");
    return hasScheme ? text : "http://" + text;
}

bool OpenURL(const std::string& text)
{
    // Show code 0 means normal, with no parameters or folder; the application window owns what is
    // opened.
    return ShellOpen(CompleteURL(text), "", "", ApplicationWindow(), 0);
}

// --- Errors ---

void RaiseError(const std::string& text)
{
    throw Exception(text);
}

void RaiseObjectError(const TObject* object, const std::string& operation, const std::string& text)
{
    // Without an object the class name and its dot are left out.
    const std::string where = object ? object->ClassName() + "." + operation : operation;
    RaiseError(where + ":" + text);
}
