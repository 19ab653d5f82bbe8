// Values of the settings file behind the registry come from disk, where they
// may be damaged: any text must decode to a value or to "unknown", and a
// value must read back as itself once written.

#include "platform/RegistryValues.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string stored(reinterpret_cast<const char*>(data), size);
    const TRegistryValue value = DecodeRegistryValue(stored);
    if (value.Type == TRegDataType::rdUnknown)
        return 0;
    const TRegistryValue again = DecodeRegistryValue(EncodeRegistryValue(value));
    if (again.Type != value.Type || again.Text != value.Text || again.Integer != value.Integer ||
        again.Bytes != value.Bytes)
        std::abort();
    return 0;
}
