/*
 * Runs the estate scene: it finds the hotspot and arrow items by their numbered names, shows one
 * position layer at a time, and turns between positions by playing the right or left film. A
 * navigation click first advances position_ and sets moving_. osiedle_video_frame then watches the
 * playing film and calls ShowPosition at the new house's frame, which clears moving_ and parks
 * both films at that position's start frames. The hover handlers wired by ResetHotspots swap a
 * hotspot's animations or start an arrow's hop. iDirectorNewFramePrepare moves every arrow each
 * frame and adds the hop to the hovered one.
 */
#include "app/FormaEstate.h"

#include "app/FilmCodec.h"
#include "app/HandlerList.h"
#include "media/iMixers.h"
#include "scenes/iAnimations.h"
#include "scenes/iButtons.h"
#include "scenes/iDirectors.h"
#include "scenes/iDisplays.h"
#include "scenes/iItems.h"
#include "scenes/iScenes.h"
#include "scenes/iVideoItems.h"
#include "windows/NamedParts.h"
#include "windows/forma.h"

#include <cctype>
#include <cmath>
#include <random>

namespace {

// Positions run 1..5; the wrap-around arithmetic in ShowPosition, osiedle_navi_click and
// osiedle_video_frame uses this count.
constexpr int cPositions = 5;
// Frames a second of the hotspots' and arrows' animations.
constexpr double cAnimationFPS = 35;

// n of a name "prefix" + n + "_" + rest (n from 1), with the rest; 0 when
// the name is not of that form.
int NumberedName(const std::string& name, const std::string& prefix, std::string& rest)
{
    // Examples: "point_12_out" gives 12 with rest "out". "point_x" (no digits), "point_3" (nothing
    // after the digits), "point_3out" (no '_') and "point_0_a" (n below 1) all give 0, so the
    // result can serve as false in an if.
    if (name.compare(0, prefix.size(), prefix) != 0)
        return 0;
    size_t end = prefix.size();
    int n = 0;
    while (end < name.size() && std::isdigit(static_cast<unsigned char>(name[end])))
        n = n * 10 + (name[end++] - '0');
    if (end == prefix.size() || end >= name.size() || name[end] != '_' || n < 1)
        return 0;
    rest = name.substr(end + 1);
    return n;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    // Only the end of rest is matched, so "title" and "big_title" both count as a title.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// An animation stopped at its first frame (other items: nothing).
void StopAtFirstFrame(TiItem* item)
{
    if (auto* animation = dynamic_cast<TiAnimation*>(item)) {
        animation->SetFramePlay(false);
        animation->SetFrameActive(0);
    }
}

void PlayFromFirstFrame(TiItem* item)
{
    if (auto* animation = dynamic_cast<TiAnimation*>(item)) {
        // Frame 0 is set before play starts, so the animation restarts from its beginning even if
        // it was part way through.
        animation->SetFrameActive(0);
        animation->SetFramePlay(true);
    }
}

void SetShown(TiItem* item, bool shown)
{
    // A null item is skipped, since a hotspot may lack any of its parts.
    if (item)
        item->SetVisible(shown);
}

} // namespace

TiFormaEstate::TiFormaEstate(TiForma& window) : window_(window) {}

TiFormaEstate::~TiFormaEstate() = default;

void TiFormaEstate::AddHandlers(TiHandlerList& handlers)
{
    using E = TiFormaEstate;
    handlers.Add("talmoren_start_show", &E::talmoren_start_show);
    handlers.Add("osiedle_navi_click", &E::osiedle_navi_click);
    handlers.Add("osiedle_video_frame", &E::osiedle_video_frame);
    handlers.Add("iDirectorNewFramePrepare", &E::iDirectorNewFramePrepare);
}

TiVideo* TiFormaEstate::Video(bool right) const
{
    return NamedPart<TiVideo>(window_, right ? "osiedle_video_right" : "osiedle_video_left");
}

void TiFormaEstate::PrepareEstate()
{
    // The estate's films are prepared with their scene.
    EnsureFilmCodec();
    // Starts at house 1, facing right, with no turn in progress; both films stay hidden until a
    // turn plays one.
    position_ = 1;
    right_ = true;
    moving_ = false;
    for (bool right : {true, false}) {
        if (TiVideo* video = Video(right))
            video->SetVisible(false);
    }
    CollectHotspots();
}

// Items named "point_" + n + "_..." belong to hotspot n (the button, and
// the animations "_out", "_over" and "_title"); "navi_" + n + "_..." to
// arrow n (the button and its animation "_ani"). Each gets Tag n - 1.
void TiFormaEstate::CollectHotspots()
{
    hotspots_.clear();
    arrows_.clear();
    // The fixed seed gives each arrow the same bobbing phase on every run.
    std::mt19937 random(20261218);
    for (int i = 0; i < window_.ComponentCount(); ++i) {
        auto* item = dynamic_cast<TiItem*>(window_.Components(i));
        if (!item)
            continue;
        const std::string& name = item->Name();
        std::string rest;
        if (const int n = NumberedName(name, "point_", rest)) {
            // Numbers need not be contiguous: the list grows to the highest n seen, and entries
            // for missing numbers keep null parts, which all later code skips.
            if (hotspots_.size() < size_t(n))
                hotspots_.resize(n);
            THotspot& spot = hotspots_[n - 1];
            item->SetTag(n - 1);
            // A button takes precedence over the suffix test; a non-button ending in none of the
            // three suffixes is tagged but not stored.
            if (dynamic_cast<TiButtonAbstract*>(item))
                spot.Button = item;
            else if (EndsWith(rest, "out"))
                spot.Out = item;
            else if (EndsWith(rest, "over"))
                spot.Over = item;
            else if (EndsWith(rest, "title"))
                spot.Title = item;
        } else if (const int a = NumberedName(name, "navi_", rest)) {
            if (arrows_.size() < size_t(a))
                arrows_.resize(a);
            TArrow& arrow = arrows_[a - 1];
            item->SetTag(a - 1);
            if (dynamic_cast<TiButtonAbstract*>(item)) {
                arrow.Button = item;
            } else {
                // Any non-button navi item becomes the arrow's animation. Its phase in [0, 1) is
                // added to the clock when it bobs, and its current height becomes the base it bobs
                // round.
                arrow.Animation = item;
                item->SetTagReal(std::uniform_real_distribution<double>(0, 1)(random));
                arrow.Base = item->ViewPositionY();
            }
        }
    }
}

// Every hotspot idle, every arrow still; the buttons report the mouse to
// the estate.
void TiFormaEstate::ResetHotspots()
{
    for (size_t n = 0; n < hotspots_.size(); ++n) {
        THotspot& spot = hotspots_[n];
        SetShown(spot.Out, true);
        PlayFromFirstFrame(spot.Out);
        SetShown(spot.Over, false);
        StopAtFirstFrame(spot.Over);
        if (auto* over = dynamic_cast<TiAnimation*>(spot.Over)) {
            over->SetFrameLoop(true);
            over->SetFrameLoopJump(55);
        }
        StopAtFirstFrame(spot.Title);
        if (auto* title = dynamic_cast<TiAnimation*>(spot.Title))
            title->SetFrameLoop(false);
        // An animated title stays visible at frame 0 and plays on hover; any other title is hidden
        // until hover.
        SetShown(spot.Title, dynamic_cast<TiAnimation*>(spot.Title) != nullptr);
        for (TiItem* item : {spot.Out, spot.Over, spot.Title}) {
            if (auto* animation = dynamic_cast<TiAnimation*>(item))
                animation->SetFrameFPS(cAnimationFPS);
        }
        if (spot.Button) {
            const int hotspot = int(n);
            // Assignment replaces any earlier handler, so running this on every showing does not
            // stack handlers; the lambdas capture the index, not a reference into the vector.
            spot.Button->OnMouseEnter = TiMouseMoveEvent([this, hotspot](TiItem*, TiMouseKeys, TiPointReal) { PointEnter(hotspot, true); });
            spot.Button->OnMouseLeave = TiMouseMoveEvent([this, hotspot](TiItem*, TiMouseKeys, TiPointReal) { PointEnter(hotspot, false); });
        }
    }
    for (size_t a = 0; a < arrows_.size(); ++a) {
        TArrow& arrow = arrows_[a];
        StopAtFirstFrame(arrow.Animation);
        if (auto* animation = dynamic_cast<TiAnimation*>(arrow.Animation))
            animation->SetFrameFPS(cAnimationFPS);
        if (arrow.Button) {
            const int index = int(a);
            arrow.Button->OnMouseEnter = TiMouseMoveEvent([this, index](TiItem*, TiMouseKeys, TiPointReal) { ArrowEnter(index, true); });
            arrow.Button->OnMouseLeave = TiMouseMoveEvent([this, index](TiItem*, TiMouseKeys, TiPointReal) { ArrowEnter(index, false); });
        }
    }
    hoveredArrow_ = -1;
    hop_ = 0;
}

void TiFormaEstate::PointEnter(int hotspot, bool entered)
{
    if (hotspot < 0 || size_t(hotspot) >= hotspots_.size())
        return;
    THotspot& spot = hotspots_[hotspot];
    SetShown(spot.Out, !entered);
    SetShown(spot.Over, entered);
    if (entered) {
        PlayFromFirstFrame(spot.Over);
        // The title plays from where it stands, which is frame 0 after a reset or a leave.
        if (auto* title = dynamic_cast<TiAnimation*>(spot.Title))
            title->SetFramePlay(true);
        else
            SetShown(spot.Title, true);
        if (auto* sound = NamedPart<TiMixerSound>(window_, "button_enter"))
            sound->Play();
    } else {
        // On leave, every part stops at frame 0, including Out, which was playing since the reset.
        StopAtFirstFrame(spot.Out);
        StopAtFirstFrame(spot.Over);
        StopAtFirstFrame(spot.Title);
        if (!dynamic_cast<TiAnimation*>(spot.Title))
            SetShown(spot.Title, false);
    }
}

void TiFormaEstate::ArrowEnter(int index, bool entered)
{
    if (index < 0 || size_t(index) >= arrows_.size())
        return;
    TArrow& arrow = arrows_[index];
    // Each enter or leave restarts the hop timer.
    hop_ = 0;
    if (entered) {
        PlayFromFirstFrame(arrow.Animation);
        // The hop starts from the base height, not from wherever the bobbing had put the arrow.
        if (arrow.Animation)
            arrow.Animation->SetViewPositionY(arrow.Base);
        hoveredArrow_ = index;
        if (auto* sound = NamedPart<TiMixerSound>(window_, "button_enter"))
            sound->Play();
    } else {
        // Clearing the index stops a hop that is still running.
        hoveredArrow_ = -1;
        StopAtFirstFrame(arrow.Animation);
    }
}

// Position p: its layer alone, the arrows, both films stopped and hidden at
// the frames this position starts from.
void TiFormaEstate::ShowPosition(int position)
{
    position_ = position;
    moving_ = false;
    for (int p = 1; p <= cPositions; ++p) {
        if (auto* layer = NamedPart<TiLayer>(window_, "osiedle_layer_" + std::to_string(p)))
            layer->SetVisible(p == position);
    }
    if (auto* navigation = NamedPart<TiLayer>(window_, "osiedle_navi_layer"))
        navigation->SetVisible(true);
    TiVideo* right = Video(true);
    TiVideo* left = Video(false);
    for (TiVideo* video : {right, left}) {
        if (video) {
            video->SetVideoPlay(false);
            video->SetVisible(false);
        }
    }
    // Start times are set only when both films are prepared. The right film starts at frame 100 ×
    // (p − 1) and the left at 100 × ((6 − p) mod 5): for p = 2 these are 100 and 400, and for p =
    // 1 both are 0.
    if (right && left && right->Prepared() && left->Prepared()) {
        right->SetVideoTime(StepFrames * (position - 1) / right->Decoder().VideoFPS());
        left->SetVideoTime(StepFrames * ((6 - position) % cPositions) / left->Decoder().VideoFPS());
    }
}

void TiFormaEstate::talmoren_start_show(TObject*)
{
    // Items are collected again only when neither list holds anything.
    if (hotspots_.empty() && arrows_.empty())
        CollectHotspots();
    // The building guide's estate has no intro film of its own: every
    // showing starts at the house it was left at.
    ShowPosition(position_);
    ResetHotspots();
}

void TiFormaEstate::osiedle_navi_click(TObject* sender)
{
    auto* button = dynamic_cast<TiItem*>(sender);
    // Clicks during a turn are ignored, so position_ cannot run ahead of the film.
    if (!button || moving_)
        return;
    // Only the tag string "right" turns right; any other tag turns left.
    right_ = button->TagString() == "right";
    TiVideo* video = Video(right_);
    if (!video || !video->Prepared())
        return;
    // position_ becomes the target before the film plays, because osiedle_video_frame derives the
    // stop frame from it. Right: 5 → 1, 2 → 3. Left: 1 → 5, 3 → 2.
    position_ = right_ ? position_ % cPositions + 1 : (position_ + cPositions - 2) % cPositions + 1;
    moving_ = true;
    for (int p = 1; p <= cPositions; ++p) {
        if (auto* layer = NamedPart<TiLayer>(window_, "osiedle_layer_" + std::to_string(p)))
            layer->SetVisible(false);
    }
    if (auto* navigation = NamedPart<TiLayer>(window_, "osiedle_navi_layer"))
        navigation->SetVisible(false);
    video->SetVisible(true);
    video->SetVideoPlay(true);
}

// The moving film stops where the new position's house is in front.
void TiFormaEstate::osiedle_video_frame(TObject* sender)
{
    auto* video = dynamic_cast<TiVideo*>(sender);
    // Frames from the other film, or frames arriving when no turn runs, are ignored.
    if (!moving_ || !video || video != Video(right_))
        return;
    // The stop is one step past the start frame of the turn. Right from 1 to 2: start 0, stop 100.
    // Right from 5 to 1: start 400, stop 500. Left from 1 to 5: start 0, stop 100.
    const int stop = right_ ? StepFrames * ((position_ + 3) % cPositions + 1)
                            : StepFrames * ((cPositions - position_) % cPositions + 1);
    // This fires at frame stop − 1 or later, e.g. frame 99 for a stop of 100.
    if (video->Decoder().VideoFrame() + 1 >= stop)
        ShowPosition(position_);
}

// Each frame the arrows bob round their base height; the arrow under the
// mouse drops by 20 pixels and comes back within 0.3 s, once.
void TiFormaEstate::iDirectorNewFramePrepare(TObject* sender, double seconds)
{
    auto* director = dynamic_cast<TiDirector*>(sender);
    // Nothing moves while the director is paused; a sender that is not a director still advances
    // the clock.
    if (director && !director->FramePlay())
        return;
    clock_ += seconds;
    // Each arrow swings 3 units above and below its base at 5 rad/s, a period of about 1.26 s,
    // offset by its own phase.
    for (TArrow& arrow : arrows_) {
        if (arrow.Animation)
            arrow.Animation->SetViewPositionY(arrow.Base + 3 * std::sin(5 * (clock_ + arrow.Animation->TagReal())));
    }
    if (hoveredArrow_ < 0 || size_t(hoveredArrow_) >= arrows_.size() || !arrows_[hoveredArrow_].Animation)
        return;
    TiItem* animation = arrows_[hoveredArrow_].Animation;
    hop_ += seconds;
    const double c = animation->ViewPositionY() - 5;
    // The hop is a parabola over 0.3 s. At hop_ = 0 and at 0.3, x is −1 and 1 and the offset is 0;
    // at 0.15, x is 0 and the arrow stands 20 below c.
    if (hop_ < 0.3) {
        const double x = (hop_ - 0.15) / 0.15;
        animation->SetViewPositionY(c - 20 + 20 * x * x);
    } else {
        // After 0.3 s the hovered index clears, so the hop happens once per enter.
        animation->SetViewPositionY(c);
        hoveredArrow_ = -1;
    }
}
