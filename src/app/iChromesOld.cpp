/*
 * A chrome control draws a picture coloured per channel, where the channel bands are stacked one
 * under another in an 8-bit map as high as the picture times the number of bands. LoadMedia reads
 * each frame's picture and band files, and DecodeFrame turns the current frame into picture_ and
 * map_. SetExternal can replace both with bitmaps from outside. Channel colours and hover
 * highlights grow to match the band count. Mouse moves start and fade highlights, and a click
 * selects the channel under the pointer. A director rule added on AfterShow steps the highlights
 * every frame.
 */
#include "app/iChromesOld.h"

#include "animation/iDirectorsOld.h"
#include "components/ClassInfo.h"
#include "core/ProblemReports.h"
#include "imaging/iBitmapsOld.h"
#include "components/Properties.h"

#include <algorithm>

// The director rule of a chrome: every frame it runs the chrome's highlight
// animation, and it stays as long as the chrome's page is shown (hiding the
// page removes it).
class TiChromeRule : public TiRule {
public:
    // The rule lives in the chrome's rule_ and refers back to the chrome; AutoFree is turned off
    // here.
    explicit TiChromeRule(TiChromeOld& chrome) : chrome_(chrome) { AutoFree = false; }

    bool Tick() override
    {
        chrome_.AnimateHighlight();
        return true;
    }
    void Started() override {}
    void Stopped() override {}
    bool IsFor(TObject* control) override { return control == &chrome_; }

private:
    TiChromeOld& chrome_;
};

const TClassInfo& TiChromeOld::StaticClassInfo()
{
    using C = TiChromeOld;
    static const TClassInfo info = TClassInfo::Make<C>("TiChromeOld", {
        Property("BitmapFileName", &C::BitmapFileName, &C::SetBitmapFileName),
        Property("BitmapFileList", &C::BitmapFileList),
        Property("ChannelFileName", &C::ChannelFileName, &C::SetChannelFileName),
        Property("ChannelFileList", &C::ChannelFileList),
        Property("FrameCount", &C::FrameCount, &C::SetFrameCount),
        Property("Frame", &C::Frame, &C::SetFrame),
        Property("SelectChannel", &C::SelectChannel, &C::SetSelectChannel),
        Property("SelectEnabled", &C::SelectEnabled, &C::SetSelectEnabled),
        Property("HoverEnabled", &C::HoverEnabled, &C::SetHoverEnabled),
        Property("FlipHorizontal", &C::FlipHorizontal, &C::SetFlipHorizontal),
        Property("OnSelectChannel", &C::OnSelectChannel),
    });
    return info;
}

TiChromeOld::TiChromeOld(TComponent* owner)
    : TiEffectControl(owner), picture_(std::make_unique<TiBitmap24>()), map_(std::make_unique<TiBitmap8>()),
      rule_(std::make_unique<TiChromeRule>(*this))
{
}

// The rule leaves its director as it goes.
TiChromeOld::~TiChromeOld() = default;

// --- Frames ---

void TiChromeOld::SetFrameCount(int value)
{
    // At least one frame. While loading, the current frame is left alone; LoadMedia clamps it
    // afterwards.
    frameCount_ = std::max(value, 1);
    if (!IsLoading())
        frame_ = std::min(frame_, frameCount_);
}

void TiChromeOld::SetFrame(int value)
{
    // While loading, values are stored unchecked, since the frame count may not be set yet.
    if (IsLoading()) {
        frame_ = value;
        return;
    }
    // Out-of-range or unchanged frames are ignored. Decoding happens only once media is loaded.
    if (value == frame_ || value < 1 || value > frameCount_)
        return;
    frame_ = value;
    if (IsLoaded())
        DecodeFrame();
}

