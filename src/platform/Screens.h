#pragma once
// The screen: its size (the primary display's), the screen cursor, and the
// program's live forms.

#include "core/iRects.h"
#include "platform/Cursors.h"

class TCustomForm;

class TScreen {
public:
    int Width() const;
    int Height() const;
    TRect DesktopRect() const;
    // The desktop without task bars and panels.
    TRect WorkAreaRect() const;
    int PixelsPerInch() const { return 96; }

    // While not crDefault, every window shows this cursor.
    TCursor Cursor() const { return ScreenCursor(); }
    void SetCursor(TCursor cursor) { SetScreenCursor(cursor); }

    int FormCount() const;
    TCustomForm* Forms(int index) const;
    // The form that is the active window, or null.
    TCustomForm* ActiveForm() const;
};

TScreen& Screen();

// Forms join and leave the list as they are created and destroyed.
void RegisterForm(TCustomForm* form);
void UnregisterForm(TCustomForm* form);
