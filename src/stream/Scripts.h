#pragma once
// Script blocks: a custom data block (a menu item's "Ejecting.Data") is a
// list holding one string, and that string holds text-form objects separated
// by "|", their lines ended by CR LF. A "|" inside an object's text is not
// supported.

#include "stream/StreamValues.h"

#include <string>
#include <vector>

// The pieces between the "|" characters, in order. Pieces of nothing but
// white space (an empty script, a trailing "|") are left out.
std::vector<std::string> SplitScript(const std::string& script);

// The pieces joined with "|".
std::string JoinScript(const std::vector<std::string>& pieces);

// Every object of the script; error lines count from the script's first line.
std::vector<TStreamObject> ReadScript(const std::string& script, const std::string& streamName);

// The objects in the text form with CR LF line breaks, joined with "|".
std::string WriteScript(const std::vector<TStreamObject>& objects, const std::string& streamName = "");
