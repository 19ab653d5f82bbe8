#pragma once
// The hover highlight of a recolourable picture's surfaces: a hovered
// surface flashes, then pulses lighter and darker with a period of twelve
// frames, and fades back when the mouse leaves it.
//
// Each surface keeps a phase (0: still) and an amount (-0.4 .. 0.4) derived
// from it. The amount brightens dark colours and darkens bright ones.

#include "core/iColors.h"

struct TiChromeHighlight {
    int Phase = 0;
    double Amount = 0;

    // The mouse came onto the surface: it flashes.
    void Start();
    // The mouse is elsewhere: a pulsing surface turns towards rest from
    // where it is in its pulse (phases outside 1..14 are already fading).
    void Fade();
    // One frame of the animation. Whether the surface was animating.
    bool Step();
};

// The amount of a phase.
double HighlightAmount(int phase);

// A colour with its highlight: with the colour's HSV value above 50 the
// amount is negated; each of red, green and blue then moves by amount x 128,
// rounded and clamped.
TColor HighlightedColor(TColor color, double amount);
