/*
 * Reads a tour's text into steps and checks each one as it is read. ParseTour numbers every line,
 * skips blank and "#" lines, splits the rest into verb and words, and keeps the text after the
 * second word for "type". Check then holds each step against the kVerbs table for word counts, and
 * against the per-verb rules for counts, shot names and answers. The first bad line throws a
 * TTourError with its file, line and source.
 */
#include "app/TourScripts.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

namespace {

// Least and Most bound the number of words after the verb; "type" needs at least two, a control
// name and a first word of text.
struct TVerb {
    const char* Name;
    size_t Least; // words after the verb
    size_t Most;
};

constexpr TVerb kVerbs[] = {
    {"press", 1, 1}, {"move", 1, 2}, {"key", 1, 100}, {"type", 2, 1000}, {"page", 1, 2},
    {"frames", 1, 1}, {"hints", 0, 1}, {"answer", 1, 1}, {"shot", 1, 1},
};

const TVerb* FindVerb(const std::string& name)
{
    for (const TVerb& verb : kVerbs)
        if (name == verb.Name)
            return &verb;
    return nullptr;
}

std::vector<std::string> Words(const std::string& line)
{
    std::istringstream stream(line);
    std::vector<std::string> words;
    // Splits on any whitespace, so runs of spaces or tabs count as one separator.
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

// The text after the first two words, as written.
std::string AfterTwoWords(const std::string& line)
{
    // For "type edit  hello  world", the loop passes "type" and then "edit" and stops at the first
    // blank after "edit"; the result keeps everything after that one blank, so a line of only two
    // words gives an empty text.
    size_t at = 0;
    for (int word = 0; word < 2; ++word) {
        at = line.find_first_not_of(" \t", at);
        at = line.find_first_of(" \t", at);
        if (at == std::string::npos)
            return {};
    }
    return line.substr(at + 1);
}

bool PlainName(const std::string& name)
{
    // A shot's name becomes a file name in the shots folder: nothing that
    // would reach outside it.
    for (const char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'))
            return false;
    // Rejecting an empty name and a leading dot, together with the absence of '/', keeps names
    // like ".." and "a/b" out.
    return !name.empty() && name.front() != '.';
}

void Check(const std::string& fileName, const TTourStep& step)
{
    const TVerb* verb = FindVerb(step.Verb);
    if (!verb)
        throw TTourError(TourStepError(fileName, step, "no such step"));
    if (step.Words.size() < verb->Least || step.Words.size() > verb->Most)
        throw TTourError(TourStepError(fileName, step, "wrong number of words"));
    // Only checks positions that are present, so the optional counts of "page" and "hints" may be
    // left out.
    const auto count = [&](size_t index) {
        if (index < step.Words.size() && TourCount(step.Words[index]) < 0)
            throw TTourError(TourStepError(fileName, step, "'" + step.Words[index] + "' is not a count"));
    };
    if (step.Verb == "frames" || step.Verb == "hints")
        count(0);
    if (step.Verb == "page")
        count(1);
    if (step.Verb == "move" && step.Words.size() == 2) {
        count(0);
        count(1);
    }
    if (step.Verb == "shot" && !PlainName(step.Words[0]))
        throw TTourError(TourStepError(fileName, step, "a shot's name is letters, digits, '_', '-' and '.'"));
    static const char* const answers[] = {"ok", "cancel", "yes", "no", "abort", "retry", "ignore"};
    if (step.Verb == "answer" && std::find(std::begin(answers), std::end(answers), step.Words[0]) == std::end(answers))
        throw TTourError(TourStepError(fileName, step, "no such answer"));
}

} // namespace

int TourCount(const std::string& word)
{
    int value = -1;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be digits within range: "12a" stops early and "-3" parses as negative,
    // so both give -1, as does a value above 1000000.
    if (error != std::errc() || end != word.data() + word.size() || value < 0 || value > 1000000)
        return -1;
    return value;
}

std::string TourStepError(const std::string& fileName, const TTourStep& step, const std::string& why)
{
    return fileName + ":" + std::to_string(step.Line) + ": " + step.Source + ": " + why;
}

std::vector<TTourStep> ParseTour(const std::string& text, const std::string& fileName)
{
    std::vector<TTourStep> steps;
    std::istringstream stream(text);
    int number = 0;
    // Every line is counted, skipped ones included, so step.Line matches the line in an editor.
    for (std::string line; std::getline(stream, line);) {
        ++number;
        // Drops the carriage return of files with CRLF line ends.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> words = Words(line);
        // front() of the first word is safe because stream extraction never yields an empty word.
        if (words.empty() || words.front().front() == '#')
            continue;
        TTourStep step;
        step.Line = number;
        // Cannot be npos here, because the line has at least one word.
        step.Source = line.substr(line.find_first_not_of(" \t"));
        step.Verb = words.front();
        step.Words.assign(words.begin() + 1, words.end());
        step.Rest = AfterTwoWords(line);
        Check(fileName, step);
        steps.push_back(std::move(step));
    }
    return steps;
}
