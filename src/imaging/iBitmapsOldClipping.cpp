/*
 * Works out which part of a copy, a masked copy or a filter survives clipping, and where it lies
 * in memory. Edges are computed in 64 bits and narrowed to 32 only for the final result. ClipBlit
 * does the core work. ClipMaskedBlit runs it twice, once for the source and once for the mask at
 * the shifted point, and merges the two cuts. ClipFilter uses the same drawable area. RowRunOf
 * turns a top-down rectangle into the memory row of its bottom edge.
 */
#include "imaging/iBitmapsOldClipping.h"

#include <algorithm>

namespace {

// Edges in 64 bits: positions near the 32-bit limits cannot overflow.
struct TEdges {
    int64_t Left, Top, Right, Bottom;
};

TEdges EdgesOf(const TRect& r, int64_t dx, int64_t dy)
{
    const int64_t left = r.Left + dx;
    const int64_t top = r.Top + dy;
    // Right and Bottom are exclusive: one past the last column and row.
    return {left, top, left + r.Width, top + r.Height};
}

TEdges Intersect(const TEdges& a, const TEdges& b)
{
    return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
}

// ClipArea and the buffer, both in the buffer's own coordinates.
TEdges DrawableOf(const TiBitmapAbstract& buffer)
{
    const TRect& view = buffer.View();
    // ClipArea is kept relative to the View origin, so it is shifted by it before meeting the
    // buffer.
    return Intersect(EdgesOf(buffer.ClipArea(), view.Left, view.Top),
                     {0, 0, buffer.Width(), buffer.Height()});
}

} // namespace

bool ClipBlit(const TiBitmapAbstract& source, const TRect& sourceRect,
              const TiBitmapAbstract& dest, int32_t x, int32_t y, TiBlit& blit)
{
    if (source.IsEmpty() || dest.IsEmpty())
        return false;

    // 1. The source rectangle cut to the source buffer.
    const TEdges wanted = EdgesOf(sourceRect, source.View().Left, source.View().Top);
    const int64_t width = source.Width();
    const int64_t height = source.Height();
    // For source width 100 and wanted edges -10..30 the cut is 0..30; the max keeps Right at or
    // past Left, so the width is never negative.
    int64_t sourceLeft = std::clamp<int64_t>(wanted.Left, 0, width);
    int64_t sourceTop = std::clamp<int64_t>(wanted.Top, 0, height);
    const int64_t sourceRight = std::max(std::clamp<int64_t>(wanted.Right, 0, width), sourceLeft);
    const int64_t sourceBottom =
        std::max(std::clamp<int64_t>(wanted.Bottom, 0, height), sourceTop);

    // 2. The destination rectangle cut to what may be drawn.
    const int64_t destLeft = int64_t(x) + dest.View().Left + (sourceLeft - wanted.Left);
    const int64_t destTop = int64_t(y) + dest.View().Top + (sourceTop - wanted.Top);
    const TEdges placed = Intersect(
        {destLeft, destTop, destLeft + (sourceRight - sourceLeft),
         destTop + (sourceBottom - sourceTop)},
        DrawableOf(dest));
    // If the placed rectangle loses 4 columns on its left, the source start moves 4 too, keeping
    // pixels paired.
    sourceLeft += placed.Left - destLeft;
    sourceTop += placed.Top - destTop;

    // Tested after both cuts, so a returned TiBlit always has width and height of at least 1.
    if (placed.Right - placed.Left < 1 || placed.Bottom - placed.Top < 1)
        return false;
    blit.SourceLeft = int32_t(sourceLeft);
    blit.SourceTop = int32_t(sourceTop);
    blit.DestLeft = int32_t(placed.Left);
    blit.DestTop = int32_t(placed.Top);
    blit.Width = int32_t(placed.Right - placed.Left);
    blit.Height = int32_t(placed.Bottom - placed.Top);
    return true;
}

bool ClipMaskedBlit(const TiBitmapAbstract& source, const TRect& sourceRect,
                    const TiBitmapAbstract& mask, const TRect& maskRect,
                    const TiBitmapAbstract& dest, int32_t x, int32_t y, TiBlit& blit)
{
    TiBlit cut;
    if (!ClipBlit(source, sourceRect, dest, x, y, cut))
        return false;
    // What the clipping took off the source's left and top moved the
    // destination point by as much.
    const int64_t cutX = int64_t(cut.DestLeft) - (int64_t(x) + dest.View().Left);
    const int64_t cutY = int64_t(cut.DestTop) - (int64_t(y) + dest.View().Top);
    // The mask rectangle moves by the same amount and is limited to the size that survived the
    // first cut.
    const TRect movedMask = {int32_t(maskRect.Left + cutX), int32_t(maskRect.Top + cutY),
                             std::min(maskRect.Width, cut.Width),
                             std::min(maskRect.Height, cut.Height)};
    TiBlit maskCut;
    // Clipped against the same destination, the mask may cut further than the source did.
    if (!ClipBlit(mask, movedMask, dest, int32_t(x + cutX), int32_t(y + cutY), maskCut))
        return false;
    blit = cut;
    // The source advances by any extra columns or rows the mask cut removed.
    blit.SourceLeft += maskCut.DestLeft - cut.DestLeft;
    blit.SourceTop += maskCut.DestTop - cut.DestTop;
    blit.MaskLeft = maskCut.SourceLeft;
    blit.MaskTop = maskCut.SourceTop;
    blit.DestLeft = maskCut.DestLeft;
    blit.DestTop = maskCut.DestTop;
    blit.Width = maskCut.Width;
    blit.Height = maskCut.Height;
    return true;
}

bool ClipFilter(const TiBitmapAbstract& buffer, const TRect& r, TRect& result)
{
    if (buffer.IsEmpty())
        return false;
    const TEdges cut =
        Intersect(EdgesOf(r, buffer.View().Left, buffer.View().Top), DrawableOf(buffer));
    if (cut.Right - cut.Left < 1 || cut.Bottom - cut.Top < 1)
        return false;
    result = {int32_t(cut.Left), int32_t(cut.Top), int32_t(cut.Right - cut.Left),
              int32_t(cut.Bottom - cut.Top)};
    return true;
}

TiRowRun RowRunOf(const TiBitmapAbstract& buffer, int32_t left, int32_t top, int32_t height)
{
    // Image rows top..top+height-1 have their bottom at memory row Height - top - height: height
    // 10, top 2, height 3 gives memory row 5 for image row 4.
    const int32_t bottomRow = buffer.Height() - top - height;
    return {buffer.Rows()[bottomRow] + int64_t(left) * buffer.BytesPerPixel(), buffer.RowBytes()};
}
