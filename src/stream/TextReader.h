#pragma once
// Reading the text form:
//
//   object pomoc_menu_ejecting: TiActionAlpha      (or "object TiActionAlpha")
//     ActionFor = iForma.pomoc_rzuty_meble_obrot
//     Time = 20
//     Text = 'First line'#13#10 +
//       'second line'
//     Font.Style = [fsBold, fsItalic]
//     Items.Strings = (
//       'one'
//       'two')
//     Scale = 0.05292
//     Data = {
//       0A1B2C}
//     Columns = <
//       item
//         Width = 40
//       end
//       item [3]
//         Width = 50
//       end>
//     object child: TiChild
//     end
//   end
//
// Keywords (object, inherited, inline, end, item, True, False, nil, Null)
// ignore letter case; object, inherited, inline and end are never names.
// "inherited" and "inline" stand for the prefix flags, "[N]" after the class
// name for a child position, and "item [N]" for an item's order value.
// Integers (decimal, or hexadecimal after "$") take the smallest tag that
// holds them, int64 beyond int32; a string takes the long-string tag above
// 255 bytes. W'…' is a wide string (#codes up to 65535), U'…' a UTF-8 string
// (#codes are its bytes). Floats are described in FloatText.h. Both CR LF and
// LF end lines. Errors are EStreamFormatError naming the stream and the line.

#include "stream/StreamValues.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Every object in the text, in order (none for a text of white space).
// firstLine is the number of the text's first line, for texts cut from a
// larger one.
std::vector<TStreamObject> ReadObjectsText(std::string_view text, const std::string& streamName,
                                           int64_t firstLine = 1);

// Exactly one object.
TStreamObject ReadObjectText(std::string_view text, const std::string& streamName, int64_t firstLine = 1);
