/*
 * Computes page counts, the span of numbered page buttons, and the page to show after the layout
 * changes; slots must be positive.
 */
#include "app/KatalogPaging.h"

#include <algorithm>

namespace {
// Buttons either side of the current page.
constexpr int cPageButtonReach = 7;
} // namespace

int PageCount(int length, int slots)
{
    return std::max(1, (length + slots - 1) / slots);
}

TiPageButtons PageButtonsFor(int length, int slots, int page)
{
    const int pages = PageCount(length, slots);
    TiPageButtons buttons;
    buttons.Current = page + 1;
    buttons.First = buttons.Current - cPageButtonReach;
    buttons.Last = buttons.Current + cPageButtonReach;
    // For example, with 20 pages, page 0 gives buttons 1 to 15, and page 19 gives 13 to 27, which
    // is shifted back to 6 to 20.
    if (buttons.First < 1) {
        buttons.Last += 1 - buttons.First;
        buttons.First = 1;
    }
    if (buttons.Last > pages) {
        buttons.First -= buttons.Last - pages;
        buttons.Last = pages;
        buttons.First = std::max(buttons.First, 1);
    }
    buttons.Last = std::min(buttons.Last, cPageButtonCount);
    return buttons;
}

int PageAfterLayoutSwitch(int page, int oldSlots, int newSlots)
{
    // For example, page 2 with 8 slots starts at design 16; with 12 slots, (16 + 1) / 12 gives
    // page 1.
    return (oldSlots * page + 1) / newSlots;
}
