#pragma once
// Where the pictures of a printed brochure come from. The composer asks for
// each part of a design's pages through this interface, so that the views
// the design pages show (the colour view as repainted, the plans with the
// user's furniture) can be handed to it by whoever draws them.
//
// Every picture is the caller's; null means the design has no such picture
// and its block is left out.

#include "core/iColors.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TiBitmap24;
class TiLoader;
class TiProjekt;

// The colour view's size in pixels.
inline constexpr int kPrintViewWidth = 600;
inline constexpr int kPrintViewHeight = 470;
// The white margin round a printed plan, in pixels.
inline constexpr int kPrintPlanMargin = 30;

class TiPrintSources {
public:
    virtual ~TiPrintSources() = default;

    // The colour view (kPrintViewWidth × kPrintViewHeight) with its surfaces
    // in colours (window colours, one per channel).
    virtual std::unique_ptr<TiBitmap24> ColourView(const TiProjekt& projekt, const std::vector<TColor>& colours) = 0;
    // The site plan and the cross-section.
    virtual std::unique_ptr<TiBitmap24> SitePlan(const TiProjekt& projekt) = 0;
    virtual std::unique_ptr<TiBitmap24> Section(const TiProjekt& projekt) = 0;
    // The plan of level (1..5) with its white margin, the pieces of the
    // arrangement (the furniture string; empty: none) drawn in.
    virtual std::unique_ptr<TiBitmap24> LevelPlan(const TiProjekt& projekt, int level,
                                                  const std::string& arrangement) = 0;
    // A frame of one of the design's summary icons ("styl", "garaz" …).
    virtual std::unique_ptr<TiBitmap24> Icon(const std::string& name, int frame) = 0;
    // The logo at the foot of every page.
    virtual std::unique_ptr<TiBitmap24> Logo() = 0;
};

// Draws the pieces of an arrangement (the furniture string) that stand on
// level (1..5) into plan, the level's picture as the design's folder holds
// it.
using TiPrintFurniture = std::function<void(int level, const std::string& arrangement, TiBitmap24& plan)>;

// The pictures the design's folder holds: the front view and its band map
// recoloured (centred on white), "sytuacja.png", "przekroj.png", the plans
// "rzut_N_~.png" or "rzut_N.png" with the furniture drawn in by furniture
// (none without it), framed in white, the project page's icons and the
// print window's logo.
class TiDesignPrintSources : public TiPrintSources {
public:
    explicit TiDesignPrintSources(TiLoader& loader, TiPrintFurniture furniture = {})
        : loader_(loader), furniture_(std::move(furniture))
    {
    }

    std::unique_ptr<TiBitmap24> ColourView(const TiProjekt& projekt, const std::vector<TColor>& colours) override;
    std::unique_ptr<TiBitmap24> SitePlan(const TiProjekt& projekt) override;
    std::unique_ptr<TiBitmap24> Section(const TiProjekt& projekt) override;
    std::unique_ptr<TiBitmap24> LevelPlan(const TiProjekt& projekt, int level, const std::string& arrangement) override;
    std::unique_ptr<TiBitmap24> Icon(const std::string& name, int frame) override;
    std::unique_ptr<TiBitmap24> Logo() override;

private:
    std::unique_ptr<TiBitmap24> Load(const std::string& name) const;

    TiLoader& loader_;
    TiPrintFurniture furniture_;
};

// The logo picture the print window's slide show names first.
inline constexpr const char* kPrintLogoFile = "i\\layout\\druk\\~\\korvel.png";
