#pragma once
// The title's short sounds (button clicks) synthesised from a recipe
// (title/sounds/*.txt):
//
//   # a soft, low tick
//   length 0.08                     seconds
//   voice sine freq=1800 to=1100 gain=0.3 attack=0.001 decay=0.05 pan=0
//   voice noise gain=0.05 decay=0.012 lowpass=4000 highpass=600 seed=7
//
// Each voice is a wave (sine, triangle, square or noise) with a linear
// attack and an exponential decay ("decay": seconds for the level to fall
// by 60 dB); "freq" glides towards "to" over the decay; "delay" starts the
// voice later; "lowpass" and "highpass" filter it (one pole each); "pan"
// places it from −1 (left) to 1 (right). The sound ends after "length",
// the last 3 ms faded out so that it stops without a click.

#include "ToolTitleAudio.h"

#include <string>

// ETitleError naming where for a recipe it cannot read or a sound that clips.
TStereoSound SynthesizeSound(const std::string& recipe, const std::string& where);
