#pragma once
// The toolkit cursor for a cursor number. Private to the platform layer.

#include "platform/Cursors.h"

#include <QCursor>
#include <QImage>
#include <QPoint>

#include <string>

// scale: the pixel scale of the window it is shown over; the program's own
// pictures grow by it with hard edges (the system's shapes are the system's).
QCursor CursorShape(TCursor cursor, int scale = 1);
// Shows the screen cursor again at the scale of the windows on screen.
void RefreshScreenCursor();

// One of the program's own cursor pictures, drawn when first asked for.
struct TCursorPicture {
    QImage Image; // 32 × 32, with transparency
    QPoint HotSpot;
};
// False when the program has no cursor picture of that (upper-case) name.
bool DrawCursorPicture(const std::string& name, TCursorPicture& picture);
