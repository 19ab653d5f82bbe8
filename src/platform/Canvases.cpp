/*
 * Implements TCanvas by turning each drawing call into a TCanvasPainter over the area it affects.
 * The painter intersects the device clip with the SetClipRect rectangle, which is stored in
 * surface coordinates. It moves the area by the origin, asks the device to Begin over the part
 * that can be reached, and calls End when it goes out of scope. Picture copies first try copying
 * straight into the device's pixel memory, else draw a 32-bit image with source composition. Reads
 * go through the device's Read, which can return a null image.
 */
#include "platform/Canvases.h"

#include "platform/CanvasDevices.h"
#include "platform/PixelCopies.h"
#include "platform/QtBridge.h"
#include "platform/TextLayouts.h"

#include <QFontMetrics>

#include <algorithm>
#include <cstdlib>
#include <utility>

// One drawing operation: a painter over the affected area, clipped to the
// canvas's clip region, its coordinates moved by the canvas's origin. Does
// nothing when the area lies outside the clip.
class TCanvasPainter {
public:
    // Reach is the area, moved by the origin, cut to the clip's bounds. For example, origin (10,5)
    // and area (0,0,20,10) give moved (10,5,20,10); with clip bounds (0,0,15,100) the reach is
    // (10,5,5,10).
    TCanvasPainter(const TCanvas& canvas, const QRect& area) : device_(canvas.Device())
    {
        QRegion clip = device_.Clip();
        if (canvas.clipped_)
            clip &= ToQRect(canvas.clip_);
        const QRect moved = area.translated(canvas.origin_.X, canvas.origin_.Y);
        const QRect reach = moved & clip.boundingRect();
        // An empty reach leaves painter_ null, so callers see false and Begin, which needs a
        // non-empty area, is never called.
        if (reach.isEmpty())
            return;
        painter_ = &device_.Begin(reach);
        // The clip is set before the origin translation, so it is read in surface coordinates;
        // after the translation, drawing calls take the caller's coordinates.
        painter_->setClipRegion(clip & reach);
        painter_->translate(canvas.origin_.X, canvas.origin_.Y);
    }
    ~TCanvasPainter()
    {
        // End is called only when Begin was, matching the early return in the constructor.
        if (painter_)
            device_.End();
    }
    TCanvasPainter(const TCanvasPainter&) = delete;
    TCanvasPainter& operator=(const TCanvasPainter&) = delete;

    explicit operator bool() const { return painter_ != nullptr; }

    // Draw's way over memory, without a painter: the picture's rows copied
    // into the device's pixels clip rectangle by clip rectangle, each pixel
    // converted once. False when the device or the formats do not allow it.
    static bool CopyStraight(const TCanvas& canvas, const TPixelRows& source, const QRect& taken, QPoint at)
    {
        TPixelRows dest;
        QPoint memoryOrigin;
        if (!canvas.Device().PixelMemory(dest, memoryOrigin) || !CanCopyPixelsStraight(source, dest))
            return false;
        QRegion clip = canvas.Device().Clip();
        if (canvas.clipped_)
            clip &= ToQRect(canvas.clip_);
        // Each clip rectangle r reads from the source shifted by r's distance from moved's corner.
        // With taken at x 4, moved at x 0 and r at x 3, the copy starts at source x 7 and at
        // device x 3 minus the memory origin.
        const QRect moved = QRect(at, taken.size()).translated(canvas.origin_.X, canvas.origin_.Y);
        for (const QRect& r : clip & moved) {
            CopyPixels(source, taken.x() + r.x() - moved.x(), taken.y() + r.y() - moved.y(), dest,
                       r.x() - memoryOrigin.x(), r.y() - memoryOrigin.y(), r.width(), r.height());
        }
        return true;
    }
    QPainter* operator->() const { return painter_; }
    QPainter& operator*() const { return *painter_; }

private:
    TCanvasDevice& device_;
    QPainter* painter_ = nullptr;
};

namespace {

// The points of a line from a to b without b itself (Bresenham).
QPolygon LinePoints(QPoint a, QPoint b)
{
    QPolygon points;
    // Bresenham with a combined error term: dx is positive, dy is negative, and each step moves
    // along x, along y, or both. For a=(0,0) and b=(3,1) the error starts at 2 and the points are
    // (0,0), (1,0), (2,1).
    const int dx = std::abs(b.x() - a.x());
    const int dy = -std::abs(b.y() - a.y());
    const int sx = a.x() < b.x() ? 1 : -1;
    const int sy = a.y() < b.y() ? 1 : -1;
    int error = dx + dy;
    QPoint p = a;
    // The loop stops on reaching b, so b is never added, and a equal to b gives no points.
    while (p != b) {
        points << p;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            p.rx() += sx;
        }
        if (twice <= dx) {
            error += dx;
            p.ry() += sy;
        }
    }
    return points;
}

