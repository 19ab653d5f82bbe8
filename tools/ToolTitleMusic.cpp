/*
 * Reads a score into instruments and notes, renders each note additively into a stereo buffer
 * exactly one loop long, runs a reverberation round that loop, and scales the result to the
 * score's peak. TScoreReader reads every line first and only then expands the track lines, so
 * instruments, tempo, meter and bars may come in any order; each track is repeated until it fills
 * the loop. One TTitleRandom, seeded by the score, supplies each note's timing jitter and velocity
 * and then, inside AddNote, each oscillator's starting phase. The order of notes and partials
 * therefore fixes the sound for a given seed. Anything that would run past the loop's end is
 * wrapped round to its beginning.
 */
#include "ToolTitleMusic.h"

#include "ToolTitleErrors.h"
#include "ToolTitleExpressions.h"
#include "ToolTitleFiles.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>

namespace {

// The release factor exp(-this / samples) brings a level down to a thousandth, 60 dB, after the
// release time.
constexpr double cFallBy60dB = 6.907755; // ln(1000)
// AddNote skips any partial above this frequency in hertz, whatever its harmonic level.
constexpr double cHighestPartial = 16000;

// Defaults match those of ReadInstrument. Harmonics[k] is the level of partial k+1, Attack is in
// seconds, Decay is a time constant in seconds, Release is seconds to fall 60 dB, Detune is the
// total spread in cents and Bright is a per-second fade rate per partial.
struct TInstrument {
    std::vector<double> Harmonics{1};
    double Attack = 0.01;
    double Decay = 1;
    double Sustain = 0.5;
    double Release = 0.5;
    double Detune = 0;
    double Bright = 0;
    double Gain = 0.2;
};

// One sounding pitch: a chord becomes several notes with the same Beat, and a rest becomes none.
// Gain is the track's gain, and Instrument is shared by every note of its track.
struct TNote {
    double Beat;     // from the loop's start
    double Beats;
    int Pitch;       // MIDI number
    std::shared_ptr<const TInstrument> Instrument;
    double Pan;
    double Gain;
};

// With no "reverb" line Mix stays 0 and AddReverb does nothing; a "reverb" line defaults mix to
// 0.2 instead.
struct TReverb {
    double Mix = 0;
    double Room = 0.8;
    double Damp = 0.3;
};

// Tempo and Bars stay 0 until set, and Read rejects a score in which either is still 0.
struct TScore {
    double Tempo = 0;
    int Meter = 4;
    int Bars = 0;
    uint32_t Seed = 1;
    double Peak = 0.6;
    TReverb Reverb;
    std::map<std::string, std::shared_ptr<const TInstrument>> Instruments;
    std::vector<TNote> Notes;

