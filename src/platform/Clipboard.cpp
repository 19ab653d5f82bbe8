/*
 * Moves pictures between caller pixel rows, the toolkit clipboard and the primary screen. Copy
 * clips the asked part to the source before reading it, while paste and capture write 32-bit RGB
 * images at the destination's origin. GrabScreen maps an engine rectangle to toolkit screen
 * coordinates and shrinks a scaled grab back to engine size; CaptureScreen and ScreenPixel both go
 * through it.
 */
#include "platform/Clipboard.h"

#include "platform/PixelScales.h"
#include "platform/QtBridge.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace {

// r is on the engine's screen: over a scaled window one engine pixel is a
// block of the toolkit's, of which one is taken.
QImage GrabScreen(const TRect& r)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || RectEmpty(r))
        return {};
    int scale = 1;
    const QRect area = ToolkitScreenRect(r, scale);
    QImage image = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    // Nearest-pixel scaling keeps one toolkit pixel from each block: a 20 × 20 grab for a 10 × 10
    // r comes back 10 × 10.
    if (scale > 1)
        image = image.scaled(r.Width, r.Height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

void CopyImageToClipboard(const TPixelRows& source, const TRect& part)
{
    // The part is clipped to the source first: (-5, -5, 20, 20) on a 10 × 10 source becomes (0, 0,
    // 10, 10).
    const QRect taken = ToQRect(part) & QRect(0, 0, source.Width, source.Height);
    if (taken.isEmpty() || source.Empty())
        return;
    QGuiApplication::clipboard()->setImage(ReadPixelRows(source, taken));
}

bool PasteImageFromClipboard(const TPixelRows& dest, int& width, int& height)
{
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull())
        return false;
    // The reported size is the whole clipboard picture, even when dest is smaller and the write is
    // clipped.
    width = image.width();
    height = image.height();
    WritePixelRows(image.convertToFormat(QImage::Format_RGB32), dest, 0, 0);
    return true;
}

bool CaptureScreen(const TRect& r, const TPixelRows& dest)
{
    const QImage image = GrabScreen(r);
    if (image.isNull())
        return false;
    WritePixelRows(image, dest, 0, 0);
    return true;
}

TColor ScreenPixel(int x, int y)
{
    const QImage image = GrabScreen(MakeRect(x, y, 1, 1));
    // A one-pixel grab, read at (0, 0); a grab with no pixels gives clBlack.
    return image.isNull() || image.width() < 1 ? clBlack : FromQColor(image.pixelColor(0, 0));
}
