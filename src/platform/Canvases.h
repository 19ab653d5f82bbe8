#pragma once
// Drawing targets: what a paint handler, a printer page or a piece of pixel
// memory offers to draw on. A canvas has a font, a brush (fills, and the
// background of opaque text) and a pen (lines and outlines), a clip region,
// and a viewport origin that moves every coordinate given to it.
//
// Texts are engine strings; the font's character set says how their bytes
// are read. Rectangles are (left, top, width, height).

#include "core/Objects.h"
#include "core/iColors.h"
#include "core/iPoints.h"
#include "core/iRects.h"
#include "platform/Fonts.h"
#include "platform/PixelRows.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum class TBrushStyle { bsSolid, bsClear };
HEARTH_ENUM_NAMES(TBrushStyle, "bsSolid", "bsClear");

enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };
HEARTH_ENUM_NAMES(TPenStyle, "psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear");

// pmCopy draws in the pen's colour; pmNot inverts what lies under the line.
enum class TPenMode { pmCopy, pmNot };
HEARTH_ENUM_NAMES(TPenMode, "pmCopy", "pmNot");

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
};

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = TPenStyle::psSolid;
    TPenMode Mode = TPenMode::pmCopy;
};

// Flags of DrawText.
constexpr uint32_t DT_LEFT = 0x0;
constexpr uint32_t DT_CENTER = 0x1;
constexpr uint32_t DT_RIGHT = 0x2;
constexpr uint32_t DT_VCENTER = 0x4;       // single line only
constexpr uint32_t DT_BOTTOM = 0x8;        // single line only
constexpr uint32_t DT_WORDBREAK = 0x10;    // break lines between words to fit the width
constexpr uint32_t DT_SINGLELINE = 0x20;   // line breaks in the text do not break
constexpr uint32_t DT_EXPANDTABS = 0x40;
constexpr uint32_t DT_NOCLIP = 0x100;      // do not clip to the rectangle
constexpr uint32_t DT_CALCRECT = 0x400;    // measure only: the rectangle gets the text's size
constexpr uint32_t DT_NOPREFIX = 0x800;    // "&" is an ordinary character
constexpr uint32_t DT_END_ELLIPSIS = 0x8000;

struct TSize {
    int32_t Width = 0;
    int32_t Height = 0;
    bool operator==(const TSize&) const = default;
};

class TCanvasDevice; // what the canvas draws on (private to the platform layer)

class TCanvas : public TObject {
public:
    ~TCanvas() override;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }
    TBrush& Brush() { return brush_; }
    TPen& Pen() { return pen_; }

    // The size of the whole surface.
    int Width() const;
    int Height() const;

    // --- Clipping and origin ---

    // Every coordinate given to the canvas (drawing and clipping alike) is
    // moved by the origin.
    TPoint Origin() const { return origin_; }
    void SetOrigin(const TPoint& origin) { origin_ = origin; }
    // The region drawing reaches.
    std::vector<TRect> ClipRects() const;
    // Its bounding rectangle.
    TRect ClipRect() const;
    // Limits drawing to r as well, until ResetClipRect; r stays where it is
    // on the surface when the origin moves later.
    void SetClipRect(const TRect& r);
    void ResetClipRect();
    // The clip set by SetClipRect, to put back later.
    struct TClipState {
        bool Set = false;
        TRect Rect;
    };
    TClipState SaveClip() const { return {clipped_, clip_}; }
    void RestoreClip(const TClipState& state)
    {
        clipped_ = state.Set;
        clip_ = state.Rect;
    }

    // --- Shapes ---

    void FillRect(const TRect& r);       // the brush's colour
    void FrameRect(const TRect& r);      // a one-pixel frame in the brush's colour
    void Rectangle(const TRect& r);      // pen outline, brush inside
    void Ellipse(const TRect& r);
    void MoveTo(int x, int y);
    // A line from the pen position to (x, y), its last pixel left out; the
    // pen position moves there.
    void LineTo(int x, int y);
    TPoint PenPos() const { return penPos_; }
    // A dotted rectangle that inverts what lies under it.
    void DrawFocusRect(const TRect& r);

    // --- Text ---

    // Text with its top-left corner at (x, y); opaque on the brush's colour
    // unless the brush is clear.
    void TextOut(int x, int y, const std::string& text);
    // TextOut clipped to r.
    void TextRect(const TRect& r, int x, int y, const std::string& text);
    TSize TextExtent(const std::string& text) const;
    int TextWidth(const std::string& text) const { return TextExtent(text).Width; }
    int TextHeight(const std::string& text) const { return TextExtent(text).Height; }
    // Formatted text in r (DT_* flags). With DT_CALCRECT nothing is drawn and
    // r's width and height become what the text needs. Returns the height of
    // the text.
    int DrawText(TRect& r, const std::string& text, uint32_t flags);

    // --- Pixels ---

    // Copies part of caller memory to (x, y).
    void Draw(int x, int y, const TPixelRows& source, const TRect& sourcePart);
    // Copies part of caller memory stretched into dest (nearest pixels).
    void StretchDraw(const TRect& dest, const TPixelRows& source, const TRect& sourcePart);
    // Copies the canvas pixels of r into caller memory at (x, y), clipped to
    // both. False when this canvas cannot be read back (a printer page).
    bool CopyTo(const TRect& r, const TPixelRows& dest, int x, int y) const;
    // The colour of one pixel (clBlack outside or when unreadable).
    TColor Pixel(int x, int y) const;

protected:
    explicit TCanvas(std::unique_ptr<TCanvasDevice> device);
    TCanvasDevice& Device() const { return *device_; }

private:
    std::unique_ptr<TCanvasDevice> device_;
    TFont font_;
    TBrush brush_;
    TPen pen_;
    TPoint origin_{0, 0};
    TPoint penPos_{0, 0};
    bool clipped_ = false;
    TRect clip_;

    friend class TCanvasPainter;
};

// A canvas on pixel memory the caller owns (the engine's pixel buffers): what
// is drawn is written straight into that memory. The memory must outlive the
// canvas. Text is blended over the pixels (a transparent background) when
// the brush is clear.
class TMemoryCanvas : public TCanvas {
public:
    explicit TMemoryCanvas(const TPixelRows& rows);
};
