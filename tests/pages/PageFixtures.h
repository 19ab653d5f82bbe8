#pragma once
// Helpers of the page-engine tests: a form that hosts engine timers, a
// windowless control that paints one colour and logs what happens to it,
// pixels read back from a back buffer or from what a window shows, and the
// paint regions a window receives.

#include "core/Exceptions.h"
#include "core/Files.h"
#include "imaging/iBitmapsOld.h"
#include "imaging/iBitmapsOldDecoders.h"
#include "pages/iContainers.h"
#include "pages/iControls.h"
#include "pages/iPages.h"
#include "platform/Widgets.h"
#include "support/InputEvents.h"
#include "support/OffscreenApplication.h"
#include "support/TempFolder.h"
#include "support/TimerHostForm.h"

#include <QEvent>
#include <QObject>
#include <QPaintEvent>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pages_test {

using TLog = std::vector<std::string>;

constexpr TColor clSand = 0x80C0E0;
constexpr TColor clBrick = 0x2040A0;
constexpr TColor clSlate = 0x706050;
constexpr TColor clLeaf = 0x30A040;

// A windowless control that fills its bounds with one colour and notes its
// media, page notifications and paints in a log.
class TSwatch : public TiControl {
public:
    TSwatch(TComponent* owner, TWinControl* parent, const std::string& name, TRect bounds, TColor color,
            TLog* log = nullptr)
        : TiControl(owner), Fill(color), log_(log)
    {
        SetName(name);
        SetBoundsRect(bounds);
        SetParent(parent);
    }
    void Paint(TiBitmap24& buffer) override
    {
        ++Paints;
        buffer.FillRect(BoundsRect(), Fill);
    }
    void Load(TiLoader* loader) override
    {
        TiControl::Load(loader);
        Note("Load");
    }
    void Unload() override
    {
        TiControl::Unload();
        Note("Unload");
    }
    void BeforeShow() override
    {
        TiControl::BeforeShow();
        Note("BeforeShow");
    }
    void AfterShow() override { Note("AfterShow"); }
    void BeforeHide() override { Note("BeforeHide"); }
    void AfterHide() override
    {
        TiControl::AfterHide();
        Note("AfterHide");
    }
    void MouseWheel(const TWheelMessage& message) override { Note("wheel " + std::to_string(message.Delta)); }
    void ShowContextText(const std::string& text) override { ContextText = text; }

    TColor Fill;
    int Paints = 0;
    std::string ContextText;

private:
    void Note(const std::string& what)
    {
        if (log_)
            log_->push_back(Name() + " " + what);
    }
    TLog* log_;
};

// Solid pictures for backgrounds: a ".tpx" file is "TPX", the width and the
// height (one byte each), then blue, green and red. The decoder is registered
// while the object lives; the files lie in a temporary folder that the
// loader reads.
class TSolidPictures {
public:
    TSolidPictures()
    {
        RegisterPageDecoder("tpx", [](TStream& stream, TiDecodedImage& image) {
            const std::string bytes = stream.ReadRest();
            if (bytes.size() != 8 || bytes.compare(0, 3, "TPX") != 0)
                throw Exception("tpx - damaged picture");
            image.Width = uint8_t(bytes[3]);
            image.Height = uint8_t(bytes[4]);
            image.BitsPerPixel = 24;
            const size_t stride = (size_t(image.Width) * 3 + 3) / 4 * 4;
            image.Bits.assign(stride * size_t(image.Height), 0);
            for (int y = 0; y < image.Height; ++y)
                for (int x = 0; x < image.Width; ++x)
                    for (int c = 0; c < 3; ++c)
                        image.Bits[size_t(y) * stride + size_t(x) * 3 + size_t(c)] = uint8_t(bytes[5 + size_t(c)]);
        });
        Loader.SetBaseDir(TitlePath(folder_.Path().string()));
    }
    ~TSolidPictures() { UnregisterPageDecoder("tpx"); }
    TSolidPictures(const TSolidPictures&) = delete;
    TSolidPictures& operator=(const TSolidPictures&) = delete;

    // A picture of width x height in one colour.
    void Add(const std::string& name, int width, int height, TColor color)
    {
        const std::string bytes{'T', 'P', 'X', char(width), char(height), char((color >> 16) & 255),
                                char((color >> 8) & 255), char(color & 255)};
        folder_.Write(name, bytes);
    }

    TiLoader Loader;

private:
    TempFolder folder_;
};

// A colour as stored in a buffer or shown by a window, as a platform colour.
inline TColor BufferColor(const TiBitmap24& buffer, int x, int y)
{
    TiPixel24 pixel;
    buffer.PixelAt(x, y, pixel);
    return TColor(pixel.Red | pixel.Green << 8 | pixel.Blue << 16);
}

inline TColor ImageColor(const QImage& image, int x, int y)
{
    const QRgb rgb = image.pixel(x, y);
    return TColor(qRed(rgb) | qGreen(rgb) << 8 | qBlue(rgb) << 16);
}

// The regions a window paints, as their bounding rectangles.
class TPaintRecorder : public QObject {
public:
    explicit TPaintRecorder(TWinControl* control) : widget_(WidgetOf(control))
    {
        widget_->installEventFilter(this);
    }
    ~TPaintRecorder() override { widget_->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const QRect r = static_cast<QPaintEvent*>(event)->region().boundingRect();
            Painted.push_back(MakeRect(r.x(), r.y(), r.width(), r.height()));
        }
        return false;
    }
    std::vector<TRect> Painted;

private:
    QWidget* widget_;
};

// A shown form of 300 x 200 that hosts engine timers.
class TPageForm : public TTimerHostForm {
public:
    TPageForm()
    {
        SetBorderStyle(TBorderStyle::bsNone);
        SetBounds(40, 40, 300, 200);
        SetColor(clWhite);
        Show();
        RunFor(10); // the window is on the screen from now on
    }
};

} // namespace pages_test
