#pragma once
// The transition styles: moving pictures (push, eject, hide), strips
// (lines), wipes with a bar (cover twice, buffers only), fades (alpha,
// colour) and the styles that keep the current frame in a cache (cover,
// tiles, smooth tiles). The base, its owner protocol and the description
// that creates them are in TransitionHooks.h.
//
// Painting uses the frame of TiTransition::PaintFrame: Step clamped into
// 0 .. Steps, and a transition without steps at its last frame. Fractions
// s/N are computed in floating point and rounded half to even. Missing
// pictures draw nothing, or only what is present.

#include "pages/TransitionHooks.h"

#include <deque>
#include <memory>
#include <vector>

// The transition object of the property's style, with the settings that
// style takes (tsRandom: tsPush .. tsAlpha in a random direction); Steps is
// set by the caller.
std::unique_ptr<TiTransition> CreateStyledTransition(const TiTransitionProperty& property);

// --- Moving pictures ---

class TiTransitionPush : public TiTransition {
    HEARTH_CLASS(TiTransitionPush, TiTransition)
    TiTransitionPush() = default;

    TiDirection Direction() const { return direction_; }
    void SetDirection(TiDirection value) { direction_ = value; }

    void PaintToDC(TCanvas& dc) override;
    void PaintToBuffer(TiBitmap24& buffer, const TRect& rect) override;

private:
    TiDirection direction_ = TiDirection::idDown;
};

class TiTransitionEject : public TiTransitionPush {
    HEARTH_CLASS(TiTransitionEject, TiTransitionPush)
    TiTransitionEject() = default;

    // Draws only the new picture: the target still shows the rest.
    void PaintToDC(TCanvas& dc) override;
    void PaintToBuffer(TiBitmap24& buffer, const TRect& rect) override;
};

class TiTransitionHide : public TiTransitionPush {
    HEARTH_CLASS(TiTransitionHide, TiTransitionPush)
    TiTransitionHide() = default;

    void PaintToDC(TCanvas& dc) override;
    void PaintToBuffer(TiBitmap24& buffer, const TRect& rect) override;
};

class TiTransitionLines : public TiTransitionPush {
    HEARTH_CLASS(TiTransitionLines, TiTransitionPush)
    TiTransitionLines();

    // On a drawing target the number of bands; in a buffer the band period
    // in pixels. Values below 1 count as 1.
    int32_t Size() const { return size_; }
    void SetSize(int32_t value) { size_ = value; }

    // Draws only the strips that appeared since the previous step: the
    // target keeps the earlier ones.
    void PaintToDC(TCanvas& dc) override;
    void PaintToBuffer(TiBitmap24& buffer, const TRect& rect) override;

private:
    int32_t size_ = 20;
};

// --- Bands and bars ---

// The settings of the styles with a band or bar of Color, Size pixels thick,
// at an edge moving in Direction.
class TiBandSettings {
public:
    TiDirection Direction() const { return direction_; }
    void SetDirection(TiDirection value) { direction_ = value; }
    // Thickness of the band or bar; 0 for none.
    int32_t Size() const { return size_; }
    void SetSize(int32_t value) { size_ = value; }
    TColor Color() const { return color_; }
    void SetColor(TColor value) { color_ = value; }

protected:
    TiBandSettings(TiDirection direction, int32_t size, TColor color)
        : direction_(direction), size_(size), color_(color)
    {
    }

private:
    TiDirection direction_;
    int32_t size_;
    TColor color_;
};

// A wipe in a buffer: the first half of the steps wipes the source away, the
// second half wipes the target in, with a bar at the moving edge.
class TiTransitionCoverTwice : public TiTransition, public TiBandSettings {
    HEARTH_CLASS(TiTransitionCoverTwice, TiTransition)
    TiTransitionCoverTwice() : TiBandSettings(TiDirection::idLeft, 1, clWhite) {}

    // Repaints the band the edge crossed, widened by the bar.
    void SetStep(int32_t step) override;
    // Draws nothing: the wipe exists only in buffers.
    void PaintToDC(TCanvas&) override {}
    void PaintToBuffer(TiBitmap24& buffer, const TRect& rect) override;

private:
    // The picture wiped at the frame: the source in the first half, the target after.
    TiBitmap24* PictureAt(const TiTransitionFrame& frame) const;
    // What a frame draws of picture into area: the part of the picture, the
    // position of the moving edge along the wipe, and the bar.
    struct TWipe {
        TRect Part;
        int32_t Edge = 0;
        TRect Bar;
    };
    TWipe WipeAt(const TiTransitionFrame& frame, const TiBitmap24& picture, const TRect& area) const;
};

// --- Fades ---

class TiTransitionAlpha : public TiTransition {
    HEARTH_CLASS(TiTransitionAlpha, TiTransition)
    TiTransitionAlpha();
    ~TiTransitionAlpha() override;

    void PaintToDC(TCanvas& dc) override;
    void PaintToBuffer(TiBitmap24& buffer, const TRect& rect) override;

protected:
    // The frame is composed here and copied to the drawing target in one
    // block: a copy of picture, or without one a black picture of the
    // target's size. Null when there is neither.
    TiBitmap24* ComposeFrom(const TiBitmap24* picture);
    void ShowComposed(TCanvas& dc);

private:
    std::unique_ptr<TiBitmap24> composed_;
};

class TiTransitionColor : public TiTransitionAlpha {
    HEARTH_CLASS(TiTransitionColor, TiTransitionAlpha)
    TiTransitionColor() = default;

