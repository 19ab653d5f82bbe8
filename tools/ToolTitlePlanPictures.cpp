// Planning picture and strip lines: the drawings are filled in for every
// tile (state or frame) and row, which gives the product's key; drawing
// them waits until the product is made.
#include "ToolTitleDrawingPlan.h"
#include "ToolTitleErrors.h"
#include "ToolTitleJpeg.h"
#include "ToolTitleExpressions.h"
#include "ToolTitleFiles.h"
#include "ToolTitlePictures.h"
#include "ToolTitlePlanner.h"
#include "ToolTitlePng.h"
#include "ToolTitleSvg.h"
#include "ToolTitleTemplates.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace {

// Settings of the line that are not variables of its drawings.
const std::set<std::string> cPictureSettings = {"mask", "format", "crop", "matte", "states",
                                                "files", "fit", "frames", "columns"};

// What Make needs at making time, copied by value into the product's closure, as the plan object
// is a temporary.
struct TPictureLine {
    // Rows of filled-in drawings, one row per drawing word and one entry per tile, plus the
    // format, matte, crop, mask and tile-file options.
    TPictureSheet Sheet;
    // The name ends in ".jpg": the picture is written as JPEG.
    bool Jpeg = false;
    // When Fit ≥ 0, the drawings keep "w" unexpanded until Make measures the label.
    double Fit = -1; // padding round a fitted label; < 0: the drawing's own width
    // Read from the drawing's variables label, font and size, and from the weight setting. They
    // are read only when fit= is given.
    std::string Label, Font;
    double Size = 0;
    bool Bold = false;
};

class TPicturePlan : TDrawingLinePlan {
public:
    TPicturePlan(const TRecipeLine& line, const std::string& language, TTitlePlanner& planner)
        : TDrawingLinePlan(line, language, planner, cPictureSettings)
    {
    }

    void Plan()
    {
        // A strip takes one or more drawings (rows); a picture takes exactly one.
        const bool strip = line_.Kind == "strip";
        if (line_.Words.size() < 2 || (!strip && line_.Words.size() != 2))
            Fail(strip ? "expected \"strip NAME DRAWING... states=...\"" : "expected \"picture NAME DRAWING\"");
        // Tiles runs before the drawings are expanded: it refuses strip-only settings on a picture
        // and gives the tile list every row is filled in for.
        const std::vector<std::string> tiles = Tiles(strip);
        ReadOptions();
        for (size_t row = 1; row < line_.Words.size(); ++row)
            picture_.Sheet.Documents.push_back(Documents(planner_.Source(line_, line_.Words[row]), tiles));
        // With frames=, the single row is re-laid into rows of columns.
        if (line_.Settings.count("frames"))
            picture_.Sheet.Documents = InColumns(picture_.Sheet.Documents);
        // Fit was set by ReadOptions, so it decides whether the label's variables are read.
        if (picture_.Fit >= 0)
            ReadFit();
        // Case-sensitive, and the name must be longer than ".jpg" itself.
        picture_.Jpeg = line_.Words[0].size() > 4 && line_.Words[0].compare(line_.Words[0].size() - 4, 4, ".jpg") == 0;
        const TPictureLine picture = picture_;
        const std::string where = line_.Where;
        // Names lists the targets in the same order that Make returns its outputs: the picture,
        // then the mask, then the tiles.
        planner_.Add(line_, Names(tiles.size()), Key(), [picture, where](const std::set<std::string>& families) {
            return Make(picture, families, where);
        }).Drawn = true;
    }

private:
    // The tiles of a strip: its states (from the palette), or frames=N
    // tiles that differ only by the variable "frame" (0 to N - 1).
    std::vector<std::string> Tiles(bool strip) const
    {
        const bool states = line_.Settings.count("states") != 0;
        const bool frames = line_.Settings.count("frames") != 0;
        if (!strip) {
            for (const char* name : {"states", "frames", "columns", "files", "fit"}) {
                if (line_.Settings.count(name))
                    Fail(std::string(name) + "= belongs to strips");
            }
            // A picture has one tile with no state, so Context adds no state scope.
            return {""};
        }
        // Exactly one of states= and frames= must be given.
        if (states == frames)
            Fail("a strip needs either states=... (its tiles, left to right) or frames=N");
        if (states && line_.Settings.count("columns"))
            Fail("columns= lays out frames, not states");
        if (states)
            return SplitList(Setting("states"));
        const int count = WholeNumber(line_, "frames", Setting("frames"));
        if (count < 1 || count > 1000)
            Fail("frames is 1 to 1000");
        // frames=N gives N empty state names, so the tiles differ only by "frame".
        return std::vector<std::string>(static_cast<size_t>(count));
    }

