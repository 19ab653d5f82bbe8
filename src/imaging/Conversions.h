#pragma once
// Numbers read from texts of the presentation (filter parameters): a text
// that is not a number raises the platform's conversion error.

#include "core/Exceptions.h"

#include <cstdint>
#include <string>

// A text that does not hold the value it should.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A decimal whole number with an optional "+" or "-" sign and nothing else
// around it, within the 32-bit range; anything else raises EConvertError
// "'TEXT' is not a valid integer value".
int32_t StrToInt(const std::string& text);
