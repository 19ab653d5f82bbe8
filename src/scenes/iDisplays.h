#pragma once
// TiDisplay: the window that shows a director's frames. It presents the
// frame buffer in the way the director's renderer says (painting the dirty
// rectangle of the frame buffer, or copying it into the back surface and
// flipping), measures the frame rate, chooses the cursor through the
// director and hands mouse and key messages to it. It is the display the
// scene graphics bind to: it lists them and tells them when it goes away and
// when its surfaces were restored.

#include "imaging/iGraphics.h"
#include "platform/DXDraws.h"
#include "platform/FormClients.h"

#include <cstdint>
#include <memory>
#include <vector>

class TiDirector;

class TiDisplay : public TCustomDXDraw, public TiGraphicDisplay, public TFormSceneDisplay {
    HEARTH_CLASS(TiDisplay, TCustomDXDraw)
    explicit TiDisplay(TComponent* owner);
    ~TiDisplay() override;

    TiDirector* Director() const;
    // Links both ways (the director's Display setter).
    void SetDirector(TiDirector* director);
    bool Initialised() const { return initialised_; }
    void InitialisedSet(bool initialised);
    double FrameRate() const { return frameRate_; }
    bool ShowFrameRate() const { return showFrameRate_; }
    void SetShowFrameRate(bool value) { showFrameRate_ = value; }
    int FrameCount() const { return frameCount_; }

    // Shows the rendered frame and measures the frame rate.
    void FramePresent();

    // The platform side of the director link (no notifications).
    void DirectorLink(TiDirector* director) { director_ = director; }

    // --- TiGraphicDisplay ---
    TiGraphicSurface* BackSurface() override;
    void GraphicRegister(TiGraphic* graphic) override;
    void GraphicUnregister(TiGraphic* graphic) override;

    // --- TFormSceneDisplay ---
    void DisplayMouseWheel(const TWheelMessage& message, const TPoint& position) override;

    void PaintHandler(TCanvas& canvas) override;
    // Sets the cursor the director chooses for the mouse position.
    void CursorUpdate();
    // The pointer left the display: the director's items are told first.
    void MouseLeave() override;

protected:
    void DoRestoreSurface() override;
    void MousePreview(const TMouseMessage& message) override;
    // Key messages go to the director before the standard handling.
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void KeyUp(uint16_t& key, TShiftState shift) override;
    void KeyPress(char& key) override;

private:
    void NotifyGraphics(TiGraphicNotice notice);

    TComponentRef<TiDirector> director_;
    bool initialised_ = false;
    int frameCount_ = 0;
    uint32_t lastTick_ = 0;
    double frameRate_ = 0;
    std::unique_ptr<TiGraphic> backGraphic_;
    std::unique_ptr<TiGraphicSurface> backSurface_;
    bool showFrameRate_ = true;
    std::vector<TiGraphic*> graphics_;
};
