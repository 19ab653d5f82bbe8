/*
 * Implements the picture layer: registers its stream properties, keeps alignment, repeat, style
 * and colour, loads one picture and paints it. Load creates a 24-bit picture for the two colour
 * styles and an 8-bit one for the rest, and frees both if decoding fails. Paint anchors the
 * picture from the layer's offsets, the drawing rectangle and the alignment. When repeating, it
 * moves that anchor back to the first tile that reaches the clip area, then draws tile after tile
 * through DrawPicture, which dispatches on the style. SetStyle does not reload, so until the next
 * load Picture may find no picture of the style's kind and Paint draws nothing.
 */
#include "imaging/iEffectBitmaps.h"

#include "imaging/iBitmapsOld.h"
#include "platform/Idents.h"
#include "components/Properties.h"

namespace {

// Where a run of tiles of the given size that passes through start must
// begin to cover everything from clipStart on: the last position at or
// before clipStart that lies a whole number of tiles from start. (Tiles
// further left lie wholly outside the clip area and would draw nothing.)
int64_t FirstTile(int64_t start, int64_t size, int64_t clipStart)
{
    // In C++ a % can be negative, hence the adjustment; size must be nonzero. For example, start
    // 10, size 100 and clipStart 0 give shift 90 and return -90, which is 10 - 100.
    int64_t shift = (clipStart - start) % size;
    if (shift < 0)
        shift += size;
    return clipStart - shift;
}

} // namespace

const TClassInfo& TiEffectBitmap::StaticClassInfo()
{
    // Names are as they are stored in component streams. Color values can be written through the
    // colour identifiers. Style's setter calls no Changed.
    static const TClassInfo info = TClassInfo::Make<TiEffectBitmap>("TiEffectBitmap", {
        Property("AlignHorz", &TiEffectBitmap::AlignHorz, &TiEffectBitmap::SetAlignHorz),
        Property("AlignVert", &TiEffectBitmap::AlignVert, &TiEffectBitmap::SetAlignVert),
        Property("RepeatHorz", &TiEffectBitmap::RepeatHorz, &TiEffectBitmap::SetRepeatHorz),
        Property("RepeatVert", &TiEffectBitmap::RepeatVert, &TiEffectBitmap::SetRepeatVert),
        Property("FileName", &TiEffectBitmap::FileName, &TiEffectBitmap::SetFileName),
        Property("CoordinateParent", &TiEffectBitmap::CoordinateParent,
                 &TiEffectBitmap::SetCoordinateParent),
        Property("Style", &TiEffectBitmap::Style, &TiEffectBitmap::SetStyle),
        Property("Color", &TiEffectBitmap::Color, &TiEffectBitmap::SetColor).WithIdents(&ColorIdents()),
    });
    return info;
}

TiEffectBitmap::TiEffectBitmap() = default;
TiEffectBitmap::~TiEffectBitmap() = default;

// --- Settings ---

void TiEffectBitmap::SetAlignHorz(TiAlignHorz value)
{
    // Each setter returns early on an equal value, so Changed fires only for a real change.
    if (value == alignHorz_)
        return;
    alignHorz_ = value;
    Changed();
}

void TiEffectBitmap::SetAlignVert(TiAlignVert value)
{
    if (value == alignVert_)
        return;
    alignVert_ = value;
    Changed();
}

void TiEffectBitmap::SetRepeatHorz(bool value)
{
    if (value == repeatHorz_)
        return;
    repeatHorz_ = value;
    Changed();
}

void TiEffectBitmap::SetRepeatVert(bool value)
{
    if (value == repeatVert_)
        return;
    repeatVert_ = value;
    Changed();
}

void TiEffectBitmap::SetColor(TColor value)
{
    if (value == color_)
        return;
    color_ = value;
    Changed();
}

// --- Media ---

bool TiEffectBitmap::UsesColorPicture() const
{
    // Only these two styles draw the 24-bit picture; every other style uses the 8-bit one.
    return style_ == TiEffectBitmapStyle::ebs24BitsColor ||
           style_ == TiEffectBitmapStyle::ebs24BitsTransparent;
}

int32_t TiEffectBitmap::ImageWidth() const
{
    // The visible size of whichever picture exists, preferring the colour one; 0 when neither is
    // loaded.
    if (bitmap24_)
        return bitmap24_->VisibleWidth();
    return bitmap8_ ? bitmap8_->VisibleWidth() : 0;
}

int32_t TiEffectBitmap::ImageHeight() const
{
    if (bitmap24_)
        return bitmap24_->VisibleHeight();
    return bitmap8_ ? bitmap8_->VisibleHeight() : 0;
}

void TiEffectBitmap::FreePictures()
{
    bitmap24_.reset();
    bitmap8_.reset();
}

void TiEffectBitmap::Load(TiLoader* loader)
{
    // An empty FileName loads no picture, but the base Load still runs, so the layer counts as
    // loaded.
    if (Loaded())
        return;
    FreePictures();
    if (!FileName().empty()) {
        try {
            if (UsesColorPicture()) {
                bitmap24_ = std::make_unique<TiBitmap24>();
                LoadPicture(*bitmap24_, loader);
            } else {
                bitmap8_ = std::make_unique<TiBitmap8>();
                LoadPicture(*bitmap8_, loader);
            }
        } catch (...) {
            FreePictures();
            throw;
        }
    }
    TiEffectLayer::Load(loader);
}

