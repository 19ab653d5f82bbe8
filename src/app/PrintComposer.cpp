/*
 * Lays out a design's brochure in millimetres and draws it onto canvases that a print target
 * supplies, one per page. Compose resets the per-run state and runs the chosen sections in a fixed
 * order: colour view, parameters with the site plan, then the level plans. Each section measures
 * its block and calls Place, which may start a page through NewPage. It then draws at
 * kPrintContentTop + y_ and advances y_. NewPage draws the header, rule, footer and logo, then
 * clips content at the area's foot. Pictures come from TiPrintSources; text goes through
 * DrawTextMm in the font UseFont last set.
 */
#include "app/PrintComposer.h"

#include "app/KatalogFormats.h"
#include "app/KatalogIcons.h"
#include "app/PrintSources.h"
#include "app/PrintText.h"
#include "app/Projekty.h"
#include "core/LanguageTables.h"
#include "imaging/iBitmapsOld.h"
#include "platform/Canvases.h"
#include "windows/ProgramLanguage.h"

#include <algorithm>
#include <utility>

namespace {

// Header, rule and footer colours (window colours).
constexpr TColor kNameColor = 1051327;
constexpr TColor kSmallColor = 6316128;
constexpr TColor kRuleColor = 8421504;

// The colour view's block and the site plan's pictures.
constexpr double kViewHeight = 170.0 * 470.0 / 600.0;
// The site plan and the section are each 72.5 mm wide and 72.5 × 180 / 255 ≈ 51.2 mm high.
constexpr double kSitePictureWidth = 72.5;
constexpr double kSitePictureHeight = 72.5 * 180.0 / 255.0;
// Plans are printed at this many millimetres per pixel.
constexpr double kPlanMmPerPixel = 0.3;
// At most this many levels get plan sections, however many the design has.
constexpr int kLevels = 5;
// The legend's column.
constexpr double kLegendWidth = 165.0 / 4.0;
// Blocks are cut here when they are taller than a page.
constexpr double kContentFoot = kPrintContentTop + kPrintContentHeight;

// Zero prints as "-" rather than being formatted.
std::string Tenths(int32_t value)
{
    return value == 0 ? std::string("-") : FormatTenths(value);
}

} // namespace

// --- Picture pages ---

TiPicturePages::TiPicturePages(double pixelsPerMm) : scale_(pixelsPerMm) {}

TiPicturePages::~TiPicturePages() = default;

// Each page is a new white A4 bitmap with a fresh canvas over its rows. Replacing canvas_ releases
// the previous canvas, so the returned reference holds only until the next call, while the bitmaps
// stay in pages_.
TCanvas& TiPicturePages::NewPage()
{
    auto page = std::make_unique<TiBitmap24>();
    page->SetSize(scale_.PageWidth(), scale_.PageHeight());
    page->FillRect(MakeRect(0, 0, page->Width(), page->Height()), clWhite);
    canvas_ = std::make_unique<TMemoryCanvas>(page->PixelRows());
    pages_.push_back(std::move(page));
    return *canvas_;
}

// --- Composer ---

TiPrintComposer::TiPrintComposer(TiPrintSources& sources, const TiProjekt& projekt, const TiPrintJob& job)
    : sources_(sources), projekt_(projekt), job_(job)
{
}

TiPrintComposer::~TiPrintComposer() = default;

// The state is reset at the start, and the pointers to the target are cleared at the end so none
// outlive the call.
int TiPrintComposer::Compose(TiPrintTarget& target, double pixelsPerMm)
{
    target_ = &target;
    canvas_ = nullptr;
    scale_ = TiPageScale(pixelsPerMm);
    pages_ = 0;
    y_ = 0;
    // The logo is loaded once per run and drawn by every page frame.
    logo_ = sources_.Logo();
    // No page is started until a section has something to place, so when nothing is chosen or
    // nothing loads, the count stays 0.
    if (job_.ColourView)
        ColourViewSection();
    if (job_.Parameters) {
        ParametersSection();
        SitePlanSection();
    }
    if (job_.Plans)
        PlanSections();
    target_ = nullptr;
    canvas_ = nullptr;
    return pages_;
}