    // For example, meter 4 and bars 16 give a loop of 64 beats.
    double LoopBeats() const { return static_cast<double>(Meter) * Bars; }
};

// Returns the MIDI number 12 × (octave + 1) + step + accidental: "C4" gives 60, and "F#3" gives 12
// × 4 + 5 + 1 = 54. The letter must be upper case, the accidental is "#" or "b", and the octave is
// 0 to 8 with nothing after it.
int PitchNamed(const std::string& name, const std::string& where)
{
    static const std::map<char, int> steps = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    const auto step = name.empty() ? steps.end() : steps.find(name[0]);
    size_t at = 1;
    int accidental = 0;
    if (at < name.size() && (name[at] == '#' || name[at] == 'b'))
        accidental = name[at++] == '#' ? 1 : -1;
    char* end = nullptr;
    // With nothing after the letter and accidental, -99 fails the octave test before end, still
    // null, would be read.
    const long octave = at < name.size() ? std::strtol(name.c_str() + at, &end, 10) : -99;
    if (step == steps.end() || octave < 0 || octave > 8 || *end != '\0')
        throw ETitleError(where + ": \"" + name + "\" is not a pitch (C4, F#3, Bb2; \"r\" for a rest)");
    return 12 * (static_cast<int>(octave) + 1) + step->second + accidental;
}

// "r" alone gives an empty list, a rest. Otherwise each part between "+" signs is one pitch, so
// "C3+E3+G3" gives 48, 52 and 55, and an empty part such as in "C3+" throws.
std::vector<int> ChordNamed(const std::string& chord, const std::string& where)
{
    std::vector<int> pitches;
    if (chord == "r")
        return pitches;
    size_t start = 0;
    for (;;) {
        const size_t plus = chord.find('+', start);
        // When no "+" is left, plus is npos and substr takes the rest of the string.
        pitches.push_back(PitchNamed(chord.substr(start, plus - start), where));
        if (plus == std::string::npos)
            return pitches;
        start = plus + 1;
    }
}

// words[0] is "instrument" and words[1] its name. Only the words after them are settings, each
// read with its default and bounds.
TInstrument ReadInstrument(const std::vector<std::string>& words, const std::string& where)
{
    const TAudioSettings settings(std::vector<std::string>(words.begin() + 2, words.end()), where);
    TInstrument instrument;
    instrument.Harmonics = settings.Numbers("harmonics", {1});
    instrument.Attack = settings.Number("attack", 0.01, 0.0005, 10);
    instrument.Decay = settings.Number("decay", 1, 0.01, 30);
    instrument.Sustain = settings.Number("sustain", 0.5, 0, 1);
    instrument.Release = settings.Number("release", 0.5, 0.01, 10);
    instrument.Detune = settings.Number("detune", 0, 0, 50);
    instrument.Bright = settings.Number("bright", 0, 0, 20);
    instrument.Gain = settings.Number("gain", 0.2, 0, 1);
    settings.CheckAllUsed();
    return instrument;
}

class TScoreReader {
public:
    explicit TScoreReader(const std::string& where) : where_(where) {}

    TScore Read(const std::string& text)
    {
        // AudioRecipeWords yields no words for an empty line, which is skipped. place_ is set
        // before ReadLine so that its errors name the 1-based line.
        const std::vector<std::string> lines = TitleLines(text);
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::vector<std::string> words = AudioRecipeWords(lines[i]);
            place_ = where_ + ":" + std::to_string(i + 1);
            if (!words.empty())
                ReadLine(words);
        }
        if (score_.Tempo <= 0 || score_.Bars <= 0)
            throw ETitleError(where_ + ": a score needs a \"tempo\" and \"bars\"");
        // Tracks are expanded only after the last line, because they need their instrument and the
        // loop length, and both may be given later.
        for (const TTrackLine& track : tracks_)
            ReadTrack(track);
        return score_;
    }

private:
    struct TTrackLine {
        std::string Place;
        std::vector<std::string> Words;
    };

    // The single number goes through TAudioSettings as "value=…", so it is parsed and
    // range-checked like any other setting. The error names the keyword.
    double Single(const std::vector<std::string>& words, double low, double high) const
    {
        if (words.size() != 2)
            throw ETitleError(place_ + ": \"" + words[0] + "\" takes one number");
        return TAudioSettings({"value=" + words[1]}, place_ + " (" + words[0] + ")").Number("value", 0, low, high);
    }

    // Meter, bars and seed are truncated towards zero, so "bars 3.7" gives 3 bars. A second
    // instrument with the same name replaces the first, and since tracks are resolved only at the
    // end, every track then plays the later one.
    void ReadLine(const std::vector<std::string>& words)
    {
        const std::string& keyword = words[0];
        if (keyword == "tempo")
            score_.Tempo = Single(words, 20, 300);
        else if (keyword == "meter")
            score_.Meter = static_cast<int>(Single(words, 1, 16));
        else if (keyword == "bars")
            score_.Bars = static_cast<int>(Single(words, 1, 512));
        else if (keyword == "seed")
            score_.Seed = static_cast<uint32_t>(Single(words, 0, 4294967295.0));
        else if (keyword == "peak")
            score_.Peak = Single(words, 0.05, 0.99);
        else if (keyword == "reverb")
            ReadReverb(words);
        else if (keyword == "instrument" && words.size() >= 2)
            score_.Instruments[words[1]] = std::make_shared<const TInstrument>(ReadInstrument(words, place_));
        else if (keyword == "track" && words.size() >= 2)
            tracks_.push_back(TTrackLine{place_, words}); // once every instrument is known
        else
            throw ETitleError(place_ + ": expected tempo, meter, bars, seed, peak, reverb, instrument or track");
    }

