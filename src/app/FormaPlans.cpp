/*
 * Shows a design's floor plans in two views, view 1 and view 2, a horizontally mirrored copy of
 * view 1. Each level is a column with its plan picture above a drawn legend, and
 * TiFurnitureOldMaster places furniture pieces on them. LayoutPlans draws the legends, sets the
 * columns in scroll group 1 and centres narrow content. ShowFurniture puts the stored arrangement
 * of a design on view 1. The mirror button copies the pieces to the other view, and SaveFurniture
 * writes the view on screen back through TiFurnitureStore. furnitureShown_ and furnitureOf_ tie
 * loading to saving, so pieces are saved under the design they were loaded for.
 */
#include "app/FormaPlans.h"

#include "app/FormaHints.h"
#include "app/FormaKatalog.h"
#include "app/FurnitureOldItem.h"
#include "app/FurnitureStore.h"
#include "app/HandlerList.h"
#include "app/Projekty.h"
#include "core/LanguageTables.h"
#include "imaging/iBitmapsOld.h"
#include "pages/PictureFiles.h"
#include "pages/iEffectButtons.h"
#include "pages/iEffectGroups.h"
#include "pages/iEffectImages.h"
#include "pages/iEffectRulers.h"
#include "pages/iEffectScrollers.h"
#include "pages/iEffectTexts.h"
#include "pages/iPages.h"
#include "platform/Fonts.h"
#include "windows/NamedParts.h"
#include "windows/ProgramLanguage.h"
#include "windows/forma.h"

#include <algorithm>

namespace {

// Legend pictures are this wide. The top cLegendBand pixels hold the level's name in bold.
constexpr int cLegendWidth = 150;
constexpr int cLegendBand = 12;
constexpr TColor cLegendColor = 6515566;
constexpr int cColumnGap = 20;
// Plans lower than this are centred on it.
constexpr int cPlanBand = 300;
// The number of piece captions, "mebel_1" to "mebel_68", given to the master.
constexpr int cPieces = 68;
// Assigned in order to "mebel_opis_1" to "mebel_opis_9".
const char* const cSectionTexts[] = {"meble_kanapy", "meble_stoly",  "meble_zielen",   "meble_szafy",    "meble_lozka",
                                     "meble_biurka", "meble_kuchnia", "meble_lazienka", "meble_samochody"};

std::string ViewPart(int view, const std::string& suffix)
{
    // Example: ViewPart(2, "opis_3") gives "rzut_2_opis_3".
    return "rzut_" + std::to_string(view) + "_" + suffix;
}

std::string JoinedLines(const std::vector<std::string>& lines)
{
    // Example: {"a", "b"} gives "a\r\nb". An empty list gives an empty string.
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i)
        text += (i ? "\r\n" : "") + lines[i];
    return text;
}

// The image's picture drawn by the program, sized to the picture.
TiBitmap24* ShowPicture(TiEffectImage& image, TiLoader* loader, int width, int height)
{
    image.Load(loader);
    TiBitmap24* picture = image.Effect()->Bitmap()->ProgramPicture(width, height);
    // The control is resized only when a picture was made. Callers must check for null.
    if (picture)
        image.SetBounds(image.Left(), image.Top(), width, height);
    return picture;
}

void CopyPicture(const TiBitmap24& source, TiBitmap24& dest)
{
    source.Draw(dest, MakeRect(0, 0, source.Width(), source.Height()), 0, 0);
}

} // namespace

TiFormaPlans::TiFormaPlans(TiForma& window, TiFormaKatalog& katalog, TiFormaHints& hints)
    : window_(window), katalog_(katalog), hints_(hints)
{
}

TiFormaPlans::~TiFormaPlans() = default;

