/*
 * Class information for TiPlayableSound, which streams no properties itself.
 */
#include "pages/SoundLinks.h"

const TClassInfo& TiPlayableSound::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiPlayableSound>("TiPlayableSound", {});
    return info;
}