    // Room is limited to 0.98, which keeps the comb feedback in TReverbChannel below 1.
    void ReadReverb(const std::vector<std::string>& words)
    {
        const TAudioSettings settings(std::vector<std::string>(words.begin() + 1, words.end()), place_);
        score_.Reverb.Mix = settings.Number("mix", 0.2, 0, 1);
        score_.Reverb.Room = settings.Number("room", 0.8, 0, 0.98);
        score_.Reverb.Damp = settings.Number("damp", 0.3, 0, 1);
        settings.CheckAllUsed();
    }

    // Words are "track", the instrument's name, settings up to the first "|", then pairs of a
    // pitch and a length, with "|" bar lines between them.
    void ReadTrack(const TTrackLine& track)
    {
        const std::string& where = track.Place;
        const auto instrument = score_.Instruments.find(track.Words[1]);
        if (instrument == score_.Instruments.end())
            throw ETitleError(where + ": no instrument \"" + track.Words[1] + "\"");
        size_t at = 2;
        std::vector<std::string> settingWords;
        while (at < track.Words.size() && track.Words[at] != "|")
            settingWords.push_back(track.Words[at++]);
        const TAudioSettings settings(settingWords, where);
        const double pan = settings.Number("pan", 0, -1, 1);
        const double gain = settings.Number("gain", 1, 0, 4);
        settings.CheckAllUsed();

        std::vector<TNote> notes;
        double beat = 0;
        while (at < track.Words.size()) {
            if (track.Words[at] == "|") {
                // beat is the track's position so far. With meter 4, a bar line after 4 + 2.5 =
                // 6.5 beats leaves 2.5 and throws.
                if (std::fmod(beat, score_.Meter) > 1e-9)
                    throw ETitleError(where + ": a bar line after " + NumberText(beat) +
                                      " beats, which is not the end of a bar");
                ++at;
                continue;
            }
            // Each pitch word needs the next word as its length, so a "|" or the end right after
            // it throws.
            if (at + 1 >= track.Words.size() || track.Words[at + 1] == "|")
                throw ETitleError(where + ": \"" + track.Words[at] + "\" has no length in beats");
            const std::vector<int> chord = ChordNamed(track.Words[at], where);
            const double beats = TAudioSettings({"beats=" + track.Words[at + 1]}, where).Number("beats", 0, 1.0 / 64, 256);
            // Every pitch of a chord starts on the same beat for the same length. A rest adds no
            // note but still advances beat.
            for (const int pitch : chord)
                notes.push_back(TNote{beat, beats, pitch, instrument->second, pan, gain});
            beat += beats;
            at += 2;
        }
        // beat now holds the track's whole length in beats.
        Repeat(notes, beat, where);
    }

    // Copies the track once for each time it fits into the loop. For example, 8 beats in a 64-beat
    // loop gives copies starting at beats 0, 8 and so on up to 56. A 24-beat track gives 2.67
    // copies and throws, a track longer than the loop gives a fraction and throws, and an empty
    // track has length 0 and throws.
    void Repeat(const std::vector<TNote>& notes, double length, const std::string& where)
    {
        const double loop = score_.LoopBeats();
        const double times = loop / length;
        if (length <= 0 || std::fabs(times - std::round(times)) > 1e-9)
            throw ETitleError(where + ": the track is " + NumberText(length) +
                              " beats long, which does not divide the loop of " + NumberText(loop) + " beats");
        for (int i = 0; i < static_cast<int>(std::round(times)); ++i) {
            for (TNote note : notes) {
                note.Beat += i * length;
                score_.Notes.push_back(note);
            }
        }
    }