void TiFormaPlans::AddHandlers(TiHandlerList& handlers)
{
    handlers.Add("menu_rzuty_click", &TiFormaPlans::menu_rzuty_click);
    handlers.Add("rzut_wstecz_click", &TiFormaPlans::rzut_wstecz_click);
    handlers.Add("rzut_przycisk_odbicie_click", &TiFormaPlans::rzut_przycisk_odbicie_click);
    handlers.Add("rzut_miarka_click", &TiFormaPlans::rzut_miarka_click);
    handlers.Add("rzut_scroller_grupa_down", &TiFormaPlans::rzut_scroller_grupa_down);
    handlers.Add("meble_master_selected", &TiFormaPlans::meble_master_selected);
    handlers.Add("meble_master_item_down", &TiFormaPlans::meble_master_item_down);
    handlers.Add("meble_master_mouse_up", &TiFormaPlans::meble_master_mouse_up);
    handlers.Add("mebel_rotate_press", &TiFormaPlans::mebel_rotate_press);
    handlers.Add("mebel_remove_press", &TiFormaPlans::mebel_remove_press);
    handlers.Add("mebel_panel_close_click", &TiFormaPlans::mebel_panel_close_click);
    handlers.Add("scroller_paint", &TiFormaPlans::scroller_paint);
}

void TiFormaPlans::SetVisible(const std::string& name, bool visible) const
{
    if (auto* control = Part<TControl>(name))
        control->SetVisible(visible);
}

TiEffectButtonAbstract* TiFormaPlans::Button(const std::string& name) const
{
    return Part<TiEffectButtonAbstract>(name);
}

TiFurnitureOldMaster* TiFormaPlans::Master() const
{
    return Part<TiFurnitureOldMaster>("meble_master");
}

TiGroup* TiFormaPlans::ScrollGroup(int view) const
{
    return Part<TiGroup>(ViewPart(view, "scroller_grupa"));
}

TiPlanImages TiFormaPlans::Images(int view) const
{
    // Slot n - 1 holds the control named rzut_<view>_<n>, or null when it is missing.
    TiPlanImages images{};
    for (int n = 1; n <= kFurniturePlans; ++n)
        images[static_cast<size_t>(n - 1)] = Part<TControl>(ViewPart(view, std::to_string(n)));
    return images;
}

bool TiFormaPlans::PlansMirrored() const
{
    auto* mirror = Button("rzut_przycisk_odbicie");
    // Without the button, view 1 is used.
    return mirror && mirror->Pressed();
}

void TiFormaPlans::PreparePlans()
{
    if (TiFurnitureOldMaster* master = Master()) {
        master->ItemCaptions()->Clear();
        for (int n = 1; n <= cPieces; ++n)
            master->ItemCaptions()->Add(LanguageText("mebel_" + std::to_string(n)));
    }
    for (size_t i = 0; i < std::size(cSectionTexts); ++i) {
        if (auto* caption = Part<TiEffectText>("mebel_opis_" + std::to_string(i + 1)))
            caption->SetText(LanguageText(cSectionTexts[i]));
    }
    for (int view = 1; view <= 2; ++view) {
        if (auto* ruler = Part<TiEffectRuler>(ViewPart(view, "miarka")))
            ruler->SetText(LanguageText("miarka_text"));
    }
}

// --- Plan layout -------------------------------------------------------------------

void TiFormaPlans::ReleaseButtons()
{
    for (const char* name : {"rzut_przycisk_odbicie", "projekt_menu_rzuty", "rzut_przycisk_miarka"}) {
        if (auto* button = Button(name))
            button->SetPressed(false);
    }
    SetVisible("rzut_ikona_odbicie", true);
    SetVisible("rzut_ikona_odbicie2", false);
    SetVisible("rzut_1_miarka", false);
    SetVisible("rzut_2_miarka", false);
    SetVisible("rzut_ikona_miarka", false);
    SetVisible("rzut_ikona_aranzacja", true);
    SetVisible("mebel_panel_grupa", false);
}

