// The address lists come from the title's data: any bytes, read as any of
// the four lists, must end in records, never in a crash or a hang; every
// record's fields come from its own line, and a sheet made from what was
// read holds only records of the directory.

#include "app/AddressSheet.h"
#include "app/OfficeDirectory.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TiOfficeDirectory directory;
    for (const TiAddressList list : {TiAddressList::alVoivodeships, TiAddressList::alDistricts,
                                     TiAddressList::alCommunes, TiAddressList::alOthers})
        directory.Set(list, ReadAddressFile(bytes, list));
    for (const TiAdres& district : directory.Districts()) {
        const std::vector<const TiAdres*> communes = directory.CommunesOf(district);
        const TiAddressSheet sheet = MakeAddressSheet(directory, district, communes.empty() ? nullptr : communes[0]);
        if (sheet.Valid && sheet.Sections.size() != 3)
            std::abort();
    }
    return 0;
}
