/*
 * Prints an address sheet on an A4 page layout measured in millimetres. PrintAddressSheet gets the
 * pixels per millimetre from FitA4 and runs a TSheetPrinter. TSheetPrinter puts each section's
 * heading and then its entries as blocks. Each block is laid out twice by the same Lay code: once
 * only measuring, to decide on a page break, then drawing at the chosen offset. TPaper converts
 * millimetres to pixels and sets fonts, measures, draws and fills. StartPage repeats the title,
 * line, rule and footer on every page.
 */
#include "app/AddressPrintout.h"

#include "app/PrintLayout.h"

#include "core/iStrings.h"
#include "platform/Canvases.h"
#include "platform/Fonts.h"
#include "platform/Printers.h"
#include "windows/ProgramLanguage.h"

#include <cmath>

namespace {

constexpr double kLeft = 20;
constexpr double kWidth = 170;
constexpr double kContentTop = 30;
// The content area runs from 30 mm down to 268 mm.
constexpr double kContentHeight = 238;
constexpr double kLeastRoom = 50;

constexpr uint32_t kNameColor = 0;
constexpr uint32_t kAddressColor = 3881787;
constexpr uint32_t kLinkColor = 1051327;
constexpr uint32_t kHeadingColor = 10526880;
constexpr uint32_t kRuleColor = 8421504;
constexpr uint32_t kTitleColor = 1051327;
constexpr uint32_t kSmallColor = 6316128;

class TPaper {
public:
    TPaper(TPrinter& printer, double scale) : printer_(printer), scale_(scale) {}

    int Px(double mm) const { return scale_.Px(mm); }
    TRect Box(double x, double y, double w, double h) const { return scale_.Rect({x, y, w, h}); }

    void Font(const char* name, double points, uint32_t color, bool bold)
    {
        TFont& font = printer_.Canvas().Font();
        font.SetName(name);
        font.SetCharset(FontCharset());
        // Point sizes go through the page scale, so text keeps its size relative to the page on
        // any printer.
        font.SetSize(scale_.Points(points));
        font.SetColor(static_cast<TColor>(color));
        font.SetStyle(bold ? TFontStyles{TFontStyle::fsBold} : TFontStyles{});
    }

    // The height in millimetres of text in the current font, broken to the
    // content width (or on one line).
    double Measure(const std::string& text, bool wrap) const
    {
        // Empty fields measure 0, so a missing e-mail or web address takes no room.
        if (text.empty())
            return 0;
        TRect r = Box(kLeft, 0, kWidth, 0);
        // With DT_CALCRECT, DrawText draws nothing and only sets the rectangle to fit the text.
        // Its height in pixels is then converted to millimetres.
        printer_.Canvas().DrawText(r, text, Flags(wrap) | DT_CALCRECT);
        return r.Height / scale_.PixelsPerMm();
    }

    void Draw(const std::string& text, double y, double height, bool wrap, uint32_t align = DT_LEFT)
    {
        if (text.empty())
            return;
        // The extra 1 mm and DT_NOCLIP keep rounding from cutting off the last line.
        TRect r = Box(kLeft, y, kWidth, height + 1);
        printer_.Canvas().DrawText(r, text, Flags(wrap) | align | DT_NOCLIP);
    }

    void Fill(const TRect& r, uint32_t color)
    {
        TCanvas& canvas = printer_.Canvas();
        canvas.Brush().Style = TBrushStyle::bsSolid;
        canvas.Brush().Color = static_cast<TColor>(color);
        canvas.FillRect(r);
        // Restoring the clear brush keeps later text from getting a filled background.
        canvas.Brush().Style = TBrushStyle::bsClear;
    }

private:
    // DT_NOPREFIX prints an ampersand as it stands.
    static uint32_t Flags(bool wrap) { return DT_NOPREFIX | (wrap ? DT_WORDBREAK : DT_SINGLELINE); }

    TPrinter& printer_;
    TiPageScale scale_;
};

// One heading or one office: measured, then drawn at a page offset.
struct TBlock {
    std::string Heading;
    const TiAdres* Entry = nullptr;
};

class TSheetPrinter {
public:
    TSheetPrinter(TPrinter& printer, double scale, const TiAddressSheet& sheet, const std::string& footer, bool polish)
        : printer_(printer), paper_(printer, scale), sheet_(sheet), footer_(footer), polish_(polish)
    {
    }