void TiChromeOld::LoadMedia(TiLoader* loader)
{
    frames_.clear();
    // The first channel entry decides the layout for all frames: a comma means one file per band.
    const std::string& firstEntry = !channelFileName_.empty() ? channelFileName_
                                    : channelFileList_.Count() > 0 ? channelFileList_[0]
                                                                   : channelFileName_;
    const bool perBand = firstEntry.find(',') != std::string::npos;
    // A control that names no files draws what its owner gives it.
    if (bitmapFileName_.empty() && bitmapFileList_.Count() == 0)
        return DecodeFrame();
    // A file that cannot be opened drops every frame: nothing is shown.
    const auto drop = [&](const std::string& name) {
        ReportMissingMedia("picture", name, "cannot be opened");
        frames_.clear();
        DecodeFrame();
    };
    for (int f = 1; f <= frameCount_; ++f) {
        TiChromeFrameFiles files;
        files.PictureName = FrameFileName(bitmapFileName_, bitmapFileList_, f, frameCount_);
        files.Picture = ReadWholeFile(loader, files.PictureName);
        if (!files.Picture)
            return drop(files.PictureName);
        files.PerBand = perBand;
        files.BandNames = BandFileNames(FrameFileName(channelFileName_, channelFileList_, f, frameCount_), perBand);
        for (const std::string& name : files.BandNames) {
            // In per-band layout, an empty name stands for a band with no file and is stored as
            // null without counting as missing.
            files.Bands.push_back(perBand && name.empty() ? nullptr : ReadWholeFile(loader, name));
            if (!files.Bands.back() && !(perBand && name.empty()))
                return drop(name);
        }
        frames_.push_back(std::move(files));
    }
    // Repairs a frame number stored unchecked while loading.
    frame_ = std::clamp(frame_, 1, frameCount_);
    DecodeFrame();
}

void TiChromeOld::UnloadMedia()
{
    frames_.clear();
    picture_->SetSize(0, 0);
    map_->SetSize(0, 0);
}

// A frame that does not decode shows nothing of what failed; the reason is
// reported and the page goes on.
void TiChromeOld::DecodeFrame()
{
    // A frame past those loaded, or no frames at all, shows an empty picture.
    if (frames_.empty() || frame_ > int(frames_.size())) {
        picture_->SetSize(0, 0);
        map_->SetSize(0, 0);
    } else {
        const TiChromeFrameFiles& files = frames_[size_t(frame_ - 1)];
        DecodeFramePicture(files, *picture_);
        DecodeFrameMap(files, picture_->Width(), picture_->Height(), *map_);
        if (flipHorizontal_) {
            picture_->MirrorHorz();
            map_->MirrorHorz();
        }
        // One colour and highlight per band: a 300-high map under a 100-high picture means 3
        // channels.
        if (!picture_->IsEmpty())
            GrowChannels(map_->Height() / picture_->Height());
    }
    Invalidate();
}

void TiChromeOld::SetFlipHorizontal(bool value)
{
    if (value == flipHorizontal_)
        return;
    flipHorizontal_ = value;
    // Mirrors what is already decoded in place; DecodeFrame applies the flip again to each new
    // frame.
    if (!picture_->IsEmpty())
        picture_->MirrorHorz();
    if (!map_->IsEmpty())
        map_->MirrorHorz();
    Invalidate();
}

void TiChromeOld::SetExternal(const TiBitmap24* picture, const TiBitmap8* map)
{
    externalPicture_ = picture;
    externalMap_ = map;
    Invalidate();
}

const TiBitmap24* TiChromeOld::ShownPicture() const
{
    // The outside bitmaps are used only as a pair; one alone is ignored.
    return externalPicture_ && externalMap_ ? externalPicture_ : picture_.get();
}

const TiBitmap8* TiChromeOld::ShownMap() const
{
    return externalPicture_ && externalMap_ ? externalMap_ : map_.get();
}

// --- Colours ---

void TiChromeOld::GrowChannels(int count)
{
    // Only ever grows; new channels start white, and existing colours and highlights are kept.
    if (count > int(colors_.size())) {
        colors_.resize(size_t(count), clWhite);
        highlights_.resize(size_t(count));
    }
}

TColor TiChromeOld::ChannelColor(int channel) const
{
    return channel >= 0 && channel < int(colors_.size()) ? colors_[size_t(channel)] : clWhite;
}

void TiChromeOld::SetChannelColor(int channel, TColor color)
{
    if (channel < 0)
        return;
    GrowChannels(channel + 1);
    colors_[size_t(channel)] = color;
    Invalidate();
}

void TiChromeOld::SetChannelColors(const std::vector<TColor>& colors)
{
    GrowChannels(int(colors.size()));
    // Sets the first colours.size() channels; any channels beyond them keep their colours.
    std::copy(colors.begin(), colors.end(), colors_.begin());
    Invalidate();
}

TColor TiChromeOld::EffectiveColor(int channel) const
{
    if (channel < 0 || channel >= int(colors_.size()))
        return clWhite;
    return HighlightedColor(colors_[size_t(channel)], highlights_[size_t(channel)].Amount);
}

