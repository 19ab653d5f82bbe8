#pragma once
// MP3 files of the title's music, encoded with LAME: 44.1 kHz stereo at a
// constant bit rate, with the LAME information frame that tells a decoder
// how many samples the encoder added at the start and the end, so that a
// gapless decoder (the title's MP3 library is one) gives back exactly the
// samples encoded, and a loop meets itself without a pause. No ID3 tags.

#include <cstdint>
#include <string>
#include <vector>

// The encoder and its settings, for the keys of what it makes: another
// version of LAME or other settings make the music again.
std::string Mp3EncoderName();

// interleaved: 16-bit stereo samples at 44.1 kHz. kilobits: 32 to 320.
// ETitleError naming where when LAME fails.
std::string EncodeMp3(const std::vector<int16_t>& interleaved, int kilobits, const std::string& where);
