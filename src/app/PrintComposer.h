#pragma once
// The brochure of a design on A4 sheets: the colour view, the description
// and parameters with the site plan and the section, and the plans level by
// level, each page under the design's name and over the footer and logo.
// Positions are millimetres on the sheet, drawn at the target's scale; a
// block that does not fit below what the page holds starts a new page.
//
// The same composition serves the preview (page pictures) and the printer.

#include "app/PrintLayout.h"
#include "core/iColors.h"

#include <memory>
#include <string>
#include <vector>

class TCanvas;
class TiBitmap24;
class TiPrintSources;
class TiProjekt;
class TMemoryCanvas;

// Which furniture the plans show.
enum class TiPrintArrangement { None, Default, User };

// What to print (the print window's options) and the design's state.
struct TiPrintJob {
    bool ColourView = true;
    bool Parameters = true;
    bool Plans = true;
    // The colours the colour view is painted in (window colours per channel).
    std::vector<TColor> Colours;
    // The furniture string the plans show (empty: none).
    std::string Arrangement;
    // The line under the design's name ("pl" prints it).
    std::string Authors;
    // The page footer.
    std::string Footer;
    // The title's language: decides the Polish-only parts and the fonts'
    // character set.
    std::string Language;
};

// Where pages go: each NewPage starts a sheet and gives its canvas.
class TiPrintTarget {
public:
    virtual ~TiPrintTarget() = default;
    virtual TCanvas& NewPage() = 0;
};

// Pages as white 24-bit pictures of the sheet at the scale.
class TiPicturePages : public TiPrintTarget {
public:
    explicit TiPicturePages(double pixelsPerMm);
    ~TiPicturePages() override;
    TCanvas& NewPage() override;
    const std::vector<std::unique_ptr<TiBitmap24>>& Pages() const { return pages_; }

private:
    TiPageScale scale_;
    std::vector<std::unique_ptr<TiBitmap24>> pages_;
    std::unique_ptr<TMemoryCanvas> canvas_;
};

// The content area's top and how far its blocks may reach, in millimetres.
inline constexpr double kPrintContentTop = 30.0;
inline constexpr double kPrintContentHeight = 238.0;

class TiPrintComposer {
public:
    TiPrintComposer(TiPrintSources& sources, const TiProjekt& projekt, const TiPrintJob& job);
    ~TiPrintComposer();

    // Draws every page at pixelsPerMm onto target; returns the page count
    // (0 when nothing is chosen: no page is started then).
    int Compose(TiPrintTarget& target, double pixelsPerMm);

private:
    struct TBlock;
    void ColourViewSection();
    void ParametersSection();
    void SitePlanSection();
    void PlanSections();
    // Places a block of that height: on this page when it fits, else on a
    // new one. A block taller than a whole page is placed on a page of its
    // own and cut at the content area's foot.
    void Place(double height, bool extraGap = false);
    void NewPage();
    void DrawPageFrame();

    // Text in a rectangle of millimetres; returns its height in millimetres.
    double Text(const TiMmRect& r, const std::string& text, uint32_t flags, bool measureOnly = false);
    void UseFont(const char* name, double sizeFactor, TColor color, bool bold);
    void UseContentFont(bool bold) { UseFont("Embed 5", 2.0, kTextColor, bold); }
    double LineHeight();
    void Picture(const TiBitmap24& picture, const TiMmRect& r);

    // The content text colour (window colour).
    static constexpr TColor kTextColor = 3881787;

    TiPrintSources& sources_;
    const TiProjekt& projekt_;
    const TiPrintJob& job_;
    TiPrintTarget* target_ = nullptr;
    TCanvas* canvas_ = nullptr;
    TiPageScale scale_{1.0};
    int pages_ = 0;
    // How much of the content area the page's blocks use.
    double y_ = 0;
    std::unique_ptr<TiBitmap24> logo_;
};
