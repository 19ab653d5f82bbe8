/*
 * Draws the item's fill picture as a nine-part frame. The picture is cut into 3 × 3 tiles, each a
 * third of its size, and DrawRun repeats one tile over a run of steps with the frame's bounds
 * narrowed to the run's area. DoFrameRender switches the fill to repeating, tile-sized drawing and
 * places the corners, edges and centre. On return it restores the frame bounds and the fill's
 * tile, position and size.
 */
#include "scenes/iPanels.h"

#include "components/Properties.h"
#include "scenes/iDirectors.h"
#include "scenes/iDisplays.h"

const TClassInfo& TiItemPanel::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiItemPanel>("TiItemPanel", {});
    return info;
}

TiItemPanel::TiItemPanel(TComponent* owner) : TiItemFill(owner) {}

void TiItemPanel::DrawRun(TiGraphic& frame, TPoint tile, TPoint start, TPoint steps, const TRect& area)
{
    const TRect saved = frame.Bounds();
    // Clipping to the area within the saved bounds lets the last tile of a run overshoot without
    // drawing past the run or outside the frame.
    frame.SetBounds(RectIntersect(area, saved));
    TiFill& fill = *Fill();
    const TiPointReal size = fill.Size();
    for (int32_t j = 0; j < steps.Y; ++j) {
        for (int32_t i = 0; i < steps.X; ++i) {
            fill.TileSet(tile.X, tile.Y);
            fill.FillPositionSet(MakePointReal(start.X + i * size.X, start.Y + j * size.Y));
            fill.FillDraw(frame);
        }
    }
    frame.SetBounds(saved);
}

// The number of tiles of size that cover length (k · size < length).
static int32_t Steps(int32_t length, int32_t size)
{
    // Rounds up: length 25 with size 10 gives 3 tiles, 30 pixels that the run's clip cuts back to
    // 25.
    return length <= 0 ? 0 : (length + size - 1) / size;
}

void TiItemPanel::DoFrameRender()
{
    TiDirector* director = Director();
    if (!Prepared() || !director || !director->FrameGraphic())
        return;
    TiFill& fill = *Fill();
    const TPoint picture = fill.FillSize();
    const int32_t p = picture.X / 3;
    const int32_t q = picture.Y / 3;
    // A picture under 3 pixels in either direction has no tiles, so nothing is drawn.
    if (p <= 0 || q <= 0)
        return;
    TiGraphic& frame = *director->FrameGraphic();
    const TRect saved = frame.Bounds();
    const TRect screen = ScreenRect();
    const int32_t L = screen.Left, T = screen.Top, W = screen.Width, H = screen.Height;
    const TiPointReal oldPosition = fill.Position();
    const TiPointReal oldSize = fill.Size();
    const TPoint oldTile{fill.TileX(), fill.TileY()};
    // changing_ goes back to its previous value, not to false, both on return and when a draw
    // throws.
    const bool wasChanging = changing_;
    changing_ = true;
    fill.Effective().SetRepeatHorz(true);
    fill.Effective().SetRepeatVert(true);
    fill.FillSizeSet(MakePointReal(p, q));
    // Example: a 30 × 30 picture gives p = q = 10, and a 45-pixel-wide item leaves 25 pixels for
    // the top edge, so across is 3.
    const int32_t across = Steps(W - 2 * p, p);
    const int32_t down = Steps(H - 2 * q, q);
    try {
        // Corners, unclipped.
        DrawRun(frame, {0, 0}, {L, T}, {1, 1}, saved);
        DrawRun(frame, {2, 0}, {L + W - p, T}, {1, 1}, saved);
        DrawRun(frame, {0, 2}, {L, T + H - q}, {1, 1}, saved);
        DrawRun(frame, {2, 2}, {L + W - p, T + H - q}, {1, 1}, saved);
        // Edges and centre.
        DrawRun(frame, {1, 0}, {L + p, T}, {across, 1}, MakeRect(L + p, T, W - 2 * p, q));
        DrawRun(frame, {1, 2}, {L + p, T + H - q}, {across, 1}, MakeRect(L + p, T + H - q, W - 2 * p, q));
        DrawRun(frame, {0, 1}, {L, T + q}, {1, down}, MakeRect(L, T + q, p, H - 2 * q));
        DrawRun(frame, {2, 1}, {L + W - p, T + q}, {1, down}, MakeRect(L + W - p, T + q, p, H - 2 * q));
        DrawRun(frame, {1, 1}, {L + p, T + q}, {across, down}, MakeRect(L + p, T + q, W - 2 * p, H - 2 * q));
    } catch (...) {
        frame.SetBounds(saved);
        changing_ = wasChanging;
        throw;
    }
    frame.SetBounds(saved);
    fill.TileSet(oldTile.X, oldTile.Y);
    fill.FillPositionSet(oldPosition);
    fill.FillSizeSet(oldSize);
    changing_ = wasChanging;
}
