#pragma once
// The estate: five houses round a green, seen from five positions. Its
// scene (osiedle_scene) shows one position layer at a time, each with the
// still of its house and a hotspot over the house that opens the house's
// collection in the catalogue; the two arrows turn the view to the next
// house, playing the turning film of that direction from the position's
// frame and stopping at the next house's frame (100 frames a step, 500 a
// full turn). The arrows bob gently every frame of the scene director and
// hop once when the mouse comes over them; a hotspot shows its caption
// while the mouse is over it.
//
// It is a part of the main window (TiFormaTitle): its handlers are the
// window's handlers, named in the stream "TIFORMA".

#include "core/iPoints.h"

#include <string>
#include <vector>

class TiForma;
class TiHandlerList;
class TiItem;
class TiVideo;
class TObject;

class TiFormaEstate {
public:
    explicit TiFormaEstate(TiForma& window);
    virtual ~TiFormaEstate();

    static void AddHandlers(TiHandlerList& handlers);

    // Frames of a turning film from one house to the next.
    static constexpr int StepFrames = 100;

    // The house in front (1 to 5).
    int EstatePosition() const { return position_; }
    bool EstateMoving() const { return moving_; }
    // The estate's state as at start, and its hotspots and arrows found.
    void PrepareEstate();

    // --- Handlers ---

    void talmoren_start_show(TObject* sender);
    void osiedle_navi_click(TObject* sender);
    void osiedle_video_frame(TObject* sender);
    void iDirectorNewFramePrepare(TObject* sender, double seconds);

private:
    struct THotspot {
        TiItem* Button = nullptr;
        TiItem* Out = nullptr;
        TiItem* Over = nullptr;
        TiItem* Title = nullptr;
    };
    struct TArrow {
        TiItem* Button = nullptr;
        TiItem* Animation = nullptr;
        double Base = 0;
    };

    void CollectHotspots();
    void ResetHotspots();
    void ShowPosition(int position);
    void PointEnter(int hotspot, bool entered);
    void ArrowEnter(int arrow, bool entered);
    TiVideo* Video(bool right) const;

    TiForma& window_;
    std::vector<THotspot> hotspots_;
    std::vector<TArrow> arrows_;
    int position_ = 1;
    bool right_ = true;
    bool moving_ = false;
    // The scene director's time for the arrows' bobbing, and the hop of the
    // arrow under the mouse (-1: none).
    double clock_ = 0;
    int hoveredArrow_ = -1;
    double hop_ = 0;
};
