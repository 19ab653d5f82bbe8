#pragma once
// TiEffectRuler: measures distances on a picture (floor plans). While the
// left button is held, a line runs from where it was pressed to the mouse,
// with a small cross at the start, and a label beside the mouse reads the
// distance: the line's length in pixels times Scale, with one decimal
// (truncated) and a comma, put into Text for every "#" ("# m" reads
// "3,4 m").

#include "pages/iControls.h"
#include "platform/Fonts.h"

#include <string>

class TiEffectRuler : public TiControl {
    HEARTH_CLASS(TiEffectRuler, TiControl)
    // Label background clWindow, Scale 1, Text "# m".
    explicit TiEffectRuler(TComponent* owner);
    ~TiEffectRuler() override;

    // The label's font; Color (inherited) is its background.
    TFont* Font() { return &font_; }
    // Units per pixel.
    double Scale() const { return scale_; }
    void SetScale(double value);
    // A frame of BorderColor around the label.
    bool Border() const { return border_; }
    void SetBorder(bool value);
    TColor BorderColor() const { return borderColor_; }
    void SetBorderColor(TColor value);
    // The label; every "#" is replaced by the distance.
    const std::string& Text() const { return text_; }
    void SetText(const std::string& value);

    // Between the press and the release of the left button.
    bool Measuring() const { return measuring_; }
    // Where the measure starts and ends (control coordinates).
    TPoint StartPoint() const { return start_; }
    TPoint EndPoint() const { return end_; }
    // The measured distance, in units.
    double Distance() const;
    // Text with the distance written in.
    std::string Label(double distance) const;
    // Where the label's box lies (buffer coordinates): beside the end point,
    // moved inside the ruler.
    TRect LabelBox(double distance) const;

    // --- TiControl ---

    // Only while measuring.
    void Paint(TiBitmap24& buffer) override;

protected:
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    TFont font_;
    bool border_ = false;
    TColor borderColor_ = clBlack;
    double scale_ = 1.0;
    bool measuring_ = false;
    TPoint start_{0, 0};
    TPoint end_{0, 0};
    std::string text_ = "# m";
};
