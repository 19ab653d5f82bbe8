#pragma once
// What the page engine asks of its menus. Menus and menu items (the
// animation system) run action sets on a frame director; the page engine's
// controls and pages name them only through these small interfaces, which
// the menu classes implement:
//
//   - TMenuItemClient: a menu item that a control ejects when the mouse
//     enters it and hides when the mouse leaves (a control's OnTouchMenu);
//   - TPageMenuClient: a menu that a page resets before it appears, starts
//     after it has appeared and stops when it starts to go (a page's Menu).

class TMenuItemClient {
public:
    virtual ~TMenuItemClient() = default;
    // Show the item, or take it away; both may be debounced by the menu.
    virtual void RequestEject() = 0;
    virtual void RequestHide() = 0;

protected:
    TMenuItemClient() = default;
    TMenuItemClient(const TMenuItemClient&) = default;
    TMenuItemClient& operator=(const TMenuItemClient&) = default;
};

class TPageMenuClient {
public:
    virtual ~TPageMenuClient() = default;
    // Before the page becomes visible: every item takes its start state.
    virtual void MenuBeforeStart() = 0;
    // After the page has appeared: items that start moving are set going.
    virtual void MenuAfterStart() = 0;
    // The page starts to go: every running animation of the menu stops.
    virtual void MenuStop() = 0;

protected:
    TPageMenuClient() = default;
    TPageMenuClient(const TPageMenuClient&) = default;
    TPageMenuClient& operator=(const TPageMenuClient&) = default;
};
