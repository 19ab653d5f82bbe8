#pragma once
// The title's music: calm loops synthesised from a score (title/music/*.txt)
// that loop without a seam. A score:
//
//   tempo 72                        beats per minute
//   meter 4                         beats per bar
//   bars 16                         the loop's length
//   seed 11                         small variations of loudness and timing
//   peak 0.6                        the loudest sample, of full scale
//   reverb mix=0.2 room=0.8 damp=0.3
//   instrument pad harmonics=1,0.4,0.2 attack=1.2 decay=3 sustain=0.6 release=2 detune=8 bright=0.5 gain=0.3
//   track pad pan=-0.2 | C3+E3+G3 4 | A2+C3+E3 4 |
//
// An instrument adds harmonics (the level of each partial, the fundamental
// first) with an envelope: a linear attack, a decay towards the sustain
// level ("decay" is its time constant), and after the note a release
// ("release": seconds to fall by 60 dB). "detune" (cents) doubles every
// partial slightly sharp and flat; "bright" makes higher partials fade
// faster (per second). A track plays one instrument: pairs of a pitch (C4,
// F#3, Bb2; a chord joined by "+"; "r" for a rest) and a length in beats;
// "|" marks a bar line, which must fall on a bar. A track shorter than the
// loop repeats; its length must divide the loop.
//
// The loop is made circular: a note or an echo that runs past the end
// sounds on from the beginning, so playing the loop again and again is one
// seamless piece.

#include "ToolTitleAudio.h"

#include <string>

// ETitleError naming where for a score it cannot read.
TStereoSound SynthesizeMusic(const std::string& score, const std::string& where);
