/*
 * Converts a whole stream between the binary and text forms by reading it into one TStreamObject
 * and writing that object in the other form.
 */
#include "stream/StreamConversions.h"

#include "stream/BinaryReader.h"
#include "stream/BinaryWriter.h"
#include "stream/TextReader.h"
#include "stream/TextWriter.h"

std::string StreamBinaryToText(const std::string& bytes, const std::string& streamName)
{
    TMemoryStream stream(bytes);
    const TStreamObject root = ReadObjectStream(stream, streamName);
    // Bytes left after the root object are an error rather than being dropped.
    if (stream.Position() != stream.Size())
        throw EStreamFormatError(streamName, TStreamPlace::Byte(stream.Position()), "end of stream expected");
    return WriteObjectText(root, TLineBreak::lbLF, streamName);
}

std::string StreamTextToBinary(const std::string& text, const std::string& streamName)
{
    return ObjectStreamBytes(ReadObjectText(text, streamName), streamName);
}
