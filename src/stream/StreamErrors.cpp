/*
 * Builds a stream error's message from stream name, place and fault. The exception keeps the three
 * parts apart as well.
 */
#include "stream/StreamErrors.h"

std::string StreamErrorText(const std::string& streamName, const TStreamPlace& place,
                            const std::string& text)
{
    std::string message = streamName.empty() ? "" : streamName + ": ";
    switch (place.Kind) {
    case TStreamPlaceKind::pkByte: return message + text + " at byte " + std::to_string(place.Value);
    case TStreamPlaceKind::pkLine: return message + "line " + std::to_string(place.Value) + ": " + text;
    // Without a place, the fault follows the name directly.
    case TStreamPlaceKind::pkNone: break;
    }
    return message + text;
}

// The full message goes to the base class; the parts stay available through the accessors.
EStreamFormatError::EStreamFormatError(const std::string& streamName, const TStreamPlace& place,
                                       const std::string& text)
    : Exception(StreamErrorText(streamName, place, text)), streamName_(streamName), place_(place),
      text_(text)
{
}