void TiFormaPlans::LayoutPlans(const TiProjekt& projekt)
{
    // Every layout starts unmirrored, without the ruler and with the piece panel closed.
    ReleaseButtons();
    // The legends must be drawn first, because LayoutColumn takes their width and height to place
    // plan and legend.
    for (int level = 1; level <= kFurniturePlans; ++level) {
        if (level <= static_cast<int>(projekt.Rzuty.size()))
            DrawLegend(level, projekt.Rzuty[static_cast<size_t>(level - 1)]);
    }
    TiGroup* group = ScrollGroup(1);
    bool anyPlan = false;
    if (group) {
        int x = group->Left();
        for (int level = 1; level <= kFurniturePlans; ++level)
            anyPlan = LayoutColumn(projekt, level, x) || anyPlan;
    }
    UpdateScrollBounds();
    if (auto* plans = Button("projekt_menu_rzuty"))
        plans->SetEnabled(anyPlan);
}

void TiFormaPlans::DrawLegend(int level, const TiProjektRzut& rzut)
{
    auto* legend = Part<TiEffectImage>(ViewPart(1, "opis_" + std::to_string(level)));
    auto* twin = Part<TiEffectImage>(ViewPart(2, "opis_" + std::to_string(level)));
    TiPages* pages = window_.MainPages();
    // Without the view 1 legend nothing is drawn, not even its twin.
    if (!legend || !pages)
        return;
    TFont font;
    font.SetName("Embed 5");
    font.SetSize(7);
    font.SetColor(cLegendColor);
    font.SetCharset(FontCharset());
    TiBitmap24 canvas;
    canvas.SetUseDIBSection(true);
    canvas.SetSize(cLegendWidth, 1);
    const std::string names = JoinedLines(rzut.Pomieszczenia);
    int32_t width = cLegendWidth;
    int32_t height = 1;
    // The canvas is first only 1 high, just to measure the room names at the legend width.
    // Example: names measuring 36 high give a 150 by 48 legend.
    canvas.MeasureText(width, height, names, font, 0, false, false);
    height += cLegendBand;
    canvas.SetSize(cLegendWidth, height);
    canvas.FillRect(MakeRect(0, 0, cLegendWidth, height), clWhite);
    // Numbers, names and areas are drawn over the same rows below the band. The names start 15
    // pixels in; the areas are drawn with a different alignment value.
    const TRect body = MakeRect(0, cLegendBand, cLegendWidth, height - cLegendBand);
    canvas.DrawText(body, JoinedLines(rzut.Numery), font, 0, false, false);
    canvas.DrawText(RectOffset(MakeRect(0, cLegendBand, cLegendWidth - 15, body.Height), 15, 0), names, font, 0,
                    false, false);
    canvas.DrawText(body, JoinedLines(rzut.Powierzchnie), font, 2, false, false);
    TFont bold;
    bold.Assign(font);
    bold.SetStyle(TFontStyles{TFontStyle::fsBold});
    canvas.DrawText(MakeRect(0, 0, cLegendWidth, cLegendBand), rzut.Nazwa, bold, 0, true, false);
    // Both views get the same, unmirrored legend.
    for (TiEffectImage* image : {legend, twin}) {
        if (!image)
            continue;
        if (TiBitmap24* picture = ShowPicture(*image, pages->Loader(), cLegendWidth, height)) {
            CopyPicture(canvas, *picture);
            image->Invalidate();
        }
    }
}

