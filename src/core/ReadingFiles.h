#pragma once
// Which file was being read when an error was raised. The error's text stays
// the title's own ("Bad iStorage file format"); the line on standard error
// adds the file, so the user learns where to look.

#include <exception>
#include <string>

// Notes that error (being handled now) was raised while file (a native
// path) was read. The innermost note wins: a later note for the same error
// on its way out is ignored.
void NoteReadingFile(const std::exception& error, const std::string& file);
// The file noted for error, or empty.
std::string ReadingFileOf(const std::exception& error);

// Runs read; an error it raises is noted as raised while file was read.
template <class Read>
decltype(auto) WhileReading(const std::string& file, Read&& read)
{
    try {
        return read();
    } catch (const std::exception& error) {
        NoteReadingFile(error, file);
        throw;
    }
}