TiBitmap24* TiEffectBitmap::ProgramPicture(int32_t width, int32_t height)
{
    // Null when unloaded or when an 8-bit style is set. A colour bitmap is created when none was
    // loaded (for instance with no file), and SetSize runs only when the size differs.
    if (!Loaded() || !UsesColorPicture())
        return nullptr;
    if (!bitmap24_)
        bitmap24_ = std::make_unique<TiBitmap24>();
    if (bitmap24_->Width() != width || bitmap24_->Height() != height)
        bitmap24_->SetSize(width, height);
    return bitmap24_.get();
}

void TiEffectBitmap::Unload()
{
    // The base unloads before the pictures are freed.
    if (!Loaded())
        return;
    TiEffectLayer::Unload();
    FreePictures();
}

// --- Painting ---

const TiBitmapAbstract* TiEffectBitmap::Picture() const
{
    // The pointer follows the style's kind, and an empty picture counts as none, so DrawPicture is
    // only reached with a picture of that kind.
    const TiBitmapAbstract* picture = UsesColorPicture()
                                          ? static_cast<const TiBitmapAbstract*>(bitmap24_.get())
                                          : bitmap8_.get();
    return picture && !picture->IsEmpty() ? picture : nullptr;
}

void TiEffectBitmap::DrawPicture(TiBitmap24& buffer, int32_t x, int32_t y) const
{
    // Cut and Gray draw the same way here. Color is the paint for watermark and monochrome and the
    // key for transparent.
    switch (style_) {
    case TiEffectBitmapStyle::ebs24BitsColor:
        bitmap24_->Draw(buffer, bitmap24_->VisibleRect(), x, y);
        break;
    case TiEffectBitmapStyle::ebs8BitsCut:
    case TiEffectBitmapStyle::ebs8BitsGray:
        bitmap8_->Draw(buffer, bitmap8_->VisibleRect(), x, y);
        break;
    case TiEffectBitmapStyle::ebs8BitsWatermark:
        buffer.DrawColorMask(*bitmap8_, color_, x, y, bitmap8_->VisibleRect());
        break;
    case TiEffectBitmapStyle::ebs24BitsTransparent:
        buffer.DrawTransparent(*bitmap24_, color_, x, y, bitmap24_->VisibleRect());
        break;
    case TiEffectBitmapStyle::ebs8BitsMonochrome:
        buffer.DrawColorScaled(*bitmap8_, color_, x, y, bitmap8_->VisibleRect());
        break;
    }
}

void TiEffectBitmap::Paint(TiBitmap24& buffer, const TRect& rect, int32_t tileOffsetY,
                           int32_t tileOffsetX)
{
    const TiBitmapAbstract* picture = Picture();
    if (!picture)
        return;
    const int64_t width = picture->VisibleWidth();
    const int64_t height = picture->VisibleHeight();

    // Sums are taken in 64 bits so that offsets, rectangle and alignment cannot overflow;
    // SaturateToInt32 clamps them again when drawing.
    int64_t x = int64_t(OffsetX()) - tileOffsetX;
    int64_t y = int64_t(OffsetY()) - tileOffsetY;
    // With CoordinateParent the offsets are used as given, without the rectangle's left and top.
    if (!CoordinateParent()) {
        x += rect.Left;
        y += rect.Top;
    }
    // Right alignment adds the spare width and centre adds half of it. For example, rect width 300
    // and picture 100 add 200 or 100.
    if (alignHorz_ == TiAlignHorz::ihRight)
        x += rect.Width - width;
    else if (alignHorz_ == TiAlignHorz::ihCenter)
        x += (rect.Width - width) / 2;
    if (alignVert_ == TiAlignVert::ivBottom)
        y += rect.Height - height;
    else if (alignVert_ == TiAlignVert::ivCenter)
        y += (rect.Height - height) / 2;

    const TRect clip = DrawableArea(buffer);
    // With x = 10, width 100 and clip left 0, x becomes -90, so the tile crossing the clip edge is
    // drawn too.
    if (repeatHorz_)
        x = FirstTile(x, width, clip.Left);
    if (repeatVert_)
        y = FirstTile(y, height, clip.Top);
    const int64_t clipRight = int64_t(clip.Left) + clip.Width;
    const int64_t clipBottom = int64_t(clip.Top) + clip.Height;
    // Tiles step by the picture size until they pass the clip's right and bottom. Without repeat
    // the loops break after one tile, and nothing is drawn when the anchor already lies beyond the
    // clip.
    for (int64_t row = y; row < clipBottom; row += height) {
        for (int64_t column = x; column < clipRight; column += width) {
            DrawPicture(buffer, SaturateToInt32(column), SaturateToInt32(row));
            if (!repeatHorz_)
                break;
        }
        if (!repeatVert_)
            break;
    }
}
