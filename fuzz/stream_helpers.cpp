// Reads values of every kind from arbitrary bytes with the exact-read helpers:
// short or damaged data must end in the helpers' read errors, nothing else.

#include "core/Exceptions.h"
#include "core/Streams.h"
#include "core/iFunctions.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TMemoryStream stream(std::string(reinterpret_cast<const char*>(data), size));
    try {
        // Each round, the next byte chooses what to read.
        while (stream.Position() < stream.Size()) {
            switch (StreamReadByte(stream) % 6) {
            case 0: StreamReadInteger(stream); break;
            case 1: StreamReadDouble(stream); break;
            case 2: StreamReadString(stream); break;
            case 3: StreamReadChars(stream, StreamReadByte(stream)); break;
            case 4: {
                char buffer[16];
                StreamRead(stream, buffer, StreamReadByte(stream) % 17);
                break;
            }
            default: StreamReadChars(stream, StreamReadInteger(stream)); break;
            }
        }
    } catch (const EReadError&) {
    }
    return 0;
}