    std::string where_;
    std::string place_;
    TScore score_;
    std::vector<TTrackLine> tracks_;
};

// An oscillator by rotation: two multiplications per sample instead of a
// sine, renormalised now and then so that rounding does not build up.
class TPhasor {
public:
    // Each step rotates (cos, sin) by 2π·frequency / sample rate, starting from the given phase in
    // radians.
    explicit TPhasor(double frequency, double phase)
        : stepCos_(std::cos(2 * std::numbers::pi * frequency / cTitleSampleRate)),
          stepSin_(std::sin(2 * std::numbers::pi * frequency / cTitleSampleRate)), cos_(std::cos(phase)),
          sin_(std::sin(phase))
    {
    }

    // Returns the sine at the current phase, then advances one sample.
    double Next()
    {
        const double value = sin_;
        const double c = cos_ * stepCos_ - sin_ * stepSin_;
        sin_ = sin_ * stepCos_ + cos_ * stepSin_;
        cos_ = c;
        // Every 1024 samples the vector is scaled back to unit length, which holds the amplitude
        // at 1.
        if (++count_ % 1024 == 0) {
            const double length = std::sqrt(cos_ * cos_ + sin_ * sin_);
            cos_ /= length;
            sin_ /= length;
        }
        return value;
    }

private:
    double stepCos_, stepSin_, cos_, sin_;
    unsigned count_ = 0;
};

// The level of a note, sample by sample: a linear attack, an exponential
// fall towards the sustain level while held, an exponential release after.
class TEnvelope {
public:
    // attack_ and held_ are in samples. fall_ makes the decay reach 1/e after Decay seconds, and
    // release_ makes the level fall 60 dB after Release seconds.
    TEnvelope(const TInstrument& instrument, double held)
        : instrument_(instrument), attack_(instrument.Attack * cTitleSampleRate),
          held_(held * cTitleSampleRate), fall_(std::exp(-1 / (instrument.Decay * cTitleSampleRate))),
          release_(std::exp(-cFallBy60dB / (instrument.Release * cTitleSampleRate)))
    {
    }

    double Next()
    {
        const double n = count_++;
        // While the note is held, the level rises linearly from 0 to 1 over the attack, then falls
        // towards Sustain. With sustain 0.5, after Decay seconds the level is 0.5 + 0.5/e ≈ 0.68.
        // A note shorter than its attack goes into its release from the part-way level it reached.
        if (n < held_) {
            if (n < attack_)
                level_ = n / attack_;
            else
                level_ = instrument_.Sustain + (1 - instrument_.Sustain) * (falling_ *= fall_);
            return level_;
        }
        // The release starts from whatever level the held part ended on, so it is continuous.
        return level_ *= release_;
    }

private:
    const TInstrument& instrument_;
    double attack_, held_, fall_, release_;
    double falling_ = 1;
    double level_ = 0;
    // A double, so that it compares directly with the sample counts attack_ and held_.
    double count_ = 0;
};

