/*
 * Registers TDXDrawDisplay's six display settings as named properties, each read and written
 * through its own getter and setter, so the property system can load and store them; the
 * constructor keeps the defaults set on the fields.
 */
#include "platform/DXDrawDisplays.h"

#include "components/Properties.h"

const TClassInfo& TDXDrawDisplay::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TDXDrawDisplay>("TDXDrawDisplay", {
        Property("BitCount", &TDXDrawDisplay::BitCount, &TDXDrawDisplay::SetBitCount),
        Property("FixedBitCount", &TDXDrawDisplay::FixedBitCount, &TDXDrawDisplay::SetFixedBitCount),
        Property("FixedRatio", &TDXDrawDisplay::FixedRatio, &TDXDrawDisplay::SetFixedRatio),
        Property("FixedSize", &TDXDrawDisplay::FixedSize, &TDXDrawDisplay::SetFixedSize),
        Property("Height", &TDXDrawDisplay::Height, &TDXDrawDisplay::SetHeight),
        Property("Width", &TDXDrawDisplay::Width, &TDXDrawDisplay::SetWidth),
    });
    return info;
}

TDXDrawDisplay::TDXDrawDisplay() = default;