// One level's column: its plan with the legend under it; x moves past it.
bool TiFormaPlans::LayoutColumn(const TiProjekt& projekt, int level, int& x)
{
    const std::string number = std::to_string(level);
    auto* image = Part<TiEffectImage>(ViewPart(1, number));
    auto* twin = Part<TiEffectImage>(ViewPart(2, number));
    auto* legend = Part<TiEffectImage>(ViewPart(1, "opis_" + number));
    auto* twinLegend = Part<TiEffectImage>(ViewPart(2, "opis_" + number));
    TiGroup* group = ScrollGroup(1);
    TiPages* pages = window_.MainPages();
    // All four controls are hidden first, so a level that fails below stays hidden in both views.
    for (TControl* control : std::initializer_list<TControl*>{image, twin, legend, twinLegend}) {
        if (control)
            control->SetVisible(false);
    }
    if (!image || !group || !pages || level > static_cast<int>(projekt.Rzuty.size()))
        return false;
    TiBitmap24 plan;
    const std::string base = projekt.Folder() + "rzut_" + number;
    // The "_~.png" file is tried before the plain ".png" one.
    if (!ReadPictureFile(plan, pages->Loader(), base + "_~.png") && !ReadPictureFile(plan, pages->Loader(), base + ".png"))
        return false;
    TiBitmap24* shown = ShowPicture(*image, pages->Loader(), plan.Width(), plan.Height());
    if (!shown)
        return false;
    CopyPicture(plan, *shown);
    const int top = group->Top();
    // Example: a plan 200 high gets v = 50, centring it in the 300 band. A plan 300 or more high
    // starts at the group's top.
    const int v = plan.Height() < cPlanBand ? (cPlanBand - plan.Height()) / 2 : 0;
    const int legendWidth = legend ? legend->Width() : 0;
    const int legendHeight = legend ? legend->Height() : 0;
    // Below the plan, also where the plan band is taller than the group.
    const int u = std::max(group->Height() - legendHeight - 10, v + plan.Height() + 20);
    const bool planWider = plan.Width() >= legendWidth;
    // The narrower of plan and legend is centred on the wider. Example: plan 120 wide, legend 150
    // gives planOffset 15, legendOffset 0, and x moves on by 150 + 20 = 170.
    const int planOffset = planWider ? 0 : (legendWidth - plan.Width()) / 2;
    const int legendOffset = planWider ? (plan.Width() - legendWidth) / 2 : 0;
    image->SetBounds(x + planOffset, top + v, plan.Width(), plan.Height());
    image->SetVisible(true);
    image->Invalidate();
    if (twin) {
        if (TiBitmap24* mirrored = ShowPicture(*twin, pages->Loader(), plan.Width(), plan.Height())) {
            CopyPicture(plan, *mirrored);
            mirrored->MirrorHorz();
        }
        // The twin takes the view 1 plan's position, so both views line up.
        twin->SetBounds(image->Left(), image->Top(), plan.Width(), plan.Height());
        twin->SetVisible(true);
        twin->Invalidate();
    }
    for (TiEffectImage* each : {legend, twinLegend}) {
        if (!each)
            continue;
        each->SetBounds(x + legendOffset, top + u, each->Width(), each->Height());
        each->SetVisible(true);
    }
    x += std::max(plan.Width(), legendWidth) + cColumnGap;
    return true;
}

void TiFormaPlans::UpdateScrollBounds()
{
    for (int view = 1; view <= 2; ++view) {
        TiGroup* group = ScrollGroup(view);
        if (!group)
            continue;
        // Content is the union of the visible plans and legends of this view.
        TRect content;
        for (TControl* control : Images(view))
            if (control && control->Visible())
                content = RectUnion(content, control->BoundsRect());
        for (int n = 1; n <= kFurniturePlans; ++n)
            if (auto* legend = Part<TControl>(ViewPart(view, "opis_" + std::to_string(n))); legend && legend->Visible())
                content = RectUnion(content, legend->BoundsRect());
        // Narrow content is centred in the plan.
        if (!RectEmpty(content) && content.Width < group->Width()) {
            // Example: a group 600 wide with content 400 wide moves every visible member, pieces
            // included, 100 to the right.
            const int shift = (group->Width() - content.Width) / 2;
            for (int i = 0; i < group->MemberCount(); ++i) {
                TControl* member = group->Members(i);
                if (member->Visible())
                    member->SetBounds(member->Left() + shift, member->Top(), member->Width(), member->Height());
            }
            content = RectOffset(content, shift, 0);
        }
        group->RecalcScroll();
        // Each scroll bar group shows only when the content overflows that axis.
        SetVisible(ViewPart(view, "scroller_x_grupa"), content.Width > group->Width());
        SetVisible(ViewPart(view, "scroller_y_grupa"), content.Height > group->Height());
        for (const char* axis : {"scroller_x", "scroller_y"}) {
            if (auto* scroller = Part<TiEffectScroller>(ViewPart(view, axis)))
                scroller->GroupScrolled();
        }
    }
}

