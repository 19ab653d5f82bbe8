#pragma once
// The lines the program writes to standard error, so that users and authors
// can see what went wrong and where: errors (with the file that was being
// read) and media the title leaves absent because they cannot be read.

#include <exception>
#include <string>

// The error's text, followed by the file that was being read when it was
// raised, when that is known.
std::string ProblemLine(const std::exception& error);

// Writes "hearth: " and the error's line to standard error.
void ReportError(const std::exception& error);

// A picture, sound or font that the title leaves absent: writes
// "hearth: KIND 'NAME' left out: WHY" to standard error, once per name in a
// run (letter case ignored). Name is the title's name or a path.
void ReportMissingMedia(const std::string& kind, const std::string& name, const std::string& why);
// The reason to give for a medium that none of the archives and no file of
// the data folder holds.
extern const char* const MissingFileReason;

// Forgets which media were reported (tests).
void ForgetReportedMedia();
