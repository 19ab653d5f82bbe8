#pragma once
// A window with a scene display and its director, and scenes of colour
// fills, for the scene engine's tests.

#include "imaging/iBitmaps.h"
#include "imaging/iGraphics.h"
#include "scenes/iDirectors.h"
#include "scenes/iDisplays.h"
#include "scenes/iFills.h"
#include "scenes/iItems.h"
#include "scenes/iScenes.h"
#include "support/InputEvents.h"
#include "support/OffscreenApplication.h"
#include "support/TimerHostForm.h"

#include <gtest/gtest.h>

#include <memory>

namespace scenes_test {

constexpr int kWidth = 80;
constexpr int kHeight = 60;

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseOffscreenApplication();
        form = std::make_unique<TTimerHostForm>();
        form->SetBorderStyle(TBorderStyle::bsNone);
        form->SetBounds(40, 40, 120, 100);
        display = new TiDisplay(form.get());
        display->SetName("display");
        display->SetParent(form.get());
        display->SetBounds(0, 0, kWidth, kHeight);
        display->SetShowFrameRate(false);
        director = new TiDirector(form.get());
        director->SetName("director");
        director->SetFramePlay(false);
        director->SetFrameWidth(kWidth);
        director->SetFrameHeight(kHeight);
        director->SetDisplay(display);
        form->Show();
        RunFor(10);
    }

    void TearDown() override { form.reset(); }

    TiScene* Scene(const std::string& name)
    {
        auto* scene = new TiScene(form.get());
        scene->SetName(name);
        scene->SetDirector(director);
        return scene;
    }

    TiLayer* Layer(TiScene* scene, int depth = 0)
    {
        auto* layer = new TiLayer(form.get());
        layer->SetDepth(depth);
        layer->SetScene(scene);
        return layer;
    }

    // A colour fill (a platform colour, red in the low byte).
    TiItemFill* Fill(TiLayer* layer, TRect rect, TColor color)
    {
        auto* item = new TiItemFill(form.get());
        item->SetViewPositionX(rect.Left);
        item->SetViewPositionY(rect.Top);
        item->SetViewSizeX(rect.Width);
        item->SetViewSizeY(rect.Height);
        item->Graphic().SetFillStyle(TiGraphicFillStyle::idFill);
        item->Graphic().SetFillColor(color);
        item->SetLayer(layer);
        return item;
    }

    // The frame buffer's pixel as 0xRRGGBB.
    uint32_t Frame(int x, int y) const
    {
        return director->FrameGraphic()->Image()->GetPixel(x, y) & 0xFFFFFF;
    }

    // What the display window shows, as 0xRRGGBB.
    uint32_t Shown(int x, int y) const { return Snapshot(display).pixel(x, y) & 0xFFFFFF; }

    // The window forwards wheel turns to its scene display, as the title's
    // main window does.
    void ForwardWheelToDisplay()
    {
        form->OnMouseWheel = TMouseWheelEvent([this](TObject*, TShiftState shift, int delta, TPoint pos, bool&) {
            TWheelMessage message;
            message.Delta = delta;
            message.Shift = shift;
            display->DisplayMouseWheel(message, display->ScreenToClient(pos));
        });
    }

    std::unique_ptr<TTimerHostForm> form;
    TiDisplay* display = nullptr;
    TiDirector* director = nullptr;
};

} // namespace scenes_test