// --- Furniture on the plans --------------------------------------------------------

void TiFormaPlans::ShowFurniture(const TiProjekt& projekt)
{
    // Saves and removes the pieces of the design shown before, so they are not mixed with this
    // one.
    LeaveFurniture();
    TiFurnitureOldMaster* master = Master();
    TiGroup* group = ScrollGroup(1);
    if (!master || !group)
        return;
    // The master is loaded on first use only.
    if (!master->IsLoaded())
        if (TiPages* pages = window_.MainPages())
            master->Load(pages->Loader());
    // Pieces go on view 1, unmirrored. furnitureOf_ keeps the name they are saved under later,
    // even if the catalog has moved on.
    master->Parse(TiFurnitureStore::Read(projekt.Nazwa, projekt.Aranzacja), group, Images(1), false);
    furnitureOf_ = projekt.Nazwa;
    furnitureShown_ = true;
    for (int view = 1; view <= 2; ++view) {
        if (auto* ruler = Part<TiControl>(ViewPart(view, "miarka")); ruler && ScrollGroup(view))
            ruler->PlaceAboveGroup(ScrollGroup(view));
    }
}

std::string TiFormaPlans::CurrentArrangement() const
{
    TiFurnitureOldMaster* master = Master();
    // The view on screen is serialised, with the mirror flag set for view 2.
    const int view = PlansMirrored() ? 2 : 1;
    if (!master)
        return "";
    return master->Serialise(ScrollGroup(view), Images(view), view == 2);
}

void TiFormaPlans::SaveFurniture()
{
    // Without furniture on screen there is nothing to write, so a stored arrangement is not
    // overwritten with an empty one.
    if (furnitureShown_)
        TiFurnitureStore::Write(furnitureOf_, CurrentArrangement());
}

void TiFormaPlans::LeaveFurniture()
{
    // Saving must come before the pieces are destroyed below.
    SaveFurniture();
    furnitureShown_ = false;
    if (TiFurnitureOldMaster* master = Master()) {
        master->SetItemSelected(nullptr);
        master->DestroyPlaced(ScrollGroup(1));
        master->DestroyPlaced(ScrollGroup(2));
    }
    SetVisible("mebel_panel_grupa", false);
}

void TiFormaPlans::DrawArrangement(int level, const std::string& arrangement, TiBitmap24& plan) const
{
    // The master counts levels from 0.
    if (TiFurnitureOldMaster* master = Master())
        master->RenderArrangement(arrangement, level - 1, plan);
}

bool TiFormaPlans::DrawPlanWithFurniture(int level, TiBitmap24& picture, double scale) const
{
    const int view = PlansMirrored() ? 2 : 1;
    const TiPlanImages images = Images(view);
    // Fails on a level outside 1 to kFurniturePlans, a scale of zero or less, or a hidden or empty
    // plan.
    if (level < 1 || level > kFurniturePlans || scale <= 0)
        return false;
    auto* image = dynamic_cast<TiEffectImage*>(images[static_cast<size_t>(level - 1)]);
    const TiBitmap24* plan = image && image->Visible() ? image->Effect()->Bitmap()->Bitmap24() : nullptr;
    if (!plan || plan->IsEmpty())
        return false;
    // Rounded to the nearest pixel, at least 1. Example: scale 0.5 on a plan 301 by 200 gives 151
    // by 100.
    const int w = std::max(1, static_cast<int>(plan->Width() * scale + 0.5));
    const int h = std::max(1, static_cast<int>(plan->Height() * scale + 0.5));
    picture.SetSize(w, h);
    for (int y = 0; y < h; ++y) {
        // Nearest-neighbour scaling of 3-byte pixels. The source row and column are clamped to the
        // plan, so rounding never reads past its edge. Example: at 0.5, row 99 reads row 198.
        const uint8_t* source = plan->ScanLine(std::min(plan->Height() - 1, static_cast<int>(y / scale)));
        uint8_t* row = picture.ScanLine(y);
        for (int x = 0; x < w; ++x)
            std::copy_n(source + std::min(plan->Width() - 1, static_cast<int>(x / scale)) * 3, 3, row + x * 3);
    }
    if (TiFurnitureOldMaster* master = Master())
        master->RenderLevel(ScrollGroup(view), images, level - 1, picture, scale);
    return true;
}

