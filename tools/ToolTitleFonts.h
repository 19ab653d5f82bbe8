#pragma once
// The title's font files ("i\embed4.i" …) are the distribution's free fonts
// under the family names the title's streams ask for ("Embed 4"). Renaming
// rewrites only the font's naming table: the family, full, unique and
// PostScript names change; the style name, the glyphs, the metrics and the
// copyright and licence notices stay as they are. (The DejaVu fonts' licence
// asks for exactly that: a modified font must not keep its original names.)

#include <string>

// The font file (TrueType or OpenType bytes) registering under family.
// ETitleError naming source when the bytes are not a font this can rename.
std::string RenameFontFamily(const std::string& font, const std::string& family, const std::string& source);

// The style (subfamily) name the font file gives, "" when it has none.
std::string FontStyleName(const std::string& font);
