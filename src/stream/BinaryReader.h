#pragma once
// Reading the binary form of component streams. Any input is safe: lengths
// are checked against what the stream holds before anything is allocated,
// and nesting is bounded by cMaxStreamDepth. Errors are EStreamFormatError
// naming the stream and the byte offset (within the TStream) of the fault.

#include "core/Streams.h"
#include "stream/StreamValues.h"

#include <string>

// A collection item is an optional order value (int8, int16 or int32), a
// list tag, then properties up to a zero byte: the list tag keeps an item
// whose first property name is 2 to 4 bytes long from reading as an order value.

// Checks the signature "TPF0" and reads the root object record after it.
// The stream is left after the record.
TStreamObject ReadObjectStream(TStream& stream, const std::string& streamName);

// Reads one object record (no signature) from the stream's position.
TStreamObject ReadObjectBinary(TStream& stream, const std::string& streamName);

// The four bytes a component stream starts with.
inline constexpr char cStreamSignature[] = "TPF0";
