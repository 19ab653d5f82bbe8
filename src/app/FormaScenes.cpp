/*
 * Keeps the scene director's display in step with the "director" pages. The page show and hide
 * handlers call ResumeScene and PauseScene. Pausing stops the frames before the still is drawn, so
 * the still picture holds the frame last played. The director, display and still image are looked
 * up by name on every call. Each call does nothing when the page is not a director page or a part
 * is missing. The only state kept is the snapshot bitmap, created once and resized to the
 * director's frame on each draw.
 */
#include "app/FormaScenes.h"

#include "app/HandlerList.h"
#include "imaging/iBitmaps.h"
#include "imaging/iBitmapsOld.h"
#include "pages/iEffectImages.h"
#include "pages/iPages.h"
#include "scenes/iAnimations.h"
#include "scenes/iButtons.h"
#include "scenes/iDirectors.h"
#include "scenes/iDisplays.h"
#include "windows/NamedParts.h"
#include "windows/forma.h"

#include <cstring>

namespace {

bool IsDirectorPage(TiPage* page)
{
    return page && page->Categories().IndexOf("director") >= 0;
}

} // namespace

TiFormaScenes::TiFormaScenes(TiForma& window) : window_(window) {}

TiFormaScenes::~TiFormaScenes() = default;

void TiFormaScenes::AddHandlers(TiHandlerList& handlers)
{
    using S = TiFormaScenes;
    handlers.Add("scena_show_after", &S::scena_show_after);
    handlers.Add("scena_hide_before", &S::scena_hide_before);
    handlers.Add("scena_pauza_press", &S::scena_pauza_press);
}

void TiFormaScenes::ResumeScene(TiPage* page)
{
    auto* director = NamedPart<TiDirector>(window_, "iDirectorNew");
    auto* display = NamedPart<TiDisplay>(window_, "iDisplay");
    // Resuming also needs a prepared director. Pausing does not check this, but DrawSceneStill
    // then draws nothing.
    if (!IsDirectorPage(page) || !director || !display || !director->Prepared())
        return;
    if (TiPages* pages = window_.MainPages())
        display->SetBounds(pages->Left(), pages->Top(), pages->Width(), pages->Height());
    display->BringToFront();
    display->Show();
    director->SetFramePlay(true);
    director->FrameInvalidateAll(false);
}

void TiFormaScenes::PauseScene(TiPage* page)
{
    auto* director = NamedPart<TiDirector>(window_, "iDirectorNew");
    auto* display = NamedPart<TiDisplay>(window_, "iDisplay");
    if (!IsDirectorPage(page) || !director || !display)
        return;
    director->SetFramePlay(false);
    DrawSceneStill();
    display->Hide();
    display->SendToBack();
}

void TiFormaScenes::PrepareSceneStill()
{
    DrawSceneStill();
}

void TiFormaScenes::DrawSceneStill()
{
    auto* director = NamedPart<TiDirector>(window_, "iDirectorNew");
    auto* image = NamedPart<TiEffectImage>(window_, "system_director_image");
    TiPages* pages = window_.MainPages();
    if (!director || !director->Prepared() || !image || !pages)
        return;
    const int32_t width = director->FrameWidth(), height = director->FrameHeight();
    // The snapshot bitmap is created once, with DIB-section storage and 24-bit colour, and is
    // resized to the director's frame on every call.
    if (!still_) {
        still_ = std::make_unique<TiBitmap>();
        still_->SetStorage(bsDIBSection);
        still_->SetStyle(ibColor24);
    }
    still_->SetSize(width, height);
    director->FrameSnapshot(*still_);
    image->Load(pages->Loader());
    TiBitmap24* picture = image->Effect()->Bitmap()->ProgramPicture(width, height);
    // If the picture is missing, or the snapshot did not take the frame's size, nothing is copied
    // and the image is not invalidated.
    if (!picture || still_->Width() != width || still_->Height() != height)
        return;
    // Rows are copied one at a time at 3 bytes per pixel, so a frame 640 pixels wide copies 1920
    // bytes per row.
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(picture->ScanLine(y), still_->ScanLine(y), size_t(width) * 3);
    image->Invalidate();
}

void TiFormaScenes::scena_show_after(TiPage* page)
{
    ResumeScene(page);
}

void TiFormaScenes::scena_hide_before(TiPage* page)
{
    PauseScene(page);
}

void TiFormaScenes::scena_pauza_press(TObject* sender)
{
    auto* button = dynamic_cast<TiButtonAbstract*>(sender);
    auto* animation = NamedPart<TiAnimation>(window_, "budowa_start_dom");
    // The animation plays only while the pause button is released.
    if (button && animation)
        animation->SetFramePlay(!button->ButtonPressed());
}
