/*
 * Shows one picture from a file list and changes it through a transition object. A change starts
 * by hand (ShowFile, SetFileActive) or from a timer that runs only while auto showing is on and
 * the page is shown. Pictures are decoded from cached file bytes, taken from a list decoded at
 * load time, or decoded on demand, as CacheAll and LoadAll choose. During a change, slide_ holds
 * the transition with shared references to the old and new pictures. CompleteSlide moves the new
 * picture into current_, and EndSlide also drops the transition before AfterBitmapChange fires.
 */
#include "pages/iEffectSlideShows.h"

#include "core/Streams.h"
#include "imaging/iBitmapsOld.h"
#include "pages/PictureFiles.h"
#include "components/Properties.h"
#include "platform/Timers.h"
#include "resources/iLoaders.h"

#include <exception>

namespace {

// The bytes of a file, through the loader or from the file; null when it
// cannot be read.
std::unique_ptr<TMemoryStream> ReadBytes(TiLoader* loader, const std::string& name)
{
    // An empty name, or any std::exception while reading, gives null rather than an error.
    if (name.empty())
        return nullptr;
    try {
        auto bytes = std::make_unique<TMemoryStream>();
        // With no loader the name is read as a file path.
        if (!loader) {
            bytes->LoadFromFile(name);
            return bytes;
        }
        const TiLoaderStream stream = loader->OpenStreamHeld(name);
        if (!stream)
            return nullptr;
        bytes->LoadFromStream(*stream);
        return bytes;
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace

const TClassInfo& TiEffectSlideShow::StaticClassInfo()
{
    using C = TiEffectSlideShow;
    static const TClassInfo info = TClassInfo::Make<C>("TiEffectSlideShow", {
        Property("FileNames", &C::FileNames),
        Property("FileActive", &C::FileActive, &C::SetFileActive),
        Property("TransitionNext", &C::TransitionNext),
        Property("TransitionPrev", &C::TransitionPrev),
        Property("ShowAuto", &C::ShowAuto, &C::SetShowAuto),
        Property("ShowLoop", &C::ShowLoop, &C::SetShowLoop),
        Property("ShowInterval", &C::ShowInterval, &C::SetShowInterval),
        Property("CacheAll", &C::CacheAll, &C::SetCacheAll),
        Property("LoadAll", &C::LoadAll, &C::SetLoadAll),
        Property("AfterBitmapChange", &C::AfterBitmapChange),
        Property("AfterActiveChange", &C::AfterActiveChange),
        Property("AfterFinish", &C::AfterFinish),
    });
    return info;
}

TiEffectSlideShow::TiEffectSlideShow(TComponent* owner)
    : TiEffectControl(owner), timer_(std::make_unique<TTimer>(nullptr))
{
    timer_->SetEnabled(false);
    // The interval starts at 1000 ms, and the timer stays off until auto showing and a shown page
    // enable it.
    timer_->SetInterval(1000);
    timer_->OnTimer = TNotifyEvent([this](TObject*) { TimerTick(); });
    fileNames_.OnChange = [this] { Reload(); };
}

TiEffectSlideShow::~TiEffectSlideShow()
{
    fileNames_.OnChange = nullptr;
    timer_->SetEnabled(false);
}

// --- Settings ---

void TiEffectSlideShow::SetFileActive(uint16_t value)
{
    // While the stream is read the file names may not be there yet.
    if (IsLoading()) {
        fileActive_ = value;
        return;
    }
    const int count = FileCount();
    // With no files the index becomes 0, any shown picture is dropped, and AfterActiveChange still
    // fires.
    if (count == 0) {
        fileActive_ = 0;
        if (current_) {
            current_.reset();
            Invalidate();
        }
        if (AfterActiveChange)
            AfterActiveChange(this);
        return;
    }
    if (value == fileActive_)
        return;
    // The index wraps: 7 with 5 files becomes 2.
    fileActive_ = uint16_t(value % count);
    // The picture it replaces stays with a running transition that shows it.
    current_ = PictureFor(fileActive_);
    Invalidate();
    if (AfterActiveChange)
        AfterActiveChange(this);
}

void TiEffectSlideShow::SetShowAuto(bool value)
{
    showAuto_ = value;
    // The timer runs only while auto showing is on and the page is shown.
    UpdateTimer(IsShowing());
}

uint32_t TiEffectSlideShow::ShowInterval() const
{
    return timer_->Interval();
}

void TiEffectSlideShow::SetShowInterval(uint32_t value)
{
    timer_->SetInterval(value);
}

void TiEffectSlideShow::UpdateTimer(bool showing)
{
    timer_->SetEnabled(showAuto_ && showing);
}

// --- Media ---

void TiEffectSlideShow::ReadFiles(TiLoader* loader)
{
    cache_.clear();
    for (int i = 0; i < FileCount(); ++i)
        cache_.push_back(ReadBytes(loader, fileNames_[i]));
}

TiEffectSlideShow::TPicture TiEffectSlideShow::Decode(int index, TiLoader* loader) const
{
    if (index < 0 || index >= FileCount())
        return nullptr;
    const std::string& name = fileNames_[index];
    auto picture = std::make_shared<TiBitmap24>();
    // Cached bytes for this index are decoded when present; otherwise the file is read through the
    // loader. A failed read gives null.
    const bool read = size_t(index) < cache_.size() && cache_[size_t(index)]
                          ? ReadPictureStream(*picture, *cache_[size_t(index)], name)
                          : ReadPictureFile(*picture, loader, name);
    return read ? picture : nullptr;
}

TiEffectSlideShow::TPicture TiEffectSlideShow::PictureFor(int index) const
{
    // Without LoadAll each call decodes afresh, using the loader that FindLoader finds for this
    // control.
    if (!loadAll_)
        return Decode(index, FindLoader(this));
    return index >= 0 && size_t(index) < decoded_.size() ? decoded_[size_t(index)] : nullptr;
}

void TiEffectSlideShow::LoadMedia(TiLoader* loader)
{
    if (cacheAll_)
        ReadFiles(loader);
    if (!loadAll_) {
        // Without LoadAll only the active picture is decoded; otherwise every file is decoded
        // once, and current_ shares the active one.
        current_ = Decode(fileActive_, loader);
        return;
    }
    decoded_.clear();
    for (int i = 0; i < FileCount(); ++i)
        decoded_.push_back(Decode(i, loader));
    current_ = PictureFor(fileActive_);
}

void TiEffectSlideShow::UnloadMedia()
{
    cache_.clear();
    // Any running change ends before the pictures go, so its transition no longer holds pointers
    // to them.
    EndSlide();
    decoded_.clear();
    current_.reset();
}

// --- Changing pictures ---

void TiEffectSlideShow::ShowFile(int index, std::unique_ptr<TiTransition> transition)
{
    // An out-of-range index shows the first file, and a missing transition is replaced by one from
    // TransitionNext.
    if (index < 0 || index >= FileCount())
        index = 0;
    if (!transition)
        transition = transitionNext_.CreateTransition();
    fileActive_ = uint16_t(index);
    StartSlide(PictureFor(index), std::move(transition));
    if (AfterActiveChange)
        AfterActiveChange(this);
}

void TiEffectSlideShow::NextSlide()
{
    // Ignored while a change runs, so timer ticks during a long transition are skipped.
    if (slide_.Running)
        return;
    // Wraps to 0 after the last file.
    fileActive_ = fileActive_ + 1 >= FileCount() ? 0 : uint16_t(fileActive_ + 1);
    StartSlide(PictureFor(fileActive_), transitionNext_.CreateTransition());
    if (AfterActiveChange)
        AfterActiveChange(this);
}

void TiEffectSlideShow::StartSlide(TPicture picture, std::unique_ptr<TiTransition> transition)
{
    // A previous change is finished first; slide_ then keeps shared references to both pictures
    // for as long as the transition uses their raw pointers.
    EndSlide();
    slide_.Transition = std::move(transition);
    slide_.Source = current_;
    slide_.Target = std::move(picture);
    slide_.Running = true;
    TiTransition& running = *slide_.Transition;
    running.SetOwner(this);
    running.SetSource(slide_.Source.get());
    running.SetTarget(slide_.Target.get());
    running.OnFinished = MakeMethod<&TiEffectSlideShow::SlideDone>(this);
    // Without a director no frame would ever come: the change completes at
    // once.
    if (!FindDirector(this)) {
        SlideDone(&running);
        return;
    }
    running.Start();
}

bool TiEffectSlideShow::CompleteSlide()
{
    // Returns false once the change is done, so a change completes at most once, whether SlideDone
    // or EndSlide reaches it first.
    if (!slide_.Running)
        return false;
    slide_.Running = false;
    // The old picture goes now (unless the decoded list keeps it).
    current_ = std::move(slide_.Target);
    slide_.Source.reset();
    if (TiTransition* transition = slide_.Transition.get()) {
        transition->SetSource(nullptr);
        transition->SetTarget(nullptr);
    }
    return true;
}

void TiEffectSlideShow::SlideDone(TiTransition*)
{
    // The transition object stays until the next change: it is still
    // finishing its step.
    if (!CompleteSlide())
        return;
    Invalidate();
    if (AfterBitmapChange)
        AfterBitmapChange(this);
}

void TiEffectSlideShow::EndSlide()
{
    if (!slide_.Transition)
        return;
    const bool completed = CompleteSlide();
    // Gone before the handler below, which may start the next change.
    slide_ = TSlide();
    Invalidate();
    if (completed && AfterBitmapChange)
        AfterBitmapChange(this);
}

void TiEffectSlideShow::TimerTick()
{
    if (!IsShowing())
        return;
    // Steps on while a next file exists or looping is on; at the last file without looping, auto
    // showing stops and AfterFinish fires.
    if (fileActive_ + 1 < FileCount() || showLoop_) {
        NextSlide();
        return;
    }
    SetShowAuto(false);
    if (AfterFinish)
        AfterFinish(this);
}

// --- Drawing and page notifications ---

void TiEffectSlideShow::Paint(TiBitmap24& buffer)
{
    if (slide_.Running) {
        // A running change draws through its transition over the control's bounds.
        slide_.Transition->PaintToBuffer(buffer, BoundsRect());
        return;
    }
    if (current_) {
        current_->Draw(buffer, Left(), Top());
        return;
    }
    // With LoadAll, a null current_ falls back to the decoded list.
    if (loadAll_) {
        if (const TPicture active = PictureFor(fileActive_))
            active->Draw(buffer, Left(), Top());
    }
}

void TiEffectSlideShow::AfterShow()
{
    TiEffectControl::AfterShow();
    // Showing the page lets the timer run when ShowAuto is on; hiding the page stops it.
    UpdateTimer(true);
}

void TiEffectSlideShow::BeforeHide()
{
    TiEffectControl::BeforeHide();
    timer_->SetEnabled(false);
}
