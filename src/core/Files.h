#pragma once
// The file-system boundary. Inside the runtime, file names keep the title's
// form: "\" between folders ("i\layout\ekran\bg.png"; an absolute name starts
// with "\"). Only here do they become native paths with "/".

#include <string>

// Title form → native path: every "\" becomes "/".
std::string NativePath(const std::string& name);
// Native path → title form: every "/" becomes "\".
std::string TitlePath(const std::string& path);

bool FileExists(const std::string& name);
bool DirectoryExists(const std::string& name);

// The program file's full name in title form ("\opt\hearth\hearth").
std::string ProgramFileName();
// Lets tests and tools run as if the program were the given file (title form).
void SetProgramFileName(const std::string& name);
// The program's folder in title form, with a trailing "\".
std::string ProgramFolder();

// Parts of a title-form (or native) name; both separators count.
std::string ExtractFilePath(const std::string& name); // with its trailing separator
std::string ExtractFileName(const std::string& name);
std::string ExtractFileExt(const std::string& name);  // with the dot, "" when none
// The folder name with a "\" at its end (also when it is empty: "\").
std::string IncludeTrailingBackslash(const std::string& folder);
