/*
 * Shows a director's rendered frames in a window, in the way the director's renderer selects:
 * painting from a memory frame, copying into a DIB back graphic, or drawing on the back surface
 * and flipping. InitialisedSet must succeed, with a director set, before FramePresent shows
 * anything. FramePresent also measures the frame rate over each run of ten frames. Window mouse,
 * wheel and key messages are turned over to the director, and the cursor is asked back from it.
 * Scene graphics register here and are told when the surfaces are restored and when the display is
 * destroyed.
 */
#include "scenes/iDisplays.h"

#include "platform/Canvases.h"
#include "platform/Clocks.h"
#include "components/Properties.h"
#include "scenes/iDirectors.h"

#include <algorithm>
#include <chrono>

namespace {

uint32_t TickCount()
{
    using namespace std::chrono;
    // These are milliseconds from the clock's epoch, cut to 32 bits. The unsigned subtraction in
    // FramePresent still gives the right elapsed time across one wrap.
    return uint32_t(duration_cast<milliseconds>(ClockNow().time_since_epoch()).count());
}

} // namespace

const TClassInfo& TiDisplay::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiDisplay>("TiDisplay", {
        Property("Director", &TiDisplay::Director, &TiDisplay::SetDirector),
        Property("FrameRate", &TiDisplay::FrameRate).NotStored(),
        Property("ShowFrameRate", &TiDisplay::ShowFrameRate, &TiDisplay::SetShowFrameRate),
    });
    return info;
}

TiDirector* TiDisplay::Director() const
{
    return director_;
}

TiDisplay::TiDisplay(TComponent* owner) : TCustomDXDraw(owner)
{
    // This lets the window take keyboard focus, so the key handlers below can run.
    SetTabStop(true);
}

TiDisplay::~TiDisplay()
{
    // Graphics are told first, while the display still exists. Then the director is unlinked, and
    // the back graphic is released before Finalize.
    NotifyGraphics(TiGraphicNotice::gnDisplayDestroying);
    if (TiDirector* director = director_)
        director->SetDisplay(nullptr);
    backGraphic_.reset();
    Finalize();
}

void TiDisplay::SetDirector(TiDirector* director)
{
    // Setting the same director again does nothing, and director_ is not assigned in this method.
    if (director == director_.Get())
        return;
    if (director)
        director->SetDisplay(this);
    else if (TiDirector* old = director_)
        old->SetDisplay(nullptr);
}

void TiDisplay::InitialisedSet(bool initialised)
{
    TiDirector* director = director_;
    // Without a director, the call is a no-op, so it has to be repeated once a director is set.
    if (!director || initialised == initialised_)
        return;
    if (!initialised) {
        // When shutting down, the director is unprepared first, then the back graphic goes, then
        // the surfaces are finalized.
        director->PreparedSet(false);
        backGraphic_.reset();
        Finalize();
        initialised_ = false;
        return;
    }
    // irBitmapDC needs no surfaces. The other two renderers take their state from Initialized(),
    // so a failed Initialize leaves initialised_ false and a later call tries again.
    switch (director->FrameRenderer()) {
    case TiDirectorRenderer::irBitmapDC:
        initialised_ = true;
        break;
    case TiDirectorRenderer::irBitmapX:
        Initialize();
        backGraphic_ = std::make_unique<TiGraphic>();
        backGraphic_->SetDisplay(this);
        backGraphic_->SetUseDIB(true);
        initialised_ = Initialized();
        break;
    case TiDirectorRenderer::irSurfaceX:
        Initialize();
        initialised_ = Initialized();
        break;
    }
}

// --- Presentation ---

void TiDisplay::FramePresent()
{
    TiDirector* director = director_;
    if (!director) {
        Invalidate();
        return;
    }
    if (!director->Prepared() || !initialised_)
        return;
    // Every tenth frame, the rate is 10 frames × 1000 ms / elapsed. For example, ten frames in 250
    // ms give 40. An elapsed time of 0 gives 0 instead of dividing by zero.
    if (frameCount_ % 10 == 0) {
        const uint32_t now = TickCount();
        const uint32_t elapsed = now - lastTick_;
        frameRate_ = elapsed == 0 ? 0 : 10000.0 / elapsed;
        lastTick_ = now;
    }
    ++frameCount_;
    const TRect dirty = director->DirtyRect();
    switch (director->FrameRenderer()) {
    case TiDirectorRenderer::irBitmapDC:
        // The painting itself happens in PaintHandler; here only the dirty area is presented.
        PresentRect(dirty);
        break;
    case TiDirectorRenderer::irBitmapX: {
        const TiGraphic* frame = director->FrameGraphic();
        if (!Initialized() || !backGraphic_ || !frame || !frame->Image())
            break;
        // Only the dirty rectangle is copied, and it goes to the same position in the back
        // graphic, which is bound to the display only during the copy.
        backGraphic_->BindToDisplay(true);
        if (backGraphic_->Prepared() && backGraphic_->LockMemory() && backGraphic_->Image())
            backGraphic_->Image()->DrawBitmap(*frame->Image(), dirty, MakePoint(dirty.Left, dirty.Top));
        backGraphic_->BindToDisplay(false);
        PresentRect(dirty);
        break;
    }
    case TiDirectorRenderer::irSurfaceX:
        // The frame rate text is drawn on the back surface before the flip. The flip shows the
        // whole surface, not the dirty area.
        if (showFrameRate_ && !TCustomDXDraw::BackSurface().Empty()) {
            TMemoryCanvas canvas(TCustomDXDraw::BackSurface());
            canvas.Brush().Style = TBrushStyle::bsClear;
            canvas.TextOut(10, 10, FrameRateText(frameRate_));
        }
        Flip();
        break;
    }
}