void TiPrintComposer::NewPage()
{
    canvas_ = &target_->NewPage();
    ++pages_;
    y_ = 0;
    // The clip is lifted before the frame because the footer (282 mm) and the logo (from 271.5 mm)
    // lie below the content foot of 268 mm (30 + 238).
    canvas_->ResetClipRect();
    DrawPageFrame();
    // What does not fit on a whole page is cut above the footer.
    canvas_->SetClipRect(MakeRect(0, 0, scale_.PageWidth(), scale_.Px(kContentFoot)));
}

void TiPrintComposer::Place(double height, bool extraGap)
{
    // The extra gap only makes the fit test stricter; callers still advance y_ by their own height
    // plus 5.
    const double needed = height + (extraGap ? 5.0 : 0.0);
    // At y_ 0 a block is placed whatever its height, so an oversized block takes one page instead
    // of starting page after page. Example: with y_ at 200, a 40 mm block needs 240 > 238, so a
    // new page starts.
    if (!canvas_ || (y_ > 0 && y_ + needed > kPrintContentHeight))
        NewPage();
}

void TiPrintComposer::DrawPageFrame()
{
    // In Polish the name sits higher (14 mm instead of 17.5) to leave room for the authors line at
    // 23 mm, above the rule at 26.5 mm.
    const bool polish = job_.Language == "pl";
    UseFont("Embed 6", 5.0, kNameColor, false);
    Text({20, polish ? 14.0 : 17.5, 170, 10}, projekt_.Nazwa, DT_RIGHT | DT_SINGLELINE);
    if (polish) {
        UseFont("Tahoma", 1.5, kSmallColor, false);
        Text({20, 23, 170, 4}, job_.Authors, DT_RIGHT | DT_SINGLELINE);
    }
    canvas_->Brush().Style = TBrushStyle::bsSolid;
    canvas_->Brush().Color = kRuleColor;
    const int left = scale_.Px(20), top = scale_.Px(26.5);
    // The rule is 170 mm by 0.1 mm, but at least one pixel thick. At the preview's scale of about
    // 1.23 px/mm, 0.1 mm would round to 0.
    canvas_->FillRect(MakeRect(left, top, scale_.Px(170), std::max(1, scale_.Px(0.1))));
    UseFont("Tahoma", 1.5, kSmallColor, false);
    Text({20, 282, 170, 4}, job_.Footer, DT_CENTER | DT_SINGLELINE);
    if (logo_)
        Picture(*logo_, {90, 271.5, 30, 8});
}

void TiPrintComposer::UseFont(const char* name, double sizeFactor, TColor color, bool bold)
{
    TFont& font = canvas_->Font();
    font.SetName(name);
    // The size is the factor times pixels per millimetre, kept at 1 or more so a small scale never
    // asks for a zero-point font.
    font.SetSize(std::max(1, scale_.Points(sizeFactor)));
    font.SetColor(color);
    font.SetStyle(bold ? TFontStyles{TFontStyle::fsBold} : TFontStyles{});
    font.SetCharset(FontCharsetOf(job_.Language));
}

double TiPrintComposer::Text(const TiMmRect& r, const std::string& text, uint32_t flags, bool measureOnly)
{
    return DrawTextMm(*canvas_, scale_, r, text, flags, measureOnly);
}

double TiPrintComposer::LineHeight()
{
    // This measures with whatever font was last set, so callers set the font first; "Ag" spans
    // both ascender and descender.
    return Text({0, 0, 170, 0}, "Ag", DT_SINGLELINE, true);
}

void TiPrintComposer::Picture(const TiBitmap24& picture, const TiMmRect& r)
{
    DrawPictureMm(*canvas_, scale_, picture, r);
}

// --- Sections ---

void TiPrintComposer::ColourViewSection()
{
    const auto view = sources_.ColourView(projekt_, job_.Colours);
    if (!view)
        return;
    // The view is drawn 170 mm wide at a fixed height of 170 × 470 / 600 ≈ 133.2 mm, followed by a
    // 5 mm gap.
    Place(kViewHeight);
    Picture(*view, {20, kPrintContentTop + y_, 170, kViewHeight});
    y_ += kViewHeight + 5;
}

struct TiPrintComposer::TBlock {
    std::string Label;
    std::string Value;
};

