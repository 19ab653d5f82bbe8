#pragma once
// The window streams of the title (TISTARTER, TIFORMA), written in the text
// form (title/streams/*.txt) and converted to the binary form the runtime
// reads.

#include <string>

// ETitleError with the converter's words (stream, line) for a bad text.
std::string ConvertTitleStream(const std::string& text, const std::string& source);