    void ReadOptions()
    {
        const std::string format = Setting("format");
        if (format == "gray")
            picture_.Sheet.Format = TPictureFormat::Gray;
        else if (format == "alpha")
            picture_.Sheet.Format = TPictureFormat::Alpha;
        else if (!format.empty() && format != "rgb")
            Fail("format is rgb, gray or alpha");
        // The matte may use palette variables, expanded against the palette's common scope only.
        if (!Setting("matte").empty()) {
            TTemplateContext palette;
            palette.Scopes.push_back(&planner_.Sources().Palette.Common);
            palette.Where = line_.Where;
            picture_.Sheet.Matte = QColor(QString::fromStdString(ExpandTemplate(Setting("matte"), palette)));
            if (!picture_.Sheet.Matte.isValid())
                Fail("matte is a colour (#RRGGBB)");
        }
        if (!Setting("crop").empty()) {
            std::vector<int> numbers;
            for (const std::string& part : SplitList(Setting("crop")))
                numbers.push_back(WholeNumber(line_, "crop", part));
            // Exactly four numbers are needed: x, y, width, height.
            if (numbers.size() != 4)
                Fail("crop is x,y,width,height");
            picture_.Sheet.Crop = QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
        }
        // mask= and files= are used as flags here; Names reads their values.
        picture_.Sheet.Mask = line_.Settings.count("mask") != 0;
        picture_.Sheet.TileFiles = line_.Settings.count("files") != 0;
        // The value of fit= is the padding on each side of the label.
        if (line_.Settings.count("fit"))
            picture_.Fit = WholeNumber(line_, "fit", Setting("fit"));
    }

    // The scopes are listed as the line's variables, then the tile's state, then the language
    // scope, then the palette. With fit, "w" is deferred to making time.
    TTemplateContext Context(const std::string& state) const
    {
        TTemplateContext context;
        context.Scopes.push_back(&variables_);
        if (!state.empty()) {
            const auto found = planner_.Sources().Palette.States.find(state);
            if (found == planner_.Sources().Palette.States.end())
                Fail("no state \"" + state + "\" in the palette");
            context.Scopes.push_back(&found->second);
        }
        context.Scopes.push_back(&languageScope_);
        context.Scopes.push_back(&planner_.Sources().Palette.Common);
        context.Texts = &planner_.Sources().Texts;
        context.Language = language_;
        context.Where = line_.Where;
        if (picture_.Fit >= 0)
            context.Deferred = {"w"};
        return context;
    }

    // The drawing filled in once per tile.
    std::vector<std::string> Documents(const std::string& drawing, const std::vector<std::string>& tiles) const
    {
        std::vector<std::string> documents;
        for (size_t tile = 0; tile < tiles.size(); ++tile) {
            const TTemplateScope frame = {{"frame", std::to_string(tile)}};
            TTemplateContext context = Context(tiles[tile]);
            // The "frame" scope is inserted at index 1, right after the line's variables and
            // before the state.
            context.Scopes.insert(context.Scopes.begin() + 1, &frame);
            documents.push_back(ExpandTemplate(drawing, context));
        }
        return documents;
    }

    // One row of frames laid out in rows of columns=C (as frame animations
    // count them: left to right, then down).
    std::vector<std::vector<std::string>> InColumns(const std::vector<std::vector<std::string>>& rows) const
    {
        if (rows.size() != 1)
            Fail("frames are drawn from one drawing");
        // Without columns=, all frames lie in one row.
        const int columns = line_.Settings.count("columns") ? WholeNumber(line_, "columns", Setting("columns"))
                                                             : static_cast<int>(rows[0].size());
        if (columns < 1)
            Fail("columns is at least 1");
        std::vector<std::vector<std::string>> grid;
        // For example, 5 frames with columns=2 become the rows [0,1], [2,3] and [4]. The last row
        // may be shorter.
        for (size_t i = 0; i < rows[0].size(); ++i) {
            if (i % static_cast<size_t>(columns) == 0)
                grid.emplace_back();
            grid.back().push_back(rows[0][i]);
        }
        return grid;
    }