void TiPrintComposer::ParametersSection()
{
    // A canvas must exist before any measuring, because heights come from the canvas's fonts.
    if (!canvas_)
        NewPage();
    const bool polish = job_.Language == "pl";
    const TiProjekt& p = projekt_;

    // Each column is laid out twice: measured, then drawn where it fits.
    const auto leftColumn = [&](double top, bool draw) {
        // Three headed texts, 5 mm apart, in an 82.5 mm column at x 20. Each heading is one bold
        // line and each body is word-wrapped, so the height grows with the text.
        double h = 0;
        const std::pair<const char*, const std::string*> parts[] = {
            {"dane_charakterystyka", &p.Opis}, {"dane_technologia", &p.Technologia}, {"dane_wykonczenie", &p.Wykonczenie}};
        for (const auto& [key, text] : parts) {
            if (h > 0)
                h += 5;
            UseContentFont(true);
            h += Text({20, top + h, 82.5, 0}, LanguageText(key), DT_SINGLELINE, !draw);
            UseContentFont(false);
            h += Text({20, top + h, 82.5, 0}, *text, DT_WORDBREAK, !draw);
        }
        return h;
    };
    const std::vector<TBlock> first = {
        {"dane_pow_uzytkowa", Tenths(p.PowUzytkowa)}, {"dane_pow_garaz", Tenths(p.PowGaraz)},
        {"dane_pow_piwnica", Tenths(p.PowPiwnica)},   {"dane_pow_strych", Tenths(p.PowStrych)},
        {"dane_pow_netto", Tenths(p.PowNetto)},       {"dane_pow_zabudowy", Tenths(p.PowZabudowy)},
        {"dane_kubatura", Tenths(p.Kubatura)}};
    std::vector<TBlock> second = {{"dane_szerokosc", Tenths(p.Szerokosc)}, {"dane_dlugosc", Tenths(p.Dlugosc)}};
    // Plot width and length appear only in Polish, so the second table has 6 rows there and 4
    // elsewhere.
    if (polish) {
        second.push_back({"dane_dzialka_szerokosc", Tenths(p.DzialkaSzerokosc)});
        second.push_back({"dane_dzialka_dlugosc", Tenths(p.DzialkaDlugosc)});
    }
    second.push_back({"dane_wysokosc", Tenths(p.Wysokosc)});
    second.push_back({"dane_dach_kat", Tenths(p.DachKat)});

    const auto rightColumn = [&](double top, bool draw) {
        double h = 0;
        // Icons are only drawn, never measured; their row counts as 6 mm plus a 5 mm gap either
        // way. Eight 6 mm icons at 7 mm steps from x 135 end at 190 mm.
        if (draw) {
            const std::pair<const char*, TiIcon> icons[] = {
                {"styl", StyleIcon(p)},
                {"mieszkancy", ResidentsIcon(p)},
                {"garaz", GarageIcon(p)},
                {"piwnica", FlagIcon(p.Piwnica, "ikona_piwnica")},
                {"kominek", FlagIcon(p.Kominek, "ikona_kominek")},
                {"oranzeria", FlagIcon(p.Oranzeria, "ikona_oranzeria")},
                {"zabudowa", BuildingTypeIcon(p)},
                {"rozbudowa", FlagIcon(p.Rozbudowa, "ikona_rozbudowa")}};
            double x = 135;
            for (const auto& [name, icon] : icons) {
                if (const auto picture = sources_.Icon(name, icon.Frame))
                    Picture(*picture, {x, top, 6, 6});
                x += 7;
            }
        }
        h += 6 + 5;
        UseContentFont(true);
        h += Text({108, top + h, 82.5, 0}, LanguageText("dane_parametry"), DT_SINGLELINE, !draw);
        UseContentFont(false);
        const double line = LineHeight();
        const auto rows = [&](const std::vector<TBlock>& blocks, double x) {
            double rowTop = top + h;
            for (const TBlock& block : blocks) {
                if (draw) {
                    // Both boxes start at the same left edge, 38.75 mm wide for the label and
                    // 36.75 mm for the value. Values therefore end 2 mm short of the label box.
                    Text({x, rowTop, 38.75, line}, LanguageText(block.Label) + ":", DT_LEFT | DT_SINGLELINE);
                    Text({x, rowTop, 36.75, line}, block.Value, DT_RIGHT | DT_SINGLELINE);
                }
                rowTop += line;
            }
            // The table's height is its row count times the line height.
            return rowTop - (top + h);
        };
        // The two tables run side by side from x 108 and x 151.75. The taller sets the height, and
        // the first table's 7 rows outnumber the second's 4 or 6.
        h += std::max(rows(first, 108), rows(second, 151.75));
        return h;
    };

    // Both columns are measured at top 0, and the taller one decides the block's height. Outside
    // Polish the left column is neither measured nor drawn.
    const double height = std::max(polish ? leftColumn(0, false) : 0.0, rightColumn(0, false));
    Place(height);
    const double top = kPrintContentTop + y_;
    if (polish)
        leftColumn(top, true);
    rightColumn(top, true);
    y_ += height + 5;
}