int TiChromeOld::ChannelAt(int x, int y) const
{
    const TiBitmap24* picture = ShownPicture();
    const TiBitmap8* map = ShownMap();
    const int height = picture->Height();
    // Points outside the picture, or an empty picture, belong to no channel.
    if (height < 1 || x < 0 || y < 0 || x >= picture->Width() || y >= height)
        return -1;
    const int bands = map->Height() / height;
    int best = -1;
    // A band must weigh more than 64 at the point to count; among bands with equal weight, the
    // lower one wins because the comparison is strict.
    int bestWeight = 64;
    for (int t = 0; t < bands; ++t) {
        const int weight = map->PixelAt(x, y + height * t);
        if (weight > bestWeight) {
            best = t;
            bestWeight = weight;
        }
    }
    return best;
}

// --- Drawing ---

void TiChromeOld::Draw(TiBitmap24& target, int x, int y, const std::vector<TColor>& colors) const
{
    const TiBitmap24* picture = ShownPicture();
    const TiBitmap8* map = ShownMap();
    if (picture->IsEmpty() || map->IsEmpty())
        return;
    // Clips to the smaller of picture and control, so an oversized picture is cut to the control.
    const TRect source = MakeRect(0, 0, std::min(picture->Width(), Width()), std::min(picture->Height(), Height()));
    target.DrawColorized(*picture, *map, x, y, source, colors);
}

void TiChromeOld::Paint(TiBitmap24& buffer)
{
    TiColors colors(colors_.size());
    for (size_t i = 0; i < colors.size(); ++i)
        colors[i] = EffectiveColor(int(i));
    Draw(buffer, Left(), Top(), colors);
}

void TiChromeOld::DrawPlain(TiBitmap24& target) const
{
    target.SetSize(Width(), Height());
    target.FillRect(MakeRect(0, 0, Width(), Height()), clBlack);
    // Uses the base colours, without highlights, on black at the origin.
    Draw(target, 0, 0, colors_);
}

// --- Highlight and selection ---

void TiChromeOld::SetHoverEnabled(bool value)
{
    hoverEnabled_ = value;
    if (!value) {
        for (TiChromeHighlight& highlight : highlights_)
            highlight.Fade();
        hovered_ = -1;
    }
}

void TiChromeOld::AnimateHighlight()
{
    bool moving = false;
    for (TiChromeHighlight& highlight : highlights_)
        moving = highlight.Step() || moving;
    if (moving)
        Invalidate();
}

void TiChromeOld::DoMouseMove(const TMouseMessage& message)
{
    if (hoverEnabled_) {
        const int channel = ChannelAt(message.X, message.Y);
        for (int i = 0; i < int(highlights_.size()); ++i) {
            // Every highlight but the one under the pointer fades; channel -1 fades them all.
            if (i != channel)
                highlights_[size_t(i)].Fade();
        }
        // A highlight starts only on entering a new channel, not on each move within it.
        if (channel != hovered_ && channel >= 0 && channel < int(highlights_.size())) {
            highlights_[size_t(channel)].Start();
            Invalidate();
        }
        hovered_ = channel;
    }
    TiEffectControl::DoMouseMove(message);
}

void TiChromeOld::DoMouseLeave()
{
    for (TiChromeHighlight& highlight : highlights_)
        highlight.Fade();
    hovered_ = -1;
    TiEffectControl::DoMouseLeave();
}

bool TiChromeOld::HitTest(int x, int y) const
{
    // With selection on, only points over a channel hit, so clicks elsewhere pass through.
    return TiEffectControl::HitTest(x, y) && (!selectEnabled_ || ChannelAt(x, y) >= 0);
}

void TiChromeOld::DoLButtonDown(const TMouseMessage& message)
{
    TiEffectControl::DoLButtonDown(message);
    if (!selectEnabled_)
        return;
    const int channel = ChannelAt(message.X, message.Y);
    if (channel < 0)
        return;
    selectChannel_ = channel;
    if (OnSelectChannel)
        OnSelectChannel(this);
}

void TiChromeOld::AfterShow()
{
    TiEffectControl::AfterShow();
    // Added only when the rule has no director yet, so showing the control again does not add it
    // twice.
    if (TiDirectorOld* director = FindDirector(this); director && !rule_->Director())
        director->AddRule(rule_.get());
}
