#pragma once
// The arithmetic of the catalogue's list pages.

// The numbered page buttons shown: at most 15 round the current page,
// shifted to stay within 1..pages (and never beyond the 50 buttons).
struct TiPageButtons {
    int First = 1;
    int Last = 1;
    int Current = 1;
};
inline constexpr int cPageButtonCount = 50;

// pages = max(1, ⌈length / slots⌉); page is the index from 0.
int PageCount(int length, int slots);
TiPageButtons PageButtonsFor(int length, int slots, int page);
// The page of the other layout that keeps the old page's first design in view.
int PageAfterLayoutSwitch(int page, int oldSlots, int newSlots);