// Adds the note into the loop, wrapping round its end.
void AddNote(const TNote& note, double secondsPerBeat, double jitter, double velocity, TStereoSound& loop,
             TTitleRandom& random)
{
    const TInstrument& instrument = *note.Instrument;
    // Equal temperament with MIDI 69 at 440 Hz: pitch 60 gives about 261.6 Hz.
    const double frequency = 440 * std::pow(2.0, (note.Pitch - 69) / 12.0);
    const double held = note.Beats * secondsPerBeat;
    // The note lasts its held time plus the release time, after which the release has fallen 60 dB
    // and is cut off.
    const size_t frames = static_cast<size_t>((held + instrument.Release) * cTitleSampleRate);
    // The jitter is in seconds and may make the start negative; the modulo below wraps such a
    // start to the loop's end.
    const long long start = std::llround((note.Beat * secondsPerBeat + jitter) * cTitleSampleRate);
    const long long size = static_cast<long long>(loop.Frames());
    float left = 0;
    float right = 0;
    PanGains(note.Pan, left, right);

    // The sum of every partial at its harmonic level, without the envelope, sample by sample.
    std::vector<double> sum(frames, 0.0);
    // With detune 8 there are two oscillators per partial at -4 and +4 cents, each at half the
    // harmonic's level, so the sum keeps that level.
    const std::vector<double> detunes =
        instrument.Detune > 0 ? std::vector<double>{-instrument.Detune / 2, instrument.Detune / 2} : std::vector<double>{0};
    for (size_t k = 0; k < instrument.Harmonics.size(); ++k) {
        const double partial = frequency * static_cast<double>(k + 1);
        // For example, with a 2000 Hz fundamental, partial 9 (18000 Hz) and every higher one are
        // skipped.
        if (instrument.Harmonics[k] == 0 || partial > cHighestPartial)
            continue;
        for (const double cents : detunes) {
            // Each oscillator draws its starting phase from the shared random sequence, in the
            // order of harmonics and detunes.
            TPhasor oscillator(partial * std::pow(2.0, cents / 1200), random.Between(0, 2 * std::numbers::pi));
            const double amplitude = instrument.Harmonics[k] / static_cast<double>(detunes.size());
            // A per-sample factor: the fundamental (k = 0) never fades, and partial k+1 falls by
            // e^(-Bright·k) each second. With bright 0.5, the third partial falls to 1/e after one
            // second.
            const double fade = std::exp(-instrument.Bright * static_cast<double>(k) / cTitleSampleRate);
            double level = amplitude;
            // A partial that has faded away is left out (and never becomes
            // a denormal number, which would slow everything down).
            for (size_t i = 0; i < frames && level > 1e-7; ++i) {
                sum[i] += oscillator.Next() * level;
                level *= fade;
            }
        }
    }
    // The instrument's gain, the track's gain and this note's random velocity together.
    const double gain = instrument.Gain * note.Gain * velocity;
    TEnvelope envelope(instrument, held);
    // The start is made non-negative modulo the loop: with 1000 frames, a start of -5 gives 995.
    size_t at = static_cast<size_t>((start % size + size) % size);
    // at goes back to 0 each time it reaches the end, so a note longer than the loop wraps round
    // as often as it needs.
    for (size_t i = 0; i < frames; ++i, ++at) {
        if (at == loop.Frames())
            at = 0;
        const double value = sum[i] * gain * envelope.Next();
        loop.Left[at] += static_cast<float>(value * left);
        loop.Right[at] += static_cast<float>(value * right);
    }
}

// A small reverberation of parallel combs and serial all-passes per side.
class TReverbChannel {
public:
    // The comb and all-pass lengths are in samples. spread lengthens every buffer, so that two
    // channels built with different spreads echo at different times.
    TReverbChannel(const TReverb& reverb, int spread) : reverb_(reverb)
    {
        for (const int length : {1116, 1277, 1422, 1557})
            combs_.push_back(TComb{std::vector<double>(static_cast<size_t>(length + spread)), 0, 0});
        for (const int length : {556, 441})
            allPasses_.push_back(TAllPass{std::vector<double>(static_cast<size_t>(length + spread)), 0});
    }

