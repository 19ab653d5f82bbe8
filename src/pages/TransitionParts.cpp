/*
 * Cuts row and column bands out of pictures and copies them into working pictures, drawing targets
 * or buffers. Sizes come from visible dimensions.
 */
#include "pages/TransitionParts.h"

#include "imaging/iBitmapsOld.h"

TRect PictureRows(const TiBitmap24& picture, int32_t first, int32_t end)
{
    // For example, first 10 and end 30 give a rectangle at y 10, 20 rows high, across the full
    // visible width.
    return MakeRect(0, first, picture.VisibleWidth(), end - first);
}

TRect PictureColumns(const TiBitmap24& picture, int32_t first, int32_t end)
{
    return MakeRect(first, 0, end - first, picture.VisibleHeight());
}

bool CopyPicture(TiBitmap24& into, const TiBitmap24* picture, const TiBitmap24* sizeOf)
{
    if (picture) {
        picture->CloneTo(into);
    } else if (sizeOf) {
        into.SetSize(sizeOf->VisibleWidth(), sizeOf->VisibleHeight());
        into.FillRect(MakeRect(0, 0, into.Width(), into.Height()), clBlack);
    } else {
        return false;
    }
    // The view and clip area are reset after both branches, so the whole copy is drawn.
    into.SetView(MakeRect(0, 0, into.Width(), into.Height()));
    into.SetClipArea(into.View());
    return true;
}

void CopyToDC(TCanvas& dc, TiBitmap24& picture, const TRect& part, int32_t x, int32_t y)
{
    // An empty part is skipped before drawing. The same check is made in CopyToBuffer.
    if (!RectEmpty(part))
        picture.DrawRectToDC(dc, part, x, y);
}

void CopyToBuffer(TiBitmap24& buffer, const TiBitmap24& picture, const TRect& part, int32_t x,
                  int32_t y)
{
    if (!RectEmpty(part))
        picture.Draw(buffer, part, x, y);
}