void TiDisplay::PaintHandler(TCanvas& canvas)
{
    TiDirector* director = director_;
    const TiGraphic* frame = director && director->Prepared() ? director->FrameGraphic() : nullptr;
    const TiBitmap* image = frame && frame->Prepared() && frame->Kind() == TiGraphic::kMemory ? frame->Image() : nullptr;
    // Standard painting is used unless the renderer is irBitmapDC and a prepared memory frame has
    // an image.
    if (!image || director->FrameRenderer() != TiDirectorRenderer::irBitmapDC) {
        TCustomDXDraw::PaintHandler(canvas);
        return;
    }
    // The frame's pixels are read as top-down 32-bit rows, and the whole frame is drawn at the
    // origin.
    const TPixelRows rows = TPixelRows::TopDown(const_cast<uint8_t*>(image->Bits()), image->RowBytes(),
                                                image->Width(), image->Height(), TPixelFormat::pf32bit);
    canvas.Draw(0, 0, rows, MakeRect(0, 0, image->Width(), image->Height()));
    if (showFrameRate_) {
        canvas.Brush().Style = TBrushStyle::bsClear;
        canvas.TextOut(10, 10, FrameRateText(frameRate_));
    }
}

// --- Surfaces ---

TiGraphicSurface* TiDisplay::BackSurface()
{
    const TPixelRows rows = TCustomDXDraw::BackSurface();
    if (rows.Empty()) {
        backSurface_.reset();
        return nullptr;
    }
    // The wrapper is rebuilt only when the surface's memory or size changes, so callers get the
    // same object between such changes.
    if (!backSurface_ || backSurface_->Bits() != rows.Top || backSurface_->Width() != rows.Width ||
        backSurface_->Height() != rows.Height)
        backSurface_ = std::make_unique<TiGraphicSurface>(rows.Top, rows.Width, rows.Height, int32_t(rows.Stride));
    return backSurface_.get();
}

void TiDisplay::GraphicRegister(TiGraphic* graphic)
{
    graphics_.push_back(graphic);
}

void TiDisplay::GraphicUnregister(TiGraphic* graphic)
{
    std::erase(graphics_, graphic);
}

void TiDisplay::NotifyGraphics(TiGraphicNotice notice)
{
    // The loop walks a snapshot of the list, because a graphic may unregister during its notice.
    // Membership is checked again, so a graphic that has already been removed is not told.
    for (TiGraphic* graphic : std::vector<TiGraphic*>(graphics_)) {
        if (std::find(graphics_.begin(), graphics_.end(), graphic) != graphics_.end())
            graphic->DisplayNotice(notice);
    }
    if (notice == TiGraphicNotice::gnDisplayDestroying)
        graphics_.clear();
}

void TiDisplay::DoRestoreSurface()
{
    // Graphics restore before the director is told.
    NotifyGraphics(TiGraphicNotice::gnSurfacesRestored);
    if (TiDirector* director = director_)
        director->SurfacesRestored();
}

// --- Input ---

void TiDisplay::CursorUpdate()
{
    if (TiDirector* director = director_)
        SetCursor(director->CursorAt(director->MousePosition()));
}

void TiDisplay::MousePreview(const TMouseMessage& message)
{
    if (TiDirector* director = director_) {
        // The position is recorded before the message is handled, and the cursor is updated after
        // it, so the cursor reflects the state the handlers left.
        director->MouseAt(MakePointReal(message.X, message.Y));
        director->MouseMessage(message);
        CursorUpdate();
    }
    // The standard handling runs whether or not there is a director.
    TCustomDXDraw::MousePreview(message);
}

void TiDisplay::MouseLeave()
{
    if (TiDirector* director = director_)
        director->MouseLeaveMessage();
    TCustomDXDraw::MouseLeave();
}

void TiDisplay::DisplayMouseWheel(const TWheelMessage& message, const TPoint& position)
{
    if (TiDirector* director = director_) {
        director->MouseAt(MakePointReal(position.X, position.Y));
        director->MouseMessage(message, position);
    }
}

void TiDisplay::KeyDown(uint16_t& key, TShiftState shift)
{
    if (TiDirector* director = director_)
        director->KeyMessage(TiKeyState::iksDown, key, shift);
    TCustomDXDraw::KeyDown(key, shift);
}

void TiDisplay::KeyUp(uint16_t& key, TShiftState shift)
{
    if (TiDirector* director = director_)
        director->KeyMessage(TiKeyState::iksUp, key, shift);
    TCustomDXDraw::KeyUp(key, shift);
}

void TiDisplay::KeyPress(char& key)
{
    if (TiDirector* director = director_)
        director->KeyMessage(TiKeyState::iksChar, static_cast<uint8_t>(key), TShiftState());
    TCustomDXDraw::KeyPress(key);
}
