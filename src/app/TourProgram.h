#pragma once
// The program run by a scripted tour: "hearth --tour FILE --shots DIR".
//
// The title starts offscreen, from its starter, on the virtual clock, with a
// fresh settings file, a silent sound device that plays along with the
// clock, a fixed random seed, and nothing handed to the desktop's shell; the
// tour's steps then drive it. Exit status 0 when every step was done, 1 with
// the failed step named on standard error, 2 for a wrong command line.

#include <string>

struct TTourOptions {
    bool Wanted = false;   // the command line asks for a tour
    std::string Script;
    std::string Shots = "."; // where shots are written
    std::string Error;     // what is wrong with the command line
};

TTourOptions ReadTourOptions(int argc, char** argv);

// Runs the tour once the toolkit's application exists; returns the exit status.
int RunTour(const TTourOptions& options);
