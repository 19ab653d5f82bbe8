/*
 * Implements the three canvas devices. The memory device copies the requested area of the caller's
 * rows into a scratch 32-bit image, lets the painter draw there through a translation that maps
 * canvas points onto it, and writes the scratch back in End. The image device paints into a white
 * image covering only the clip's bounding rectangle. The paint-device device keeps one painter
 * open and brackets each operation with save and restore.
 */
#include "platform/CanvasDevices.h"

#include "platform/QtBridge.h"

// --- TMemoryDevice ---

QRegion TMemoryDevice::Clip() const
{
    return QRegion(0, 0, rows_.Width, rows_.Height);
}

QPainter& TMemoryDevice::Begin(const QRect& area)
{
    scratch_ = ReadPixelRows(rows_, area);
    scratchAt_ = area.topLeft();
    painter_.emplace(&scratch_);
    painter_->translate(-area.topLeft());
    return *painter_;
}

void TMemoryDevice::End()
{
    // The painter is destroyed before the write-back, so every pending paint on the scratch image
    // has finished when its pixels are copied out.
    painter_.reset();
    WritePixelRows(scratch_, rows_, scratchAt_.x(), scratchAt_.y());
    scratch_ = QImage();
}

QImage TMemoryDevice::Read(const QRect& area) const
{
    const QRect part = area & QRect(0, 0, rows_.Width, rows_.Height);
    if (part.isEmpty() || rows_.Empty())
        return {};
    return ReadPixelRows(rows_, part);
}

bool TMemoryDevice::PixelMemory(TPixelRows& rows, QPoint& origin)
{
    rows = rows_;
    origin = QPoint(0, 0);
    return true;
}

// --- TImageDevice ---

TImageDevice::TImageDevice(QSize surface, const QRegion& clip)
    : surface_(surface), clip_(clip & QRect(QPoint(0, 0), surface))
{
    const QRect bounds = clip_.boundingRect();
    offset_ = bounds.topLeft();
    // The clip's bounding size is raised to at least 1x1, so an empty clip still gives a non-null
    // image.
    image_ = QImage(bounds.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image_.fill(Qt::white);
}

QPainter& TImageDevice::Begin(const QRect&)
{
    painter_.emplace(&image_);
    painter_->translate(-offset_);
    return *painter_;
}

void TImageDevice::End()
{
    painter_.reset();
}

QImage TImageDevice::Read(const QRect& area) const
{
    return image_.copy(area.translated(-offset_));
}

bool TImageDevice::PixelMemory(TPixelRows& rows, QPoint& origin)
{
    rows = TPixelRows::TopDown(image_.bits(), image_.bytesPerLine(), image_.width(), image_.height(),
                               TPixelFormat::pf32bit);
    // Surface point p is image pixel p - offset_, which is the device-to-rows mapping PixelMemory
    // promises.
    origin = offset_;
    return true;
}

// --- TPaintDeviceDevice ---

TPaintDeviceDevice::TPaintDeviceDevice(QPaintDevice* device)
    : size_(device->width(), device->height()), painter_(device)
{
}

QPainter& TPaintDeviceDevice::Begin(const QRect&)
{
    // Save and restore keep the clip and translation one operation sets from carrying into the
    // next, since this painter lives as long as the device.
    painter_.save();
    return painter_;
}

void TPaintDeviceDevice::End()
{
    painter_.restore();
}
