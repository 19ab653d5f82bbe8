/*
 * Reads the cursor's toolkit position and converts it to the engine's screen.
 */
#include "platform/MousePosition.h"

#include "platform/PixelScales.h"

#include <QCursor>

TPoint MouseCursorPos()
{
    return EngineScreenPoint(QCursor::pos());
}
