/*
 * Maps the four transition directions to an axis and a sign, and builds picture slices and bands
 * along that axis. For example, idLeft is horizontal and not forward.
 */
#include "pages/TransitionAxes.h"

#include "imaging/iBitmapsOld.h"
#include "pages/TransitionParts.h"

// Up or down is vertical. Right or down is forward, so idUp is vertical but backward.
TTransitionAxis::TTransitionAxis(TiDirection direction)
    : vertical_(direction == TiDirection::idUp || direction == TiDirection::idDown),
      forward_(direction == TiDirection::idRight || direction == TiDirection::idDown)
{
}

int32_t TTransitionAxis::Length(const TiBitmap24& picture) const
{
    // A vertical axis gives the visible height, a horizontal one the visible width.
    return Along(picture.VisibleWidth(), picture.VisibleHeight());
}

TRect TTransitionAxis::Slice(const TiBitmap24& picture, int32_t first, int32_t end) const
{
    return vertical_ ? PictureRows(picture, first, end) : PictureColumns(picture, first, end);
}

TRect TTransitionAxis::Band(int32_t along, int32_t length, int32_t across, int32_t breadth) const
{
    // For example, on a horizontal axis Band(10, 5, 0, 100) is MakeRect(10, 0, 5, 100): x 10,
    // width 5, full breadth 100.
    return vertical_ ? MakeRect(across, along, breadth, length) : MakeRect(along, across, length, breadth);
}