Qt::PenStyle ToQPenStyle(TPenStyle style)
{
    switch (style) {
    case TPenStyle::psDash:
        return Qt::DashLine;
    case TPenStyle::psDot:
        return Qt::DotLine;
    case TPenStyle::psDashDot:
        return Qt::DashDotLine;
    case TPenStyle::psDashDotDot:
        return Qt::DashDotDotLine;
    case TPenStyle::psClear:
        return Qt::NoPen;
    case TPenStyle::psSolid:
        break;
    }
    return Qt::SolidLine;
}

QPen ToQPen(const TPen& pen)
{
    QPen result(ToQColor(pen.Color));
    // Widths below 1 still draw a one-pixel line.
    result.setWidth(std::max(1, pen.Width));
    result.setStyle(ToQPenStyle(pen.Style));
    result.setCapStyle(Qt::SquareCap);
    result.setJoinStyle(Qt::MiterJoin);
    return result;
}

QImage SourceImage(const TPixelRows& source, const TRect& part, QRect& taken)
{
    // taken is the part of the request that lies inside the source; a null image means there is
    // nothing to draw.
    taken = ToQRect(part) & QRect(0, 0, source.Width, source.Height);
    if (taken.isEmpty() || source.Empty())
        return {};
    return ReadPixelRows(source, taken);
}

} // namespace

TCanvas::TCanvas(std::unique_ptr<TCanvasDevice> device) : device_(std::move(device)) {}

TCanvas::~TCanvas() = default;

int TCanvas::Width() const
{
    return device_->Size().width();
}

int TCanvas::Height() const
{
    return device_->Size().height();
}

std::vector<TRect> TCanvas::ClipRects() const
{
    QRegion clip = device_->Clip();
    if (clipped_)
        clip &= ToQRect(clip_);
    std::vector<TRect> rects;
    for (const QRect& r : clip)
        rects.push_back(RectOffset(FromQRect(r), -origin_.X, -origin_.Y));
    return rects;
}

TRect TCanvas::ClipRect() const
{
    QRegion clip = device_->Clip();
    if (clipped_)
        clip &= ToQRect(clip_);
    return RectOffset(FromQRect(clip.boundingRect()), -origin_.X, -origin_.Y);
}

void TCanvas::SetClipRect(const TRect& r)
{
    clipped_ = true;
    // The origin is applied now. With origin (10,0), SetClipRect(0,0,5,5) stores (10,0,5,5), which
    // stays put if the origin changes later.
    clip_ = RectOffset(r, origin_.X, origin_.Y);
}

void TCanvas::ResetClipRect()
{
    clipped_ = false;
}

// --- Shapes ---

void TCanvas::FillRect(const TRect& r)
{
    // A clear brush fills nothing, so no painter is opened.
    if (brush_.Style == TBrushStyle::bsClear)
        return;
    TCanvasPainter painter(*this, ToQRect(r));
    if (painter)
        painter->fillRect(ToQRect(r), ToQColor(brush_.Color));
}

void TCanvas::FrameRect(const TRect& r)
{
    if (brush_.Style == TBrushStyle::bsClear || RectEmpty(r))
        return;
    TCanvasPainter painter(*this, ToQRect(r));
    if (!painter)
        return;
    const QColor color = ToQColor(brush_.Color);
    const QRect q = ToQRect(r);
    // The four one-pixel strips lie on r's outermost rows and columns, because QRect's bottom and
    // right are the last pixels inside it.
    painter->fillRect(QRect(q.left(), q.top(), q.width(), 1), color);
    painter->fillRect(QRect(q.left(), q.bottom(), q.width(), 1), color);
    painter->fillRect(QRect(q.left(), q.top(), 1, q.height()), color);
    painter->fillRect(QRect(q.right(), q.top(), 1, q.height()), color);
}

void TCanvas::Rectangle(const TRect& r)
{
    if (RectEmpty(r))
        return;
    TCanvasPainter painter(*this, ToQRect(r));
    if (!painter)
        return;
    if (brush_.Style == TBrushStyle::bsSolid)
        painter->fillRect(ToQRect(r), ToQColor(brush_.Color));
    if (pen_.Style != TPenStyle::psClear) {
        painter->setPen(ToQPen(pen_));
        painter->setBrush(Qt::NoBrush);
        // A stroked QRect covers its size plus the pen width, so shrinking by one keeps a
        // one-pixel outline inside r.
        painter->drawRect(ToQRect(r).adjusted(0, 0, -1, -1));
    }
}

