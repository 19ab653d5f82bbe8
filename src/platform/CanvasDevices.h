#pragma once
// What a canvas draws on. Private to the platform layer.
//
// A device hands out a QPainter for one drawing operation over an area (in
// canvas coordinates) and takes it back afterwards; the painter maps canvas
// coordinates to the device. Devices over memory the engine owns copy the
// area into a 32-bit image for the operation and write it back afterwards,
// so antialiased text blends with the real pixels and raster operations
// (inverting) work on every pixel format.

#include "platform/Canvases.h"
#include "platform/PixelRows.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QSize>

#include <memory>
#include <optional>

class QPaintDevice;

class TCanvasDevice {
public:
    virtual ~TCanvasDevice() = default;
    virtual QSize Size() const = 0;
    // The region drawing may reach, in canvas coordinates.
    virtual QRegion Clip() const = 0;
    // A painter for drawing over area (non-empty, inside the clip's bounds).
    virtual QPainter& Begin(const QRect& area) = 0;
    virtual void End() = 0;
    // The pixels of area as a 32-bit image; a null image when unreadable.
    virtual QImage Read(const QRect& area) const = 0;
    // The device's pixels, when they are memory that pictures can be
    // copied into straight: device point p is rows point p - origin.
    virtual bool PixelMemory(TPixelRows&, QPoint&) { return false; }
};

// Caller memory, drawn through a temporary image per operation.
class TMemoryDevice : public TCanvasDevice {
public:
    explicit TMemoryDevice(const TPixelRows& rows) : rows_(rows) {}
    QSize Size() const override { return QSize(rows_.Width, rows_.Height); }
    QRegion Clip() const override;
    QPainter& Begin(const QRect& area) override;
    void End() override;
    QImage Read(const QRect& area) const override;
    bool PixelMemory(TPixelRows& rows, QPoint& origin) override;

private:
    TPixelRows rows_;
    QImage scratch_;
    QPoint scratchAt_;
    std::optional<QPainter> painter_;
};

// A 32-bit image that stands for part of a larger surface: the image's
// top-left pixel is the surface point offset. Paint handlers draw into one of
// these for the area being repainted, which is then shown in the window.
class TImageDevice : public TCanvasDevice {
public:
    TImageDevice(QSize surface, const QRegion& clip);
    QSize Size() const override { return surface_; }
    QRegion Clip() const override { return clip_; }
    QPainter& Begin(const QRect& area) override;
    void End() override;
    QImage Read(const QRect& area) const override;
    bool PixelMemory(TPixelRows& rows, QPoint& origin) override;

    const QImage& Image() const { return image_; }
    QPoint Offset() const { return offset_; }

private:
    QSize surface_;
    QRegion clip_;
    QPoint offset_;
    QImage image_;
    std::optional<QPainter> painter_;
};

// Any paint device held open for the canvas's life (a printer page); it
// cannot be read back.
class TPaintDeviceDevice : public TCanvasDevice {
public:
    explicit TPaintDeviceDevice(QPaintDevice* device);
    QSize Size() const override { return size_; }
    QRegion Clip() const override { return QRegion(0, 0, size_.width(), size_.height()); }
    QPainter& Begin(const QRect& area) override;
    void End() override;
    QImage Read(const QRect&) const override { return {}; }
    QPainter& Painter() { return painter_; }

private:
    QSize size_;
    QPainter painter_;
};

// A canvas over a device, for the platform's own use.
class TDeviceCanvas : public TCanvas {
public:
    explicit TDeviceCanvas(std::unique_ptr<TCanvasDevice> device) : TCanvas(std::move(device)) {}
    using TCanvas::Device;
};
