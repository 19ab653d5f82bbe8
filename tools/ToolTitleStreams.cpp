/*
 * Converts a stream's text form with StreamTextToBinary, rethrowing its format errors as
 * ETitleError with the same message.
 */
#include "ToolTitleStreams.h"

#include "ToolTitleErrors.h"
#include "stream/StreamConversions.h"
#include "stream/StreamErrors.h"

std::string ConvertTitleStream(const std::string& text, const std::string& source)
{
    try {
        return StreamTextToBinary(text, source);
    } catch (const EStreamFormatError& error) {
        throw ETitleError(error.what());
    }
}
