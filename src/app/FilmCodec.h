#pragma once
// The MPEG-4 codec of the title's films comes from the data folder
// ("link2.i"); the title's directors do not load their system libraries,
// so the parts that play films load it the first time they need it.

// Loads the codec library from the program's folder unless it is loaded.
// Without it only uncompressed films open.
void EnsureFilmCodec();
