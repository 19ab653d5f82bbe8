/*
 * One value for the whole process, NT 6.1 by default, replaced by SetSystemVersion and returned by
 * copy.
 */
#include "platform/SystemVersion.h"

namespace {

TSystemVersion& Current()
{
    static TSystemVersion version;
    return version;
}

} // namespace

TSystemVersion SystemVersion()
{
    return Current();
}

void SetSystemVersion(const TSystemVersion& version)
{
    Current() = version;
}
