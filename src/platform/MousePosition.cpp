#include "platform/MousePosition.h"

#include <QCursor>

TPoint MouseCursorPos()
{
    const QPoint position = QCursor::pos();
    return MakePoint(position.x(), position.y());
}