void TCanvas::Ellipse(const TRect& r)
{
    if (RectEmpty(r))
        return;
    TCanvasPainter painter(*this, ToQRect(r));
    if (!painter)
        return;
    // Antialiasing is turned off so the edge pixels are drawn in solid colour, not blended.
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(pen_.Style == TPenStyle::psClear ? QPen(Qt::NoPen) : ToQPen(pen_));
    painter->setBrush(brush_.Style == TBrushStyle::bsSolid ? QBrush(ToQColor(brush_.Color)) : QBrush());
    painter->drawEllipse(ToQRect(r).adjusted(0, 0, -1, -1));
}

void TCanvas::MoveTo(int x, int y)
{
    penPos_ = MakePoint(x, y);
}

void TCanvas::LineTo(int x, int y)
{
    const QPoint from(penPos_.X, penPos_.Y);
    const QPoint to(x, y);
    penPos_ = MakePoint(x, y);
    // The pen position has already moved, even when nothing is drawn.
    if (pen_.Style == TPenStyle::psClear || from == to)
        return;
    const QPolygon points = LinePoints(from, to);
    // The reach is widened by the pen width, so a wide pen's stroke is not cut off at the points'
    // bounds.
    const int margin = std::max(1, pen_.Width);
    TCanvasPainter painter(*this, points.boundingRect().adjusted(-margin, -margin, margin, margin));
    if (!painter)
        return;
    // pmNot inverts each Bresenham point, whatever the pen's colour, width and style, and leaves
    // out the last pixel.
    if (pen_.Mode == TPenMode::pmNot) {
        painter->setCompositionMode(QPainter::RasterOp_NotDestination);
        painter->setPen(QPen(Qt::black, 1));
        painter->drawPoints(points);
    } else if (pen_.Width <= 1 && pen_.Style == TPenStyle::psSolid) {
        painter->setPen(QPen(ToQColor(pen_.Color), 1));
        painter->drawPoints(points);
    } else {
        painter->setPen(ToQPen(pen_));
        painter->drawLine(from, to);
    }
}

void TCanvas::DrawFocusRect(const TRect& r)
{
    if (RectEmpty(r))
        return;
    const QRect q = ToQRect(r);
    QPolygon points;
    // Every second pixel is taken along the top and bottom rows. The side columns start two below
    // the top and stop before the bottom, leaving the corner rows to this first loop.
    for (int x = q.left(); x <= q.right(); x += 2)
        points << QPoint(x, q.top()) << QPoint(x, q.bottom());
    for (int y = q.top() + 2; y < q.bottom(); y += 2)
        points << QPoint(q.left(), y) << QPoint(q.right(), y);
    TCanvasPainter painter(*this, q);
    if (!painter)
        return;
    painter->setCompositionMode(QPainter::RasterOp_NotDestination);
    painter->setPen(QPen(Qt::black, 1));
    painter->drawPoints(points);
}

// --- Text ---

TSize TCanvas::TextExtent(const std::string& text) const
{
    const QFontMetrics metrics(ToQFont(font_));
    // The width is the horizontal advance of the converted text; the height is the font's line
    // height, whatever the text.
    return {static_cast<int32_t>(metrics.horizontalAdvance(FontText(text, font_))),
            static_cast<int32_t>(metrics.height())};
}

void TCanvas::TextOut(int x, int y, const std::string& text)
{
    const TSize extent = TextExtent(text);
    // TextOut is TextRect over the text's own extent; afterwards the pen position sits at the
    // text's right end on the same top line.
    TextRect(MakeRect(x, y, extent.Width, extent.Height), x, y, text);
    penPos_ = MakePoint(x + extent.Width, y);
}

void TCanvas::TextRect(const TRect& r, int x, int y, const std::string& text)
{
    const QFont font = ToQFont(font_);
    const QFontMetrics metrics(font);
    // Italic and overhanging glyphs may reach a little past the advance.
    const QRect area = ToQRect(r).adjusted(0, 0, metrics.height() / 2, 0);
    TCanvasPainter painter(*this, area);
    if (!painter)
        return;
    // IntersectClip adds r to the canvas clip the painter already has, not in place of it.
    painter->setClipRect(ToQRect(r), Qt::IntersectClip);
    if (brush_.Style == TBrushStyle::bsSolid)
        painter->fillRect(ToQRect(r), ToQColor(brush_.Color));
    painter->setFont(font);
    painter->setPen(ToQColor(font_.Color()));
    // The baseline is placed at y plus the ascent, so y is the top of the text.
    painter->drawText(QPointF(x, y + metrics.ascent()), FontText(text, font_));
}