// --- View, mirror and ruler ----------------------------------------------------------

void TiFormaPlans::menu_rzuty_click(TObject*)
{
    hints_.MarkSeen("pomoc_projekt_menu");
    // A mode is remembered only when it is not already a plan mode (2 or 3), so the back button
    // returns to the mode from before the plans.
    if (katalog_.ViewMode() != 2 && katalog_.ViewMode() != 3)
        modeBeforePlans_ = katalog_.ViewMode();
    katalog_.SwitchViewMode(PlansMirrored() ? 3 : 2);
}

void TiFormaPlans::rzut_wstecz_click(TObject*)
{
    katalog_.SwitchViewMode(modeBeforePlans_);
}

void TiFormaPlans::rzut_przycisk_odbicie_click(TObject*)
{
    DeselectFurniture();
    // The button has already changed state, so pressed means the user is switching to the mirrored
    // view 2.
    const bool pressed = PlansMirrored();
    SetVisible("rzut_ikona_odbicie", !pressed);
    SetVisible("rzut_ikona_odbicie2", pressed);
    const int from = pressed ? 1 : 2;
    const int to = pressed ? 2 : 1;
    if (TiFurnitureOldMaster* master = Master()) {
        const std::string arrangement = master->Serialise(ScrollGroup(from), Images(from), from == 2);
        // The target view's old pieces are removed before parsing, so they are not doubled.
        master->DestroyPlaced(ScrollGroup(to));
        master->Parse(arrangement, ScrollGroup(to), Images(to), to == 2);
        // The plan being left keeps its pieces, hidden with it.
    }
    // The view mode changes only while a plan mode is on screen.
    if (pressed && katalog_.ViewMode() == 2)
        katalog_.SwitchViewMode(3);
    else if (!pressed && katalog_.ViewMode() == 3)
        katalog_.SwitchViewMode(2);
}

void TiFormaPlans::rzut_miarka_click(TObject*)
{
    auto* toggle = Button("rzut_przycisk_miarka");
    ShowRuler(toggle && toggle->Pressed());
}

void TiFormaPlans::ShowRuler(bool on)
{
    // A piece stays selected unless the ruler is turned on.
    if (on)
        DeselectFurniture();
    SetVisible("rzut_1_miarka", on);
    SetVisible("rzut_2_miarka", on);
    SetVisible("rzut_ikona_miarka", on);
    SetVisible("rzut_ikona_aranzacja", !on);
    if (on) {
        hints_.TopicOn("projekt_miarka");
        hints_.TopicOff("projekt_meble");
        hints_.MarkSeen("pomoc_rzuty_miarka");
        if (hints_.HintsEnabled())
            hints_.ShowHintOf("pomoc_rzuty_miarka_opis", false);
    } else {
        hints_.TopicOff("projekt_miarka");
        hints_.TopicOn("projekt_meble");
        hints_.MarkSeen("pomoc_rzuty_aranzacja");
    }
}

void TiFormaPlans::rzut_scroller_grupa_down(TObject*, TMouseButton, TShiftState, int, int)
{
    // A press on the scroll group deselects any selected piece.
    DeselectFurniture();
}
