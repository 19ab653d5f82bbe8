#pragma once
// Everything the program sets up before its first window: the classes its
// component streams name, the picture decoders, and the pixel routine
// library of the data folder. The program runs it first; so do the tests
// that start the title.

void SetUpProgram();

// The program once the toolkit's application exists: the desktop's shell
// services, SetUpProgram, then the entry with the starter window. Returns
// the process's exit status.
int RunTitle();
