// TiPages: published properties, the active page, fonts, painting of the
// set's own window, the wheel and web addresses. The page change itself is
// in PageChange.cpp.

#include "pages/iPages.h"

#include "animation/iDirectorsOld.h"
#include "core/iFunctions.h"
#include "imaging/iBitmapsOld.h"
#include "platform/Canvases.h"
#include "platform/Forms.h"
#include "components/Properties.h"
#include "platform/Screens.h"

const TClassInfo& TiPagesProperty::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiPagesProperty>("TiPagesProperty", {});
    return info;
}

const TClassInfo& TiPages::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiPages>("TiPages", {
        Property("Align", &TiPages::Align, &TiPages::SetAlign),
        Property("ActivePage", &TiPages::ActivePage, &TiPages::SetActivePage),
        Property("NextPage", &TiPages::NextPage).NotStored(),
        Property("Loader", &TiPages::Loader),
        Property("ScreenShotOnStart", &TiPages::ScreenShotOnStart, &TiPages::SetScreenShotOnStart),
        Property("StartPage", &TiPages::StartPage, &TiPages::SetStartPage),
        Property("StartTransition", &TiPages::StartTransition),
        Property("EndPage", &TiPages::EndPage, &TiPages::SetEndPage),
        Property("EndTransition", &TiPages::EndTransition),
        Property("BeforePageHide", &TiPages::BeforePageHide),
        Property("BeforePageShow", &TiPages::BeforePageShow),
        Property("AfterPageHide", &TiPages::AfterPageHide),
        Property("AfterPageShow", &TiPages::AfterPageShow),
        Property("Director", &TiPages::Director, &TiPages::SetDirector),
        Property("Pages", &TiPages::Pages),
        Property("Fonts", &TiPages::Fonts),
        Property("FontsLoad", &TiPages::FontsLoad, &TiPages::SetFontsLoad),
        Property("OnGlobalMouseMove", &TiPages::OnGlobalMouseMove),
        Property("OnGlobalMouseDown", &TiPages::OnGlobalMouseDown),
        Property("OnGlobalMouseUp", &TiPages::OnGlobalMouseUp),
    });
    return info;
}

TiPages::TiPages(TComponent* owner) : TiWinControl(owner)
{
    fonts_.OnChange = [this] {
        if (!fontsLoad_)
            return;
        UnloadFonts();
        LoadFonts();
    };
}

TiPages::~TiPages()
{
    transition_.reset();
    retired_.clear();
    fonts_.OnChange = nullptr;
    UnloadFonts();
}

int TiPages::PageCount() const
{
    int count = 0;
    for (int i = 0; i < ControlCount(); ++i)
        count += dynamic_cast<TiPage*>(Controls(i)) ? 1 : 0;
    return count;
}

TiPage* TiPages::PageAt(int index) const
{
    for (int i = 0; i < ControlCount(); ++i) {
        if (auto* page = dynamic_cast<TiPage*>(Controls(i)); page && index-- == 0)
            return page;
    }
    return nullptr;
}

void TiPages::SetActivePage(TiPage* page)
{
    if (IsLoading() || page == activePage_.Get() || (page && page->Parent() != this))
        return;
    TiPage* old = activePage_;
    activePage_ = page;
    if (old) {
        old->SetAutoRefresh(false);
        old->Hide();
    }
    if (page) {
        page->SetAutoRefresh(true);
        page->Show();
    }
}

// --- Fonts ---

void TiPages::SetFontsLoad(bool value)
{
    if (value == fontsLoad_)
        return;
    fontsLoad_ = value;
    if (value)
        LoadFonts();
    else
        UnloadFonts();
}

void TiPages::LoadFonts()
{
    fontFiles_.Load(fonts_, &loader_);
}

void TiPages::UnloadFonts()
{
    fontFiles_.Unload();
}

// --- Window ---

void TiPages::PrepareSurface(const TiBitmap24* picture)
{
    // What the window showed when the transition began: the picture being
    // left, or the set's colour.
    surface_ = std::make_unique<TiBitmap24>();
    surface_->SetUseDIBSection(true);
    surface_->SetSize(Width(), Height());
    surface_->FillRect(ClientRect(), Color());
    if (picture)
        picture->Draw(*surface_, 0, 0);
}

void TiPages::PaintTo(TCanvas& dc)
{
    // Transitions may paint only what changed since their last frame, as on
    // a window that keeps its pixels: they paint on the surface, which keeps
    // them, and the surface is shown.
    if (inTransition_ && transition_ && surface_ && surface_->DC())
        transition_->PaintToDC(*surface_->DC());
    if (surface_ && !surface_->IsEmpty()) {
        const TRect clip = dc.ClipRect();
        surface_->DrawRectToDC(dc, clip, clip.Left, clip.Top);
        return;
    }
    dc.Brush().Color = Color();
    dc.Brush().Style = TBrushStyle::bsSolid;
    dc.FillRect(ClientRect());
}

void TiPages::InvalidateRect(const TRect& r)
{
    // Between transitions a page covers the set: repainting the set itself
    // would only flicker.
    if (inTransition_)
        TiWinControl::InvalidateRect(r);
}

void TiPages::TakeScreenShot(TiPage* startPage)
{
    TRect area = MakeRect(0, 0, Width(), Height());
    auto* form = dynamic_cast<TCustomForm*>(Parent());
    if (form && form->Position() == TPosition::poScreenCenter) {
        area.Left = (Screen().Width() - Width()) / 2;
        area.Top = (Screen().Height() - Height()) / 2;
    } else {
        const TPoint corner = startPage->ClientToScreen(MakePoint(0, 0));
        area.Left = corner.X;
        area.Top = corner.Y;
    }
    screenShot_ = std::make_unique<TiBitmap24>();
    screenShot_->SetUseDIBSection(true);
    screenShot_->CaptureScreen(area);
    transition_->SetSource(screenShot_.get());
}

// --- Input and the shell ---

void TiPages::DispatchMouseWheel(const TWheelMessage& message)
{
    if (TiPage* page = activePage_)
        page->DispatchMouseWheel(message);
}

void TiPages::FormStart()
{
    Start();
}

void TiPages::OpenWebAddress(const std::string& address)
{
    // The form gives the desktop its own screen mode back before a browser
    // appears: its published Resolution returns to rOriginal.
    if (TCustomForm* form = ParentForm()) {
        const TPropertyInfo* resolution = form->ClassInfo().FindProperty("Resolution");
        if (resolution && resolution->Kind == TPropertyKind::pkEnum && resolution->SetOrdinal) {
            const int original = resolution->Enum->ValueOf("rOriginal");
            if (original >= 0)
                resolution->SetOrdinal(form, original);
        }
    }
    OpenURL(address);
}
