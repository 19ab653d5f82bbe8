#pragma once
// The sound that controls of both engines refer to for mouse enter, leave and
// press: anything that can be played.

#include "platform/Components.h"

class TiMixerXSound : public TComponent {
    HEARTH_CLASS(TiMixerXSound, TComponent)
    using TComponent::TComponent;

    virtual void Play() = 0;
};
