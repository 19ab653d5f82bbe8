/*
 * Lays out and scrolls the loan comparison page. Each time the page is shown, the three groups go
 * back to fixed places, unscrolled. Each bank's header, picture and link are gathered by their Tag
 * into columns_, every column is unfolded and the columns are set side by side. A header click
 * folds or unfolds that column, then sets every column again from the first one's left edge.
 * Scrolling one group shifts the other two along the axes they share, and returnPage_ lets the
 * close handler go back to the page the table was opened from.
 */
#include "app/FormaLoanTable.h"

#include "app/FormaShell.h"
#include "app/HandlerList.h"
#include "core/CodePages.h"
#include "pages/iControls.h"
#include "pages/iEffectImages.h"
#include "pages/iEffectTexts.h"
#include "pages/iPages.h"
#include "windows/NamedParts.h"
#include "windows/forma.h"

namespace {

// The three parts of the table.
const char* const kHeaderRow = "kredyty_wiersz_grupa";
const char* const kLabelColumn = "kredyty_kolumna_grupa";
const char* const kBody = "kredyty_scroll_grupa";

// A folded column keeps a strip this wide.
constexpr int kFoldedWidth = 5;

// A control that is not a TiControl has no categories, so it never matches.
bool InCategory(TControl* control, const char* category)
{
    auto* effect = dynamic_cast<TiControl*>(control);
    return effect && effect->Categories().IndexOf(category) >= 0;
}

void SetWidth(TControl* control, int width)
{
    if (control)
        control->SetBounds(control->Left(), control->Top(), width, control->Height());
}

void SetLeft(TControl* control, int left)
{
    if (control)
        control->SetBounds(left, control->Top(), control->Width(), control->Height());
}

// Only image headers have a picture to align; other controls are left as they are.
void AlignPicture(TControl* header, TiAlignHorz align)
{
    if (auto* image = dynamic_cast<TiEffectImage*>(header))
        image->Effect()->Bitmap()->SetAlignHorz(align);
}

// The width of a column's picture; the control's own width plus the gap
// while the picture is not loaded.
int PictureWidth(TControl* body)
{
    // Worked example: a loaded picture 207 wide gives 207, so PlaceColumns sets the column 200
    // wide. With no picture and a body 150 wide, this gives 157, which PlaceColumns turns back
    // into 150. A null body gives 0.
    auto* image = dynamic_cast<TiEffectImage*>(body);
    const int loaded = image ? image->Effect()->Bitmap()->ImageWidth() : 0;
    return loaded > 0 ? loaded : (body ? body->Width() + 7 : 0);
}

} // namespace

TiFormaLoanTable::TiFormaLoanTable(TiForma& window, TiFormaShell& shell) : window_(window), shell_(shell) {}

TiFormaLoanTable::~TiFormaLoanTable() = default;

void TiFormaLoanTable::AddHandlers(TiHandlerList& handlers)
{
    using C = TiFormaLoanTable;
    handlers.Add("kredyt_porownanie_show", &C::kredyt_porownanie_show);
    handlers.Add("okno_close", &C::okno_close);
    handlers.Add("kredyty_show_before", &C::kredyty_show_before);
    handlers.Add("kredyty_header_click", &C::kredyty_header_click);
    handlers.Add("psb_kosztuje_onscrollgroup", &C::psb_kosztuje_onscrollgroup);
    handlers.Add("psb_kosztuje_onscroll", &C::psb_kosztuje_onscroll);
}

template<class T>
T* TiFormaLoanTable::Part(const std::string& name) const
{
    return NamedPart<T>(window_, name);
}

// The page on screen is remembered before the switch, so okno_close can return to it. With no page
// on screen, the previous value stays.
void TiFormaLoanTable::kredyt_porownanie_show(TObject*)
{
    if (TiPage* page = shell_.PageOnScreen())
        returnPage_ = page->Name();
    shell_.ShowPageNamed("kredyt_porownanie");
}

void TiFormaLoanTable::okno_close(TObject*)
{
    // Falls back to the credit calculator page when no page has been remembered.
    shell_.ShowPageNamed(returnPage_.empty() ? "kalkulator_kredytowy" : returnPage_);
}

void TiFormaLoanTable::kredyty_show_before(TiPage* page)
{
    // MakeRect takes left, top, width and height here. The header row and the body share left 100
    // and width 668. The label column fills the 90 pixels to their left. The label column and the
    // body share top 76 and height 492.
    const std::pair<const char*, TRect> places[] = {
        {kHeaderRow, MakeRect(100, 35, 668, 41)},
        {kLabelColumn, MakeRect(10, 76, 90, 492)},
        {kBody, MakeRect(100, 76, 668, 492)},
    };
    for (const auto& [name, r] : places) {
        if (auto* group = Part<TiGroup>(name)) {
            // The table opens unscrolled.
            group->SetScrollX(0);
            group->SetScrollY(0);
            group->SetBounds(r.Left, r.Top, r.Width, r.Height);
        }
    }
    // Must run before the loop below, because it rebuilds columns_ from scratch.
    CollectColumns(page);
    if (auto* title = Part<TiEffectText>("okno_text")) {
        title->SetText(CodePageFromUtf8("Porównanie kredytów mieszkaniowych (opracowanie Korvel na podstawie witryn "
                                        "internetowych banków - stan na dzień 08.03.2006)"));
    }
    for (TColumn& column : columns_) {
        column.folded = false;
        AlignPicture(column.header.Get(), TiAlignHorz::ihLeft);
        if (column.link)
            column.link->SetVisible(true);
    }
    auto* body = Part<TiGroup>(kBody);
    // Falls back to 100, the body's left from the table above, when the body group is missing.
    PlaceColumns(body ? body->Left() : 100);
}

