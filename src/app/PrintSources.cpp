/*
 * Supplies the pictures a printout needs, loaded through the loader from the design's folder or
 * the title's layout folder. Load is the common path: a missing, unreadable or empty picture
 * becomes null, so the block that needs it is left out. The colour view and the level plans are
 * composed onto white pictures before being returned.
 */
#include "app/PrintSources.h"

#include "app/Projekty.h"
#include "imaging/iBitmapsOld.h"
#include "resources/iLoaders.h"

#include <exception>

namespace {

std::unique_ptr<TiBitmap24> WhitePicture(int width, int height)
{
    auto picture = std::make_unique<TiBitmap24>();
    picture->SetSize(width, height);
    picture->FillRect(MakeRect(0, 0, width, height), clWhite);
    return picture;
}

} // namespace

std::unique_ptr<TiBitmap24> TiDesignPrintSources::Load(const std::string& name) const
{
    // A missing file returns null without any load being attempted.
    if (!loader_.Exists(name))
        return nullptr;
    auto picture = std::make_unique<TiBitmap24>();
    try {
        picture->LoadFromLoader(loader_, name);
    } catch (const std::exception&) {
        // A damaged picture leaves its block out, as a missing one does.
        return nullptr;
    }
    return picture->IsEmpty() ? nullptr : std::move(picture);
}

std::unique_ptr<TiBitmap24> TiDesignPrintSources::ColourView(const TiProjekt& projekt,
                                                              const std::vector<TColor>& colours)
{
    // Both the view and its band picture must load; if either fails, there is no view.
    auto view = Load(projekt.Folder() + "widok_k1.jpg");
    if (!view)
        return nullptr;
    TiBitmap8 bands;
    try {
        bands.LoadFromLoader(loader_, projekt.Folder() + "widok_m1.jpg");
    } catch (const std::exception&) {
        return nullptr;
    }
    auto picture = WhitePicture(kPrintViewWidth, kPrintViewHeight);
    // The view is centred on a white kPrintViewWidth × kPrintViewHeight picture and painted band
    // by band in the chosen colours.
    const int x = (kPrintViewWidth - view->Width()) / 2, y = (kPrintViewHeight - view->Height()) / 2;
    picture->DrawColorized(*view, bands, x, y, MakeRect(0, 0, view->Width(), view->Height()), colours);
    return picture;
}

std::unique_ptr<TiBitmap24> TiDesignPrintSources::SitePlan(const TiProjekt& projekt)
{
    return Load(projekt.Folder() + "sytuacja.png");
}

std::unique_ptr<TiBitmap24> TiDesignPrintSources::Section(const TiProjekt& projekt)
{
    return Load(projekt.Folder() + "przekroj.png");
}

std::unique_ptr<TiBitmap24> TiDesignPrintSources::LevelPlan(const TiProjekt& projekt, int level,
                                                             const std::string& arrangement)
{
    const std::string stem = projekt.Folder() + "rzut_" + std::to_string(level);
    // The "_~" file is tried first and the plain one is the fallback. For level 2 these are
    // "rzut_2_~.png" and "rzut_2.png".
    auto plan = Load(stem + "_~.png");
    if (!plan)
        plan = Load(stem + ".png");
    if (!plan)
        return nullptr;
    // Furniture is drawn onto the bare plan before framing, and only when a callback is set and
    // the arrangement is not empty.
    if (furniture_ && !arrangement.empty())
        furniture_(level, arrangement, *plan);
    // The white frame adds kPrintPlanMargin on every side, so the result is wider and taller by
    // twice the margin.
    auto framed = WhitePicture(plan->Width() + 2 * kPrintPlanMargin, plan->Height() + 2 * kPrintPlanMargin);
    plan->Draw(*framed, kPrintPlanMargin, kPrintPlanMargin);
    return framed;
}

std::unique_ptr<TiBitmap24> TiDesignPrintSources::Icon(const std::string& name, int frame)
{
    // For "garaz" with frame 1 this loads "i\layout\projekt\ikony\garaz_1.png".
    return Load("i\\layout\\projekt\\ikony\\" + name + "_" + std::to_string(frame) + ".png");
}

std::unique_ptr<TiBitmap24> TiDesignPrintSources::Logo()
{
    return Load(kPrintLogoFile);
}
