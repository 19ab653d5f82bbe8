#pragma once
// Whole component streams between the binary form ("TPF0" and the root
// object, nothing after it) and the text form (exactly one object). Both
// raise EStreamFormatError naming the stream and the byte or line.

#include <string>

// The text form with LF line breaks.
std::string StreamBinaryToText(const std::string& bytes, const std::string& streamName);

std::string StreamTextToBinary(const std::string& text, const std::string& streamName);