void TiFormaLoanTable::CollectColumns(TiPage* page)
{
    // Drops every reference from an earlier showing, so controls that are gone are not placed.
    columns_ = {};
    for (int i = 0; page && i < page->ControlCount(); ++i) {
        TControl* control = page->Controls(i);
        const int tag = control->Tag();
        // Tag 0 and tags above kColumns are ignored, so slot 0 of columns_ never gets a control. A
        // later control with the same tag and category replaces the earlier one.
        if (tag < 1 || tag > kColumns)
            continue;
        if (InCategory(control, "kredyt_header"))
            columns_[tag].header = control;
        else if (InCategory(control, "kredyt_body"))
            columns_[tag].body = control;
        else if (InCategory(control, "kredyt_link"))
            columns_[tag].link = control;
    }
    for (TColumn& column : columns_)
        column.width = PictureWidth(column.body.Get());
}

void TiFormaLoanTable::PlaceColumns(int x)
{
    for (TColumn& column : columns_) {
        if (!column.body)
            continue;
        // Example: widths 207 and 157 from x = 100 put the first column at 100, 200 wide, and the
        // second at 301, 150 wide. The next column would start at 452. Folding the first moves the
        // second to 106.
        const int width = column.folded ? kFoldedWidth : column.width - 7;
        SetLeft(column.body.Get(), x);
        SetWidth(column.body.Get(), width);
        SetLeft(column.header.Get(), x);
        SetWidth(column.header.Get(), width);
        // The link sits 3 pixels in from each edge of an unfolded column: it is 6 narrower than
        // width - 7. Its width is not reduced when the column folds, but a folded column's link is
        // hidden.
        SetLeft(column.link.Get(), x + 3);
        SetWidth(column.link.Get(), column.width - 13);
        x += width + 1;
    }
}

// A header wider than a folded strip folds its column; a folded one
// unfolds. The columns after it close up or make room.
void TiFormaLoanTable::kredyty_header_click(TObject* sender)
{
    auto* header = dynamic_cast<TControl*>(sender);
    const int tag = header ? header->Tag() : 0;
    if (tag < 1 || tag > kColumns || !columns_[tag].body)
        return;
    TColumn& column = columns_[tag];
    // An unfolded header is column.width - 7 wide, so it folds. A folded header is 5 wide, which
    // is not above 6, so it unfolds.
    column.folded = header->Width() > kFoldedWidth + 1;
    AlignPicture(header, column.folded ? TiAlignHorz::ihRight : TiAlignHorz::ihLeft);
    if (column.link)
        column.link->SetVisible(!column.folded);
    // Columns are placed again from the left edge of the lowest-tagged column that has a body, so
    // the table keeps its starting point.
    for (const TColumn& first : columns_) {
        if (first.body) {
            PlaceColumns(first.body->Left());
            break;
        }
    }
}

// One part of the table moved its members: the other two follow, the body
// both ways, the header row across and the label column down.
void TiFormaLoanTable::psb_kosztuje_onscrollgroup(TiControl* sender, int dx, int dy)
{
    const std::pair<const char*, std::pair<int, int>> followers[] = {
        {kBody, {dx, dy}}, {kHeaderRow, {dx, 0}}, {kLabelColumn, {0, dy}}};
    for (const auto& [name, shift] : followers) {
        if (Part<TiGroup>(name) != sender)
            ShiftWithoutEcho(name, shift.first, shift.second);
    }
}

void TiFormaLoanTable::ShiftWithoutEcho(const char* name, int dx, int dy)
{
    auto* group = Part<TiGroup>(name);
    if (!group || (dx == 0 && dy == 0))
        return;
    // The follower's OnScrollGroup is detached during the shift, so this scroll raises no event of
    // its own that would move the other groups again. The handler is put back afterwards.
    const TiScrollEvent handler = group->OnScrollGroup;
    group->OnScrollGroup = nullptr;
    group->ScrollBy(dx, dy, TiScrollBorder::slNone);
    group->OnScrollGroup = handler;
}

// A drag on the header row or the label column moves the body.
void TiFormaLoanTable::psb_kosztuje_onscroll(TiControl* sender, int dx, int dy)
{
    auto* body = Part<TiGroup>(kBody);
    if (!body)
        return;
    // Each of the two groups passes on the axis it does not follow in psb_kosztuje_onscrollgroup.
    // A scroll of the body itself, or a zero shift, does nothing.
    int x = 0;
    int y = 0;
    if (sender == Part<TiGroup>(kLabelColumn))
        x = dx;
    else if (sender == Part<TiGroup>(kHeaderRow))
        y = dy;
    if (x != 0 || y != 0)
        body->ScrollBy(x, y, TiScrollBorder::slOutside);
}
