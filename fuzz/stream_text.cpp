// Fuzzes the text form reader and the script splitter. Whatever the reader
// accepts must convert to binary and back, and its text form must be stable.

#include "stream/BinaryReader.h"
#include "stream/BinaryWriter.h"
#include "stream/Scripts.h"
#include "stream/TextReader.h"
#include "stream/TextWriter.h"

#include <cstdlib>

static void Require(bool condition)
{
    if (!condition)
        std::abort();
}

static void CheckObject(const TStreamObject& object)
{
    const std::string binary = ObjectStreamBytes(object);
    TMemoryStream stream(binary);
    const TStreamObject fromBinary = ReadObjectStream(stream, "fuzz");
    Require(ObjectStreamBytes(fromBinary) == binary);

    const std::string text = WriteObjectText(object);
    const TStreamObject fromText = ReadObjectText(text, "fuzz");
    Require(WriteObjectText(fromText) == text);
    Require(ObjectStreamBytes(fromText) == ObjectStreamBytes(ReadObjectText(WriteObjectText(fromBinary), "fuzz")));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        for (const TStreamObject& object : ReadObjectsText(text, "fuzz"))
            CheckObject(object);
    } catch (const EStreamFormatError&) {
    }
    try {
        for (const TStreamObject& object : ReadScript(text, "fuzz"))
            CheckObject(object);
    } catch (const EStreamFormatError&) {
    }
    return 0;
}
