#pragma once
// The sound that controls of both engines refer to for mouse enter, leave and
// press: anything that can be played. The page engine's controls name it
// through its playable-sound base (pages/SoundLinks.h).

#include "pages/SoundLinks.h"

class TiMixerXSound : public TiPlayableSound {
    HEARTH_CLASS(TiMixerXSound, TiPlayableSound)
    using TiPlayableSound::TiPlayableSound;
};