    TColor Color() const { return color_; }
    void SetColor(TColor value) { color_ = value; }

    void PaintToDC(TCanvas& dc) override;
    void PaintToBuffer(TiBitmap24& buffer, const TRect& rect) override;

private:
    // The picture shown at the frame and the transparency of the colour over it.
    struct TFade {
        TiBitmap24* Picture = nullptr;
        uint8_t Alpha = 255;
    };
    TFade FadeAt(const TiTransitionFrame& frame) const;

    TColor color_ = clBlack;
};

// --- Styles that keep the current frame in a cache ---

// The cache starts as a copy of the source (a black picture of the target's
// size without one) when the transition starts; each step changes it where
// the frame changed and repaints only that part of the owner.
class TiTransitionCache : public TiTransition {
    HEARTH_CLASS(TiTransitionCache, TiTransition)
    TiTransitionCache();
    ~TiTransitionCache() override;

    // Prepares the cache, then joins the director.
    void Start() override;
    // The whole cache at (0, 0).
    void PaintToDC(TCanvas& dc) override;
    // The cache's part (0, 0, w, h) at (x, y).
    void PaintToBuffer(TiBitmap24& buffer, const TRect& rect) override;

    const TiBitmap24& Cache() const { return *cache_; }

protected:
    TiBitmap24& MutableCache() { return *cache_; }
    // After the cache is ready, before the director is joined.
    virtual void Prepare() {}
    // Restores part of the cache from the source (black without one).
    void RestoreFromSource(const TRect& part);
    // Copies the target's part into the same place of the cache.
    void CopyFromTarget(const TRect& part);
    // Repaints a changed part where the owner can repaint parts; any other
    // owner is repainted whole, once, by CommitChanges.
    void PartChanged(const TRect& part);
    void CommitChanges();

private:
    std::unique_ptr<TiBitmap24> cache_;
    bool wholeChanged_ = false;
};

// The target uncovers over the source from the side Direction names, behind
// a leading band.
class TiTransitionCover : public TiTransitionCache, public TiBandSettings {
    HEARTH_CLASS(TiTransitionCover, TiTransitionCache)
    TiTransitionCover() : TiBandSettings(TiDirection::idUp, 0, clBlack) {}

    void SetStep(int32_t step) override;
};

// Square tiles over a picture, numbered row by row: tile t lies at column
// t mod Columns, row t div Columns; the last column and row may reach past
// the picture.
struct TiTileGrid {
    int32_t Size = 20;
    int32_t Columns = 0;
    int32_t Rows = 0;

    // Columns and rows that cover width by height (a Size below 1 counts as 1).
    void Cover(int32_t width, int32_t height);
    int32_t Count() const { return Columns * Rows; }
    TRect TileRect(int32_t tile) const;
};

// The numbers in random order: each a random pick among those not yet taken.
std::vector<int32_t> ShuffledTiles(std::vector<int32_t> tiles);

class TiTransitionTile : public TiTransitionCache {
    HEARTH_CLASS(TiTransitionTile, TiTransitionCache)
    TiTransitionTile() = default;

    // Tile size; values below 1 count as 1.
    int32_t Size() const { return grid_.Size; }
    void SetSize(int32_t value) { grid_.Size = value; }
    const TiTileGrid& Grid() const { return grid_; }
    // The tiles in the order they appear.
    const std::vector<int32_t>& Order() const { return order_; }

    void SetStep(int32_t step) override;

protected:
    void Prepare() override;

private:
    TiTileGrid grid_;
    std::vector<int32_t> order_;
    // The tiles at the front of the order that have appeared.
    size_t shown_ = 0;
};

class TiTransitionTileSmooth : public TiTransitionCache {
    HEARTH_CLASS(TiTransitionTileSmooth, TiTransitionCache)
    TiTransitionTileSmooth() = default;

    // Tile size; values below 1 count as 1.
    int32_t Size() const { return grid_.Size; }
    void SetSize(int32_t value) { grid_.Size = value; }
    // How many chunks a line of tiles is split into (values below 1 count as 1).
    int32_t Length() const { return length_; }
    void SetLength(int32_t value) { length_ = value; }
    // Blend stages between the source and the target (values below 0 count as 0).
    int32_t Fading() const { return fading_; }
    void SetFading(int32_t value) { fading_ = value; }
    TiDirection Direction() const { return direction_; }
    void SetDirection(TiDirection value) { direction_ = value; }

    const TiTileGrid& Grid() const { return grid_; }
    // Stage 0 waits, stages 1 .. Fading blend, stage Fading + 1 is done.
    const std::vector<std::deque<int32_t>>& Stages() const { return stages_; }

    // Runs one step for each step from the current one to the new one.
    void SetStep(int32_t step) override;

protected:
    void Prepare() override;

private:
    int32_t FadingStages() const;
    // The lines of tiles in the order the wave passes them, each shuffled.
    std::vector<std::deque<int32_t>> Lines() const;
    // Stage 0: the lines, chunk by chunk, each line starting a round after
    // the one before.
    void QueueLines(std::vector<std::deque<int32_t>> lines);
    void RunStep();
    // How many waiting tiles start to blend at the step.
    size_t TilesStartingAt(int32_t step) const;
    void MoveToStage(int32_t tile, int32_t stage);

    TiTileGrid grid_;
    int32_t length_ = 10;
    int32_t fading_ = 3;
    TiDirection direction_ = TiDirection::idLeft;
    std::vector<std::deque<int32_t>> stages_;
};

// Registers the stream classes of transitions.
void RegisterTransitionClasses();
