// Fuzzes the binary component stream reader. Whatever it accepts must also
// survive the writers: written in binary it gives back the bytes it was read
// from, and its text form (when the text can express it) reads back to the
// same text and the same binary.

#include "stream/BinaryReader.h"
#include "stream/BinaryWriter.h"
#include "stream/TextReader.h"
#include "stream/TextWriter.h"

#include <cstdlib>

static void Require(bool condition)
{
    if (!condition)
        std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TMemoryStream stream(bytes);
    TStreamObject object;
    try {
        object = ReadObjectStream(stream, "fuzz");
    } catch (const EStreamFormatError&) {
        return 0;
    }
    const std::string written = ObjectStreamBytes(object);
    Require(written == bytes.substr(0, static_cast<size_t>(stream.Position())));

    std::string text;
    try {
        text = WriteObjectText(object);
    } catch (const EStreamFormatError&) {
        return 0; // a name the text form cannot express
    }
    const TStreamObject fromText = ReadObjectText(text, "fuzz");
    Require(WriteObjectText(fromText) == text);
    const std::string binary = ObjectStreamBytes(fromText);
    TMemoryStream again(binary);
    Require(WriteObjectText(ReadObjectStream(again, "fuzz")) == text);
    return 0;
}
