#pragma once
// Writing the binary form. Values are written with the tags they hold, so a
// stream read and written again gives the same bytes; values built with the
// TStreamValue builders follow the writer's rules (smallest integer tag, long
// string only above 255 bytes). A record that the binary form cannot hold (an
// empty class or property name, a name above 255 bytes) raises
// EStreamFormatError naming the stream and where the record was read.

#include "core/Streams.h"
#include "stream/StreamValues.h"

#include <string>

// "TPF0", then the object record.
void WriteObjectStream(TStream& stream, const TStreamObject& object, const std::string& streamName = "");

// The object record alone.
void WriteObjectBinary(TStream& stream, const TStreamObject& object, const std::string& streamName = "");

// The bytes of a whole stream: "TPF0" and the record.
std::string ObjectStreamBytes(const TStreamObject& object, const std::string& streamName = "");