    int Print()
    {
        printer_.BeginDoc();
        StartPage();
        for (const TiAddressSheet::TSection& section : sheet_.Sections) {
            Place(TBlock{section.Heading, nullptr});
            for (const TiAdres* entry : section.Entries)
                Place(TBlock{"", entry});
        }
        // The page number is read before EndDoc as the count of pages printed.
        const int pages = printer_.PageNumber();
        printer_.EndDoc();
        return pages;
    }

private:
    void StartPage()
    {
        // y_ is -1 only before the first page, so the document does not begin with an empty page.
        if (y_ >= 0)
            printer_.NewPage();
        printer_.Canvas().Brush().Style = TBrushStyle::bsClear;
        y_ = 0;
        paper_.Font("Embed 6", 5, kTitleColor, false);
        const double titleTop = polish_ ? 14 : 17.5;
        paper_.Draw(sheet_.PrintTitle, titleTop, 10, false, DT_RIGHT);
        paper_.Font("Tahoma", 1.5, kSmallColor, false);
        paper_.Draw(sheet_.PrintLine, 23, 4, false, DT_RIGHT);
        paper_.Fill(TRect{paper_.Px(kLeft), paper_.Px(26.5), paper_.Px(kWidth), paper_.Px(0.1)}, kRuleColor);
        paper_.Font("Tahoma", 1.5, kSmallColor, false);
        paper_.Draw(footer_, 282, 4, false, DT_CENTER);
    }

    // A block goes where it fits with at least 50 mm left before it; on a
    // fresh page it goes anyway, however tall.
    void Place(const TBlock& block)
    {
        // Measuring through the same Lay that draws keeps the tested height equal to the drawn
        // one.
        const double height = Lay(block, 0, false);
        const bool fresh = y_ == 0;
        // At y_ 200 the room left is 38 mm, under 50, so a new page starts. At y_ 100, a 150 mm
        // block ends at 250 mm, past 238, so it also moves.
        if (!fresh && (kContentHeight - y_ < kLeastRoom || y_ + height > kContentHeight))
            StartPage();
        y_ += Lay(block, kContentTop + y_, true);
    }

    double Lay(const TBlock& block, double top, bool draw)
    {
        double y = top;
        auto text = [&](const std::string& words, bool wrap) {
            const double h = paper_.Measure(words, wrap);
            if (draw)
                paper_.Draw(words, y, h, wrap);
            y += h;
        };
        if (!block.Entry) {
            paper_.Font("Tahoma", 1.5, kHeadingColor, false);
            text(Trim(block.Heading), true);
            if (draw)
                paper_.Fill(paper_.Box(kLeft, y, kWidth, 0.1), kRuleColor);
            // The heading's height plus the 0.1 mm rule and a 5 mm gap. Entries end with a 4 mm
            // gap instead.
            return y - top + 0.1 + 5;
        }
        const TiAdres& entry = *block.Entry;
        paper_.Font("Tahoma", 2.5, kNameColor, true);
        text(Trim(entry.Urzad), true);
        paper_.Font("Tahoma", 2.5, kAddressColor, false);
        text(Trim(entry.Adres), true);
        paper_.Font("Tahoma", 2.5, kLinkColor, false);
        // The e-mail and web lines are never wrapped.
        text(Trim(entry.Email), false);
        text(Trim(entry.Www), false);
        return y - top + 4;
    }

    TPrinter& printer_;
    TPaper paper_;
    const TiAddressSheet& sheet_;
    const std::string& footer_;
    bool polish_;
    double y_ = -1; // used content height of the page; -1 before the first
};

} // namespace

int PrintAddressSheet(TPrinter& printer, const TiAddressSheet& sheet, const std::string& footer, bool polish)
{
    const double scale =
        FitA4(printer.PageWidth(), printer.PageHeight(), printer.PixelsPerInchX(), printer.PixelsPerInchY()).PixelsPerMm;
    // A non-positive scale prints nothing and returns 0 without starting a document.
    if (scale <= 0)
        return 0;
    return TSheetPrinter(printer, scale, sheet, footer, polish).Print();
}
