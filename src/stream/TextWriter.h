#pragma once
// Writing the text form (the layout is shown in TextReader.h): two spaces of
// indentation per level, strings as printable ASCII in quotes with '' for a
// quote and #codes for everything else, so the text is pure ASCII whatever
// the code page. A string is cut into pieces joined by " +" at the end of
// each of its lines and every 64 characters; binary values are written 32
// bytes to a line. Floats use the fewest digits that read back to the same
// bits (FloatText.h).
//
// Reading the text back and writing it in binary gives the same bytes for
// everything that the builders and the readers produce, except:
// - an integer in a larger tag than it needs (an int16 holding 5) comes back
//   in the smallest tag, and a long string of 255 bytes or fewer as a short
//   string: the same values in the tags the writer's rules choose;
// - a prefix byte without flags is dropped, and of the flags only inherited
//   (or else inline) and the child position are kept;
// - a NaN comes back as the standard quiet NaN of its sign, and an extended
//   encoding that is not canonical (an unnormal) as the canonical one.
// Names and identifiers that the text form cannot express (not an
// identifier; a class, object or property name spelt like one of the words
// object, inherited, inline and end; an identifier value spelt like those or
// like True, False, nil and Null) raise EStreamFormatError naming where the
// value or record was read.

#include "stream/StreamValues.h"

#include <string>

enum class TLineBreak { lbLF, lbCRLF };

// The object and its children, every line ended by the line break.
std::string WriteObjectText(const TStreamObject& object, TLineBreak lineBreak = TLineBreak::lbLF,
                            const std::string& streamName = "");
