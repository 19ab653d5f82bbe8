#pragma once
// The toolkit cursor for a cursor number. Private to the platform layer.

#include "platform/Cursors.h"

#include <QCursor>
#include <QImage>
#include <QPoint>

#include <string>

QCursor CursorShape(TCursor cursor);

// One of the program's own cursor pictures, drawn when first asked for.
struct TCursorPicture {
    QImage Image; // 32 × 32, with transparency
    QPoint HotSpot;
};
// False when the program has no cursor picture of that (upper-case) name.
bool DrawCursorPicture(const std::string& name, TCursorPicture& picture);
