/*
 * Builds the class information for TiMixerXSound once, with no properties of its own.
 */
#include "media/iMixersX.h"

#include "components/Properties.h"

const TClassInfo& TiMixerXSound::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiMixerXSound>("TiMixerXSound", {});
    return info;
}