void TiPrintComposer::SitePlanSection()
{
    const auto site = sources_.SitePlan(projekt_);
    const auto section = sources_.Section(projekt_);
    if (!site && !section)
        return;
    UseContentFont(true);
    // The block is one bold caption line plus the picture height, and it is placed with the extra
    // 5 mm gap in the fit test.
    const double height = LineHeight() + kSitePictureHeight;
    Place(height, true);
    const double top = kPrintContentTop + y_;
    UseContentFont(true);
    Text({20, top, 82.5, 0}, LanguageText("dane_sytuacja"), DT_SINGLELINE);
    Text({107.5, top, 82.5, 0}, LanguageText("dane_przekroj"), DT_SINGLELINE);
    // Either picture may be missing, but both captions are still printed.
    if (site)
        Picture(*site, {25, top + 5, kSitePictureWidth, kSitePictureHeight});
    if (section)
        Picture(*section, {112.5, top + 5, kSitePictureWidth, kSitePictureHeight});
    y_ += height + 5;
}

void TiPrintComposer::PlanSections()
{
    const int levels = std::min<int>(kLevels, static_cast<int>(projekt_.Rzuty.size()));
    for (int n = 1; n <= levels; ++n) {
        // Level numbers passed to LevelPlan are 1-based.
        const TiProjektRzut& level = projekt_.Rzuty[static_cast<size_t>(n - 1)];
        const auto plan = sources_.LevelPlan(projekt_, n, job_.Arrangement);
        // A level with neither a plan picture nor rooms is skipped without starting a page.
        if (!plan && level.Pomieszczenia.empty())
            continue;
        if (!canvas_)
            NewPage();
        UseContentFont(false);
        const double line = LineHeight();
        const size_t rooms = level.Pomieszczenia.size();
        // One row for the level's name plus one per room. Example: 4 rooms at 4 mm per line give a
        // 20 mm legend.
        const double legend = line * static_cast<double>(rooms + 1) ;
        // At 0.3 mm per pixel, a 400-pixel-high plan takes 120 mm below the legend. The legend and
        // the plan are placed together as one block.
        const double pictureHeight = plan ? kPlanMmPerPixel * plan->Height() : 0.0;
        Place(legend + pictureHeight);
        const double top = kPrintContentTop + y_;
        UseContentFont(true);
        Text({20, top, kLegendWidth, line}, level.Nazwa, DT_LEFT | DT_SINGLELINE);
        UseContentFont(false);
        for (size_t i = 0; i < rooms; ++i) {
            const double rowTop = top + line * static_cast<double>(i + 1);
            // Numbers, names and areas are parallel lists indexed by room; a list shorter than the
            // rooms gives empty cells.
            const auto at = [&](const std::vector<std::string>& list) {
                return i < list.size() ? list[i] : std::string();
            };
            Text({20, rowTop, 10, line}, at(level.Numery), DT_LEFT | DT_SINGLELINE);
            Text({23, rowTop, kLegendWidth - 3, line}, at(level.Pomieszczenia), DT_LEFT | DT_SINGLELINE);
            // The area is right-aligned in the same 41.25 mm box as the level's name, so it ends
            // at 61.25 mm.
            Text({20, rowTop, kLegendWidth, line}, at(level.Powierzchnie), DT_RIGHT | DT_SINGLELINE);
        }
        if (plan) {
            const double width = kPlanMmPerPixel * plan->Width();
            // The plan is centred in the 170 mm width. Example: a 500-pixel-wide plan is 150 mm
            // and starts at 20 + 10 = 30 mm.
            Picture(*plan, {20 + (170 - width) / 2, top + legend, width, pictureHeight});
        }
        y_ += legend + pictureHeight;
    }
}