    // Each comb returns the sample from its own length ago and feeds back a one-pole low-pass of
    // it, scaled by Room. With Damp 1 the filtered value stays 0, so that comb is a plain delay
    // without feedback. The four comb outputs are summed and then pass through the two all-passes
    // in series, each with a feedback of 0.5.
    double Process(double input)
    {
        double output = 0;
        for (TComb& comb : combs_) {
            const double delayed = comb.Buffer[comb.At];
            comb.Filtered = delayed * (1 - reverb_.Damp) + comb.Filtered * reverb_.Damp;
            comb.Buffer[comb.At] = input + comb.Filtered * reverb_.Room;
            if (++comb.At == comb.Buffer.size())
                comb.At = 0;
            output += delayed;
        }
        for (TAllPass& pass : allPasses_) {
            const double delayed = pass.Buffer[pass.At];
            pass.Buffer[pass.At] = output + delayed * 0.5;
            if (++pass.At == pass.Buffer.size())
                pass.At = 0;
            output = delayed - output;
        }
        return output;
    }

private:
    // At is the read and write position in Buffer, and Filtered is the low-pass state carried from
    // sample to sample.
    struct TComb {
        std::vector<double> Buffer;
        size_t At;
        double Filtered;
    };
    struct TAllPass {
        std::vector<double> Buffer;
        size_t At;
    };
    TReverb reverb_;
    std::vector<TComb> combs_;
    std::vector<TAllPass> allPasses_;
};

// The reverberation runs round the loop three times and the last round is
// kept, so the echoes of the end already sound at the beginning.
void AddReverb(const TReverb& reverb, TStereoSound& loop)
{
    // A mix of 0 leaves the loop untouched.
    if (reverb.Mix <= 0)
        return;
    TReverbChannel left(reverb, 0);
    // Offsetting the right channel's buffers by 23 samples makes its echoes differ from the left
    // channel's.
    TReverbChannel right(reverb, 23);
    TStereoSound wet(loop.Frames());
    // The channels keep their buffers from round to round, while wet is overwritten on each round,
    // so only the third round's output is used.
    for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < loop.Frames(); ++i) {
            // Both channels get the same scaled mono sum of the dry loop.
            const double input = (loop.Left[i] + loop.Right[i]) * 0.015;
            wet.Left[i] = static_cast<float>(left.Process(input));
            wet.Right[i] = static_cast<float>(right.Process(input));
        }
    }
    for (size_t i = 0; i < loop.Frames(); ++i) {
        loop.Left[i] += static_cast<float>(wet.Left[i] * reverb.Mix);
        loop.Right[i] += static_cast<float>(wet.Right[i] * reverb.Mix);
    }
}

// Scales the loop so that its loudest sample, on either side, has the magnitude peak. For example,
// loudest 2.4 and peak 0.6 give a gain of 0.25, and a quiet loop is made louder. A silent loop is
// left as it is, which avoids dividing by zero.
void Level(double peak, TStereoSound& loop)
{
    float loudest = 0;
    for (size_t i = 0; i < loop.Frames(); ++i)
        loudest = std::max(loudest, std::max(std::fabs(loop.Left[i]), std::fabs(loop.Right[i])));
    if (loudest == 0)
        return;
    const float gain = static_cast<float>(peak) / loudest;
    for (size_t i = 0; i < loop.Frames(); ++i) {
        loop.Left[i] *= gain;
        loop.Right[i] *= gain;
    }
}

} // namespace

TStereoSound SynthesizeMusic(const std::string& text, const std::string& where)
{
    const TScore score = TScoreReader(where).Read(text);
    const double secondsPerBeat = 60 / score.Tempo;
    // The loop is beats × 60 / tempo seconds long, rounded to whole frames: 64 beats at 72 bpm
    // last 53.3 seconds.
    TStereoSound loop(static_cast<size_t>(std::llround(score.LoopBeats() * secondsPerBeat * cTitleSampleRate)));
    TTitleRandom random(score.Seed);
    for (const TNote& note : score.Notes) {
        // Each note draws its jitter (±4 ms) and velocity before AddNote draws its phases, so
        // every note shifts the random sequence by the same pattern.
        const double jitter = random.Between(-0.004, 0.004);
        const double velocity = random.Between(0.92, 1.06);
        AddNote(note, secondsPerBeat, jitter, velocity, loop, random);
    }
    AddReverb(score.Reverb, loop);
    Level(score.Peak, loop);
    return loop;
}
