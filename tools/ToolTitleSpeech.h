#pragma once
// The title's narration, spoken by the espeak-ng speech synthesiser
// (scripts/install-deps.sh installs it): a text in one of the title's
// languages becomes a sound in the mixer's format (44.1 kHz, 16-bit,
// stereo, the voice in the middle), its peak brought to the same level for
// every voice. The same text, voice and synthesiser give the same samples.

#include "ToolTitleAudio.h"

#include <string>

struct TSpeechVoice {
    std::string Language; // the title's code ("cz"), mapped to the synthesiser's
    std::string Variant;  // the synthesiser's voice variant ("f3"); empty for its own
    int Speed = 150;      // words a minute, 80 to 450
    int Pitch = 50;       // 0 to 99
};

// The synthesiser's version and data folder, for the keys of what it makes:
// another version speaks again. ETitleError naming where when it is missing.
std::string SpeechSynthesizerName(const std::string& where);

// The synthesiser's voice for a language of the title ("cz" → "cs").
// ETitleError naming where for a language it has no voice for, or a speed
// or pitch out of range.
std::string SpeechVoiceName(const TSpeechVoice& voice, const std::string& where);

// text: UTF-8. ETitleError naming where when the synthesiser fails or says
// nothing.
TStereoSound SynthesizeSpeech(const std::string& text, const TSpeechVoice& voice, const std::string& where);

// The synthesiser's WAV output as mono samples, its rate in rate: 16-bit
// PCM, mono or stereo (mixed to one voice). Writing to a pipe it cannot go
// back to fill in the sizes, so the data runs to the end of what it wrote.
// ETitleError naming where for anything else.
std::vector<float> SynthesizerWavSamples(const std::string& wav, int& rate, const std::string& where);

// Samples at rate (Hz) brought to the title's rate with a windowed-sinc
// filter: no images of the voice above the source's band.
std::vector<float> ResampledToTitleRate(const std::vector<float>& samples, int rate);