    void ReadFit()
    {
        // Nothing is deferred, and texts are not escaped, so the label is the text itself as
        // SvgTextWidth measures it.
        TTemplateContext context = Context("");
        context.Deferred.clear();
        context.EscapeTexts = false;
        picture_.Label = TemplateValue("label", context);
        picture_.Font = TemplateValue("font", context);
        picture_.Size = WholeNumber(line_, "size", TemplateValue("size", context));
        picture_.Bold = Setting("weight") == "bold";
    }

    std::vector<std::string> Names(size_t tiles) const
    {
        std::vector<std::string> names = {line_.Words[0]};
        if (picture_.Sheet.Mask)
            names.push_back(Setting("mask"));
        if (picture_.Sheet.TileFiles) {
            const std::string pattern = Setting("files");
            // Exactly one "#" is allowed. files=tile#.png with 3 tiles gives tile0.png, tile1.png
            // and tile2.png.
            if (std::count(pattern.begin(), pattern.end(), '#') != 1)
                Fail("files= needs one \"#\" for the tile's number");
            for (size_t i = 0; i < tiles; ++i)
                names.push_back(std::string(pattern).replace(pattern.find('#'), 1, std::to_string(i)));
        }
        return names;
    }

    std::string Key() const
    {
        const TPictureSheet& sheet = picture_.Sheet;
        TTitleHash key;
        key.Add("picture").Add(cTitleMakerVersion).Add(qVersion()).Add(PngWriterName()).Add(planner_.FontsKey());
        for (const std::vector<std::string>& row : sheet.Documents) {
            // Each row's size comes before its documents, so the same drawings split into rows
            // differently give different keys.
            key.Add(static_cast<long long>(row.size()));
            for (const std::string& document : row)
                key.Add(document);
        }
        // The crop is keyed by its raw setting text and the matte by its colour name.
        key.Add(static_cast<long long>(sheet.Format)).Add(sheet.Matte.name().toStdString()).Add(Setting("crop"));
        key.Add(sheet.Mask).Add(sheet.TileFiles);
        if (picture_.Jpeg)
            key.Add(JpegWriterName());
        key.Add(NumberText(picture_.Fit)).Add(picture_.Label).Add(picture_.Font).Add(NumberText(picture_.Size)).Add(picture_.Bold);
        return key.Hex();
    }

    // Runs at making time. It is static, so it uses only the copied line and the registered
    // families.
    static std::vector<std::string> Make(const TPictureLine& picture, const std::set<std::string>& families,
                                         const std::string& where)
    {
        TPictureSheet sheet = picture.Sheet;
        if (picture.Fit >= 0) {
            // The label's width decides the tile's: "w" in the drawing.
            const double width = SvgTextWidth(picture.Label, picture.Font, picture.Size, picture.Bold);
            // w is the rounded-up label width plus padding on both sides: a width of 57.3 with
            // fit=6 gives 58 + 12 = 70.
            const TTemplateScope fitted = {{"w", NumberText(std::ceil(width) + 2 * picture.Fit)}};
            TTemplateContext context;
            // Only "w" is left to fill in, because every other variable was expanded at planning
            // time.
            context.Scopes.push_back(&fitted);
            context.Where = where;
            for (std::vector<std::string>& row : sheet.Documents) {
                for (std::string& document : row)
                    document = ExpandTemplate(document, context);
            }
        }
        const TPictureFiles files = MakePictureFiles(sheet, families, where);
        // Only the main picture becomes JPEG; the mask and tiles stay as MakePictureFiles gave
        // them.
        std::vector<std::string> outputs = {picture.Jpeg ? JpegFromPng(files.Picture, where) : files.Picture};
        if (sheet.Mask)
            outputs.push_back(files.Mask);
        outputs.insert(outputs.end(), files.Tiles.begin(), files.Tiles.end());
        return outputs;
    }

    TPictureLine picture_;
};

} // namespace

void PlanPictureLine(const TRecipeLine& line, const std::string& language, TTitlePlanner& planner)
{
    // Plan picks picture or strip handling from the line's kind.
    TPicturePlan(line, language, planner).Plan();
}
