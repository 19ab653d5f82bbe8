/*
 * Draws the sheet for the screen in two passes over the same layout. The first pass only measures,
 * on a bitmap one pixel high. The second pass draws into the bitmap after it is resized to the
 * measured height. Both passes set the same fonts in the same order, so their heights and link
 * boxes agree. Only headings, rules, names and addresses are painted; the e-mail and web texts are
 * measured and handed back as link boxes.
 */
#include "app/AddressSheetPicture.h"

#include "core/iStrings.h"
#include "imaging/iBitmapsOld.h"
#include "platform/Canvases.h"
#include "platform/Fonts.h"
#include "windows/ProgramLanguage.h"

#include <algorithm>

namespace {

constexpr uint32_t kHeadingColor = 11251890;
constexpr uint32_t kRuleColor = 15265005;
constexpr uint32_t kAddressColor = 5000268;

// Sets every font property each time, so nothing from the previous font carries into the next
// piece of text.
void SetFont(TFont& font, const char* name, int size, uint32_t color, bool bold)
{
    font.SetName(name);
    font.SetCharset(FontCharset());
    font.SetSize(size);
    font.SetColor(static_cast<TColor>(color));
    font.SetStyle(bold ? TFontStyles{TFontStyle::fsBold} : TFontStyles{});
}

// Lays the sheet out from the top, drawing when a canvas is given; the
// height it takes.
class TSheetLayout {
public:
    TSheetLayout(TCanvas& canvas, int width, bool draw) : canvas_(canvas), width_(width), draw_(draw) {}

    // A heading is laid even for a section with no entries. The returned y is the total height of
    // everything laid.
    int Lay(const TiAddressSheet& sheet)
    {
        for (const TiAddressSheet::TSection& section : sheet.Sections) {
            Heading(section.Heading);
            for (const TiAdres* entry : section.Entries)
                Entry(*entry);
        }
        return y_;
    }

    std::vector<TiSheetLink> Links;

private:
    // Word-wrapped text at the current position; its height.
    int Text(const std::string& text)
    {
        // The height starts at 0. DT_CALCRECT wraps the text at width_ and writes the height it
        // needs into r.
        TRect r{0, y_, width_, 0};
        const uint32_t flags = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX;
        canvas_.DrawText(r, text, flags | DT_CALCRECT);
        // An empty text gets height 0 whatever the measurement says, so a missing name or address
        // takes no space.
        const int height = text.empty() ? 0 : r.Height;
        if (draw_ && height > 0) {
            TRect box{0, y_, width_, height};
            canvas_.DrawText(box, text, flags);
        }
        return height;
    }

    void Heading(const std::string& heading)
    {
        SetFont(canvas_.Font(), "Tahoma", 7, kHeadingColor, false);
        // The heading gets 10 pixels above it, a 1-pixel rule right under its text, and 20 pixels
        // below. For example, a 12-pixel heading moves y by 10 + 12 + 20 = 42.
        y_ += 10;
        const int height = Text(Trim(heading));
        if (draw_) {
            // The brush is made solid only for the rule. It is then set back to clear, the style
            // DrawAddressSheet sets before the drawing pass.
            canvas_.Brush().Style = TBrushStyle::bsSolid;
            canvas_.Brush().Color = static_cast<TColor>(kRuleColor);
            canvas_.FillRect(TRect{0, y_ + height, width_, 1});
            canvas_.Brush().Style = TBrushStyle::bsClear;
        }
        y_ += height + 20;
    }

    void Entry(const TiAdres& entry)
    {
        SetFont(canvas_.Font(), "Tahoma", 8, 0, true);
        y_ += Text(Trim(entry.Urzad));
        SetFont(canvas_.Font(), "Tahoma", 8, kAddressColor, false);
        y_ += Text(Trim(entry.Adres));
        // The link font is set before TextExtent, so each link box is measured in the font the
        // link text is shown in.
        SetFont(canvas_.Font(), kSheetLinkFont, kSheetLinkSize, kSheetLinkColor, false);
        if (!Trim(entry.Email).empty())
            Link(Trim(entry.Email), "mailto:" + Trim(entry.Email));
        if (!Trim(entry.Www).empty())
            Link(Trim(entry.Www), "http://" + Trim(entry.Www));
        y_ += 20;
    }

    void Link(const std::string& text, const std::string& target)
    {
        const TSize size = canvas_.TextExtent(text);
        // Each link sits 3 pixels below the line above it and is as tall as its text. Its box is
        // the text's width plus 2, but never wider than width_.
        y_ += 3;
        Links.push_back({TRect{0, y_, std::min(size.Width + 2, width_), size.Height}, text, target});
        y_ += size.Height;
    }

    TCanvas& canvas_;
    int width_;
    bool draw_;
    int y_ = 0;
};

} // namespace

TiSheetPicture DrawAddressSheet(const TiAddressSheet& sheet, int width, uint32_t background)
{
    TiSheetPicture result;
    result.Picture = std::make_unique<TiBitmap24>();
    result.Picture->SetUseDIBSection(true);
    // The bitmap is kept at least 1 pixel each way even for width 0. The measuring pass needs only
    // its canvas.
    result.Picture->SetSize(std::max(width, 1), 1);
    int height = 0;
    {
        TSheetLayout measure(*result.Picture->DC(), width, false);
        height = measure.Lay(sheet);
    }
    // Resized to the measured height, at least 1, before anything is painted.
    result.Picture->SetSize(std::max(width, 1), std::max(height, 1));
    result.Picture->FillRect(TRect{0, 0, width, std::max(height, 1)}, static_cast<TColor>(background));
    TCanvas& canvas = *result.Picture->DC();
    canvas.Brush().Style = TBrushStyle::bsClear;
    TSheetLayout draw(canvas, width, true);
    draw.Lay(sheet);
    // Only the drawing pass's links are returned. The measuring pass collected the same boxes, but
    // they go away with it.
    result.Links = std::move(draw.Links);
    return result;
}
