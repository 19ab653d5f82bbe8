#pragma once
// TiChromeOld: a house picture whose surfaces can be repainted: a gray
// shaded picture and a channel map of one picture-sized weight band per
// surface (stacked from the top), drawn as the picture multiplied by each
// band's colour.
//
// The pictures come frame by frame from files (a name pattern or a list),
// kept compressed while loaded; only the frame on show is decoded. An owner
// may instead give a picture and map of its own (the catalogue's
// thumbnails), which then take precedence.
//
// With HoverEnabled the surface under the mouse flashes and pulses (a
// director rule, TiChromeRule, runs the animation while the page is shown).
// With SelectEnabled a click on a surface chooses it (SelectChannel,
// OnSelectChannel), and a click where no surface is falls through to the
// control below.

#include "app/ChromeFrames.h"
#include "app/ChromeHighlight.h"
#include "core/StringLists.h"
#include "core/iColors.h"
#include "pages/iEffectControls.h"

#include <memory>
#include <string>
#include <vector>

class TiBitmap24;
class TiBitmap8;
class TiChromeRule;

class TiChromeOld : public TiEffectControl {
    HEARTH_CLASS(TiChromeOld, TiEffectControl)
    explicit TiChromeOld(TComponent* owner);
    ~TiChromeOld() override;

    // --- Files (read by Load) ---

    // "#" is replaced by the frame number.
    const std::string& BitmapFileName() const { return bitmapFileName_; }
    void SetBitmapFileName(const std::string& value) { bitmapFileName_ = value; }
    // One picture per frame, used when BitmapFileName is empty.
    TStringList* BitmapFileList() { return &bitmapFileList_; }
    // May name one file per band, separated by ",".
    const std::string& ChannelFileName() const { return channelFileName_; }
    void SetChannelFileName(const std::string& value) { channelFileName_ = value; }
    TStringList* ChannelFileList() { return &channelFileList_; }

    // 1..FrameCount; other values and the frame on show are ignored.
    int Frame() const { return frame_; }
    void SetFrame(int value);
    int FrameCount() const { return frameCount_; }
    void SetFrameCount(int value);
    // Frames read by the last Load (0: nothing to show).
    int FramesLoaded() const { return int(frames_.size()); }

    // The decoded picture and map of the frame on show (empty without).
    const TiBitmap24& Picture() const { return *picture_; }
    const TiBitmap8& ChannelMap() const { return *map_; }

    // --- Surfaces ---

    int SelectChannel() const { return selectChannel_; }
    void SetSelectChannel(int value) { selectChannel_ = value; }
    bool SelectEnabled() const { return selectEnabled_; }
    void SetSelectEnabled(bool value) { selectEnabled_ = value; }
    bool HoverEnabled() const { return hoverEnabled_; }
    void SetHoverEnabled(bool value);
    // Picture and map mirrored left to right.
    bool FlipHorizontal() const { return flipHorizontal_; }
    void SetFlipHorizontal(bool value);
    // A click chose a surface.
    TNotifyEvent OnSelectChannel;

    // The owner's picture and map, drawn when both are set; they stay the
    // owner's. Null clears them.
    void SetExternal(const TiBitmap24* picture, const TiBitmap8* map);
    const TiBitmap24* ExternalPicture() const { return externalPicture_; }

    // The colour of a channel (band); channels without one are white.
    // Setting channel i makes channels 0..i exist.
    TColor ChannelColor(int channel) const;
    int ChannelCount() const { return int(colors_.size()); }
    void SetChannelColor(int channel, TColor color);
    void SetChannelColors(const std::vector<TColor>& colors);
    // The colour a channel is drawn in now (its highlight applied).
    TColor EffectiveColor(int channel) const;
    // The surface at (x, y) in the control's coordinates: the band weighing
    // most there when it weighs more than 64 (the lower band on a tie), else
    // -1.
    int ChannelAt(int x, int y) const;
    int HoveredChannel() const { return hovered_; }

    // The view in its chosen colours, without highlight, as large as the
    // control (black where the picture does not reach).
    void DrawPlain(TiBitmap24& target) const;

    // One frame of the highlight animation; redraws while a surface moves.
    void AnimateHighlight();

    // --- TiControl ---

    void Paint(TiBitmap24& buffer) override;
    bool HitTest(int x, int y) const override;
    void DoLButtonDown(const TMouseMessage& message) override;
    void DoMouseMove(const TMouseMessage& message) override;
    void DoMouseLeave() override;
    void AfterShow() override;

protected:
    void LoadMedia(TiLoader* loader) override;
    void UnloadMedia() override;

private:
    const TiBitmap24* ShownPicture() const;
    const TiBitmap8* ShownMap() const;
    void GrowChannels(int count);
    void DecodeFrame();
    void Draw(TiBitmap24& target, int x, int y, const std::vector<TColor>& colors) const;

    std::string bitmapFileName_;
    TStringList bitmapFileList_;
    std::string channelFileName_;
    TStringList channelFileList_;
    int frame_ = 1;
    int frameCount_ = 1;
    int selectChannel_ = -1;
    bool selectEnabled_ = false;
    bool hoverEnabled_ = false;
    bool flipHorizontal_ = false;

    std::vector<TiChromeFrameFiles> frames_;
    std::unique_ptr<TiBitmap24> picture_;
    std::unique_ptr<TiBitmap8> map_;
    const TiBitmap24* externalPicture_ = nullptr;
    const TiBitmap8* externalMap_ = nullptr;

    std::vector<TColor> colors_;
    std::vector<TiChromeHighlight> highlights_;
    int hovered_ = -1;
    std::unique_ptr<TiChromeRule> rule_;
};
