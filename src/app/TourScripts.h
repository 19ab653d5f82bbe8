#pragma once
// A scripted tour: a text file of steps, one a line, that drives the title
// from its start-up as a user would. Blank lines and lines starting with "#"
// are skipped; words are separated by spaces.
//
//   press NAME          a left click at the centre of the control NAME
//   move NAME           the mouse to the centre of the control NAME
//   move X Y            the mouse to X, Y of the window's client area
//   key KEYS            keys in the toolkit's notation ("Return", "Ctrl+Tab",
//                       "Down, Down, Return")
//   type NAME TEXT      a click into the edit control NAME, then TEXT typed
//                       (the rest of the line, spaces included)
//   page NAME [FRAMES]  waits until the page set shows page NAME, its
//                       transition over (at most FRAMES frames, 400 unless said)
//   frames N            waits N director frames (25 ms each)
//   hints [FRAMES]      waits until no help hint is shown (at most FRAMES, 400)
//   answer ANSWER       the answer to the next message box: ok, cancel, yes,
//                       no, abort, retry or ignore
//   shot NAME           writes what the window shows as NAME.png
//
// The steps begin once the starter shows its first page. Time in a tour is
// the tour's own: it moves on only while a step waits, so two presses with
// no wait between them are a double click.

#include <stdexcept>
#include <string>
#include <vector>

struct TTourStep {
    int Line = 0;
    std::string Verb;
    std::vector<std::string> Words; // after the verb
    std::string Rest;               // the line after the verb's first argument (for type)
    std::string Source;             // the line as written, for messages
};

// A step that cannot be read or done: "FILE:LINE: step: why".
class TTourError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The default limit of a wait, in frames.
constexpr int kTourWaitFrames = 400;
// A director frame of the page engine, in milliseconds.
constexpr int kTourFrameMs = 25;

// Reads a tour's text; fileName names it in messages. Raises TTourError at
// the first line that is not a step.
std::vector<TTourStep> ParseTour(const std::string& text, const std::string& fileName);

// The message for a step that failed.
std::string TourStepError(const std::string& fileName, const TTourStep& step, const std::string& why);

// A number of frames (1 to 1000000), or -1.
int TourCount(const std::string& word);
