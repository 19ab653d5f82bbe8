#pragma once
// The sounds that page controls play when the mouse enters or leaves them
// and when they are pressed.
//
// The sounds themselves belong to the mixer, which sits above the page
// engine; controls name them only through this abstract component, which
// the mixer's abstract sound derives from. A reference to any playable
// sound can then be read from a stream ("SoundEnter = button_enter") and
// played without the page engine knowing the mixer.

#include "components/Components.h"

class TiPlayableSound : public TComponent {
    HEARTH_CLASS(TiPlayableSound, TComponent)
    using TComponent::TComponent;

    // Starts the sound; a sound that cannot play does nothing.
    virtual void Play() = 0;
};
