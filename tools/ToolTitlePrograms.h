#pragma once
// Runs another program for the title build (the speech synthesiser): started
// with its arguments as they are, never through a shell, the text handed to
// its standard input and its standard output read back. Safe to call from
// the build's worker threads at once.

#include <string>
#include <vector>

// arguments[0] is looked up on PATH. ETitleError naming where when the program
// cannot be started ("not installed" with hint), is killed by a signal, or
// exits with a status other than 0.
std::string ProgramOutput(const std::vector<std::string>& arguments, const std::string& input,
                          const std::string& where, const std::string& hint);
