/*
 * Writes problem lines to standard error, all under one process-wide lock. ReportError prints an
 * error's text with the file noted as being read when it was raised. ReportMissingMedia prints a
 * medium only the first time its lowercased name is seen, until ForgetReportedMedia empties that
 * set.
 */
#include "core/ProblemReports.h"

#include "core/CodePages.h"
#include "core/Files.h"
#include "core/ReadingFiles.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace {

std::mutex& ReportLock()
{
    static std::mutex lock;
    return lock;
}

std::set<std::string>& ReportedMedia()
{
    static std::set<std::string> names;
    return names;
}

// One whole line at once, so lines from two threads never interleave.
void WriteLine(const std::string& utf8)
{
    const std::string line = "hearth: " + utf8 + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

} // namespace

const char* const MissingFileReason = "not found in the archives or the data folder";

std::string ProblemLine(const std::exception& error)
{
    // The error's text is in the code page, so it is converted to UTF-8 before the reading file is
    // appended.
    std::string line = CodePageToUtf8(error.what());
    if (const std::string file = ReadingFileOf(error); !file.empty())
        line += " (reading '" + file + "')";
    return line;
}

void ReportError(const std::exception& error)
{
    const std::lock_guard<std::mutex> hold(ReportLock());
    WriteLine(ProblemLine(error));
}

void ReportMissingMedia(const std::string& kind, const std::string& name, const std::string& why)
{
    const std::lock_guard<std::mutex> hold(ReportLock());
    // Keyed on the name as passed, lowercased: two spellings that differ only in letter case give
    // one line, but a name and its native path count as two.
    if (!ReportedMedia().insert(AnsiLowerCase(name)).second)
        return;
    WriteLine(kind + " '" + CodePageToUtf8(NativePath(name)) + "' left out: " + why);
}

void ForgetReportedMedia()
{
    const std::lock_guard<std::mutex> hold(ReportLock());
    ReportedMedia().clear();
}
