#pragma once
// The address sheet drawn for the screen: one picture as wide as the text
// area with the section headings, their rules and every office's name and
// address; the e-mail and web lines are not drawn but placed, as clickable
// link texts over the picture.

#include "app/AddressSheet.h"
#include "core/iRects.h"

#include <memory>
#include <string>
#include <vector>

class TiBitmap24;

struct TiSheetLink {
    TRect Bounds;       // in the picture's coordinates
    std::string Text;   // what the link shows
    std::string Target; // "mailto:..." or "http://..."
};

struct TiSheetPicture {
    std::unique_ptr<TiBitmap24> Picture; // 24-bit, width × measured height
    std::vector<TiSheetLink> Links;
};

// The sheet's picture, measured first and then drawn at the measured height
// on background.
TiSheetPicture DrawAddressSheet(const TiAddressSheet& sheet, int width, uint32_t background);

// The link texts' font.
constexpr const char* kSheetLinkFont = "Embed 4";
constexpr int kSheetLinkSize = 8;
constexpr uint32_t kSheetLinkColor = 985535;