int TCanvas::DrawText(TRect& r, const std::string& text, uint32_t flags)
{
    const QFont font = ToQFont(font_);
    const TTextLayout layout(FontText(text, font_), font, flags, r.Width);
    // In measure-only mode no painter is opened; r's width comes from the layout measured against
    // the given width.
    if (flags & DT_CALCRECT) {
        r.Width = layout.MeasuredWidth(r.Width);
        r.Height = layout.Height();
        return layout.Height();
    }
    QRect area = ToQRect(r);
    if (flags & DT_NOCLIP)
        area = area.united(QRect(r.Left - layout.NaturalWidth(), r.Top - layout.Height(),
                                 r.Width + 2 * layout.NaturalWidth(), r.Height + 2 * layout.Height()));
    TCanvasPainter painter(*this, area);
    if (!painter)
        return layout.Height();
    if (brush_.Style == TBrushStyle::bsSolid)
        painter->fillRect(ToQRect(r), ToQColor(brush_.Color));
    layout.Draw(*painter, ToQRect(r), ToQColor(font_.Color()));
    return layout.Height();
}

// --- Pixels ---

void TCanvas::Draw(int x, int y, const TPixelRows& source, const TRect& sourcePart)
{
    const QRect taken = ToQRect(sourcePart) & QRect(0, 0, source.Width, source.Height);
    if (taken.isEmpty() || source.Empty())
        return;
    // If sourcePart starts outside the source, the destination moves by the amount cut. A part
    // whose left is -3, clipped to 0, draws at x + 3.
    const QPoint at(x + taken.x() - sourcePart.Left, y + taken.y() - sourcePart.Top);
    // The straight copy handles the whole draw when the device has pixel memory and the formats
    // match.
    if (TCanvasPainter::CopyStraight(*this, source, taken, at))
        return;
    const QImage image = ReadPixelRows(source, taken);
    TCanvasPainter painter(*this, QRect(at, taken.size()));
    if (!painter)
        return;
    // Source composition makes the picture's pixels replace the canvas pixels instead of blending
    // with them.
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->drawImage(at, image);
}

void TCanvas::StretchDraw(const TRect& dest, const TPixelRows& source, const TRect& sourcePart)
{
    if (RectEmpty(dest))
        return;
    QRect taken;
    const QImage image = SourceImage(source, sourcePart, taken);
    // Nothing is drawn unless all of sourcePart lies inside the source, since taken must keep its
    // full size.
    if (image.isNull() || taken.size() != ToQRect(sourcePart).size())
        return;
    TCanvasPainter painter(*this, ToQRect(dest));
    if (!painter)
        return;
    // Smooth transformation is turned off, so stretching picks the nearest pixels.
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->drawImage(ToQRect(dest), image);
}

bool TCanvas::CopyTo(const TRect& r, const TPixelRows& dest, int x, int y) const
{
    const QRect wanted = ToQRect(r).translated(origin_.X, origin_.Y);
    const QRect part = wanted & QRect(QPoint(0, 0), device_->Size());
    // With nothing to copy, the result still tells whether the device can be read, by probing one
    // pixel.
    if (part.isEmpty() || dest.Empty())
        return !device_->Read(QRect(0, 0, 1, 1)).isNull();
    const QImage image = device_->Read(part);
    if (image.isNull())
        return false;
    // The destination point moves by how much the wanted rectangle was cut at its left and top.
    WritePixelRows(image, dest, x + part.x() - wanted.x(), y + part.y() - wanted.y());
    return true;
}

TColor TCanvas::Pixel(int x, int y) const
{
    const QPoint at(x + origin_.X, y + origin_.Y);
    // Points outside the surface, after the origin is applied, give clBlack without reading the
    // device.
    if (!QRect(QPoint(0, 0), device_->Size()).contains(at))
        return clBlack;
    const QImage image = device_->Read(QRect(at, QSize(1, 1)));
    return image.isNull() ? clBlack : FromQColor(image.pixelColor(0, 0));
}

TMemoryCanvas::TMemoryCanvas(const TPixelRows& rows) : TCanvas(std::make_unique<TMemoryDevice>(rows)) {}
