// Action scripts (a menu item's "Ejecting.Data" and "Hiding.Data") come from
// the presentation's streams: any text gives a set of actions or a stream
// format error, never a crash, a hang or a leak. A set that was read writes
// a script that reads back as the same script, and its actions can be
// finished and started without a director.

#include "animation/AnimationClasses.h"
#include "animation/iActions.h"
#include "stream/StreamErrors.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (RegisterAnimationClasses(), true);
    (void)registered;
    const std::string script(reinterpret_cast<const char*>(data), size);
    TiActionSet set;
    try {
        set.SetData(script, "fuzz");
    } catch (const EStreamFormatError&) {
        if (set.ActionCount() != 0)
            std::abort(); // a refused script leaves the set as it was
        return 0;
    }
    const std::string written = set.Data();
    TiActionSet again;
    again.SetData(written, "fuzz");
    if (again.Data() != written || again.ActionCount() != set.ActionCount())
        std::abort();
    set.FinishAll();
    set.StartSet(nullptr);
    set.StopSet();
    return 0;
}
