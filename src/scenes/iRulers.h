#pragma once
// The ruler item: the distance dragged with the left button, drawn as a line
// between two small squares with its length (times MeasureScale, one
// decimal, in metres) in a box at its middle. Shift keeps the larger of the
// two directions only.

#include "platform/Fonts.h"
#include "scenes/iItems.h"

class TiRuler : public TiItem {
    HEARTH_CLASS(TiRuler, TiItem)
    explicit TiRuler(TComponent* owner);

    // Metres per unit of the item.
    double MeasureScale() const { return measureScale_; }
    void SetMeasureScale(double scale) { measureScale_ = scale; }
    TColor ColorLine() const { return colorLine_; }
    void SetColorLine(TColor color) { colorLine_ = color; }
    TColor ColorFill() const { return colorFill_; }
    void SetColorFill(TColor color) { colorFill_ = color; }
    TFont* Font() { return &font_; }

    bool Measuring() const { return measuring_; }
    TiPointReal Start() const { return start_; }
    TiPointReal Delta() const { return delta_; }
    // What the box says: "12.5m".
    std::string MeasureText() const;

    void DoMouse(const TiMouseEvent& event) override;
    void DoFrameRender() override;

private:
    double measureScale_ = 1;
    TColor colorLine_ = clRed;
    TColor colorFill_ = clRed;
    TFont font_;
    bool measuring_ = false;
    TiPointReal start_;
    TiPointReal delta_;
};
