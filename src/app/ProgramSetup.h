#pragma once
// Everything the program sets up before its first window: the classes its
// component streams name, the picture decoders, and the pixel routine
// library of the data folder. The program runs it first; so do the tests
// that start the title.

void SetUpProgram();
