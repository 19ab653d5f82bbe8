#pragma once
// The projects file: the authors and the design records of one language,
// read through the resource loader at start-up (and written back by the
// content tools).
//
// Little-endian: int32 numbers, strings as an int32 length and that many
// bytes of the title's code page, single bytes for flags and small values.
// The file is untrusted: every count and length is checked against the
// bytes that are left before anything is taken for it, so a damaged file
// never makes the reader take more memory than the file holds.

#include "app/Projekty.h"

#include <string>
#include <string_view>

class TStream;
class TiLoader;

// The name of a language's projects file.
std::string ProjektyFileName(const std::string& language);

// Reads the whole file from stream's position into projekty (appending).
// Designs are appended as they are read whole; a file that ends early or
// holds a count or length that cannot be raises EReadError
// "Stream read error", leaving the authors and the designs read before.
// Bytes after the last design are ignored; trailing (when given) receives
// them.
void ReadProjekty(TStream& stream, TiProjekty& projekty, std::string* trailing = nullptr);
void ReadProjekty(std::string_view bytes, TiProjekty& projekty, std::string* trailing = nullptr);

// The file's bytes for projekty (the inverse of ReadProjekty).
std::string WriteProjekty(const TiProjekty& projekty);

// The catalogue's loading at start: the language's projects file through
// the loader. A missing file leaves the catalogue empty; a damaged one
// keeps the designs read before the damage and reports the error on
// standard error with the file's name. Returns false when the file was
// damaged.
bool LoadProjekty(TiLoader& loader, const std::string& language, TiProjekty& projekty);
