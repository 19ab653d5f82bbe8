#pragma once
// Errors in component streams. Every message names the stream and where in it
// the fault lies: a byte offset in the binary form, a line in the text form.
//   "TIFORMA: unknown value tag 33 at byte 1204"
//   "script: line 3: ']' expected"
// The component side raises the same error, with the same message shape, for
// unknown classes, unpublished properties and values of the wrong kind.

#include "core/Exceptions.h"

#include <cstdint>
#include <string>

enum class TStreamPlaceKind { pkNone, pkByte, pkLine };

// Where something starts in a stream: a byte offset (binary form) or a
// 1-based line number (text form), or nowhere (values built in code).
struct TStreamPlace {
    TStreamPlaceKind Kind = TStreamPlaceKind::pkNone;
    int64_t Value = 0;

    static TStreamPlace Byte(int64_t offset) { return {TStreamPlaceKind::pkByte, offset}; }
    static TStreamPlace Line(int64_t line) { return {TStreamPlaceKind::pkLine, line}; }
    bool operator==(const TStreamPlace&) const = default;
};

// "NAME: TEXT at byte N", "NAME: line N: TEXT", or "NAME: TEXT" without a
// place; without a stream name the "NAME: " part is left out.
std::string StreamErrorText(const std::string& streamName, const TStreamPlace& place,
                            const std::string& text);

class EStreamFormatError : public Exception {
public:
    EStreamFormatError(const std::string& streamName, const TStreamPlace& place,
                       const std::string& text);

    const std::string& StreamName() const { return streamName_; }
    const TStreamPlace& Place() const { return place_; }
    // The fault alone, without stream name and place.
    const std::string& Text() const { return text_; }

private:
    std::string streamName_;
    TStreamPlace place_;
    std::string text_;
};
