#pragma once
// The recipes of the title (title/recipes/*.txt): what goes into the data
// folder and how each file is made. One line each:
//
//   # comment
//   archive i\data4.i             the lines below fill this archive
//   folder                        the lines below are files of the data folder itself
//   KIND NAME SOURCE... [setting=value...]
//
// Words are separated by spaces; double quotes keep spaces inside a word
// (family="Embed 4"). A word "name=value" is a setting. The kinds and their
// settings are listed in title/README.md.

#include <map>
#include <string>
#include <vector>

struct TRecipeLine {
    std::string Where;   // "recipes/layout.txt:12"
    std::string Archive; // the archive the line fills; empty for the data folder
    std::string Kind;
    std::vector<std::string> Words;            // NAME, SOURCE...
    std::map<std::string, std::string> Settings;
};

// source names the file in messages ("recipes/layout.txt").
std::vector<TRecipeLine> ReadRecipe(const std::string& text, const std::string& source);
