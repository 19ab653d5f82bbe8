// Planning film lines: the drawing is filled in once per frame (the
// variable "frame", 0 to N − 1, and "time", its second), which with the
// soundtrack's score gives the product's key; drawing, scoring and
// encoding wait until the product is made.
#include "ToolTitleAudio.h"
#include "ToolTitleDrawingPlan.h"
#include "ToolTitleErrors.h"
#include "ToolTitleExpressions.h"
#include "ToolTitleFiles.h"
#include "ToolTitleMp3.h"
#include "ToolTitleMusic.h"
#include "ToolTitlePlanner.h"
#include "ToolTitleSvg.h"
#include "ToolTitleTemplates.h"
#include "ToolVideo.h"

#include "core/Streams.h"
#include "imaging/iBitmaps.h"
#include "media/VideoContainer.h"

#include <QPainter>
#include <QtGlobal>

#include <cstring>
#include <optional>

namespace {

// Settings of the line that are not variables of its drawing.
const std::set<std::string> cFilmSettings = {"frames", "fps", "codec", "keyint", "music", "kbps"};

struct TFilmLine {
    std::vector<std::string> Documents;
    std::string Codec = "XVID";
    double FPS = 25;
    int KeyInterval = 25;
    std::string Score; // empty: no soundtrack
    std::string ScoreWhere;
    int Kbps = 96;
};

// The drawing laid on white, as the film's 24-bit frame.
std::unique_ptr<TiBitmap> FrameOf(const std::string& document, const std::set<std::string>& families,
                                  const std::string& where)
{
    const QImage drawing = RenderSvg(document, families, where);
    QImage opaque(drawing.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter(&opaque).drawImage(0, 0, drawing);
    auto frame = std::make_unique<TiBitmap>();
    frame->SetStyle(ibColor24);
    frame->SetSize(opaque.width(), opaque.height());
    for (int y = 0; y < opaque.height(); ++y) {
        const QRgb* from = reinterpret_cast<const QRgb*>(opaque.constScanLine(y));
        uint8_t* to = frame->ScanLine(y);
        for (int x = 0; x < opaque.width(); ++x, to += 3) {
            to[0] = uint8_t(qBlue(from[x]));
            to[1] = uint8_t(qGreen(from[x]));
            to[2] = uint8_t(qRed(from[x]));
        }
    }
    return frame;
}

std::string MakeFilm(const TFilmLine& film, const std::set<std::string>& families, const std::string& where)
{
    TiVideoHeader header;
    header.FPS = film.FPS;
    header.Codec = film.Codec;
    if (!film.Score.empty())
        header.Soundtrack = EncodeMp3(Pcm16(SynthesizeMusic(film.Score, film.ScoreWhere), film.ScoreWhere),
                                      film.Kbps, film.ScoreWhere);
    std::unique_ptr<TiBitmap> first = FrameOf(film.Documents[0], families, where);
    header.Width = first->Width();
    header.Height = first->Height();
    std::unique_ptr<TiVideoCodec> codec;
    try {
        codec = FilmCodec(film.Codec, film.KeyInterval);
    } catch (const Exception& error) {
        throw ETitleError(where + ": " + error.what());
    }
    TMemoryStream stream;
    TiVideoWriter writer(stream, header, *codec);
    writer.AddFrame(*first);
    first.reset();
    for (size_t i = 1; i < film.Documents.size(); ++i) {
        const std::unique_ptr<TiBitmap> frame = FrameOf(film.Documents[i], families, where);
        if (frame->Width() != header.Width || frame->Height() != header.Height)
            throw ETitleError(where + ": frame " + std::to_string(i) + " is not the size of frame 0");
        writer.AddFrame(*frame);
    }
    writer.Finish();
    return stream.Bytes();
}

class TFilmPlan : TDrawingLinePlan {
public:
    TFilmPlan(const TRecipeLine& line, const std::string& language, TTitlePlanner& planner)
        : TDrawingLinePlan(line, language, planner, cFilmSettings)
    {
    }

    void Plan()
    {
        NeedWords(line_, 2, "NAME DRAWING frames=N fps=F");
        ReadSettings();
        const std::string drawing = planner_.Source(line_, line_.Words[1]);
        for (int frame = 0; frame < frames_; ++frame)
            film_.Documents.push_back(Document(drawing, frame));
        const TFilmLine film = film_;
        const std::string where = line_.Where;
        planner_.Add(line_, {line_.Words[0]}, Key(), [film, where](const std::set<std::string>& families) {
            return std::vector<std::string>{MakeFilm(film, families, where)};
        }).Drawn = true;
    }

private:
    void ReadSettings()
    {
        if (Setting("frames").empty() || Setting("fps").empty())
            Fail("a film needs frames=N and fps=F");
        frames_ = WholeNumber(line_, "frames", Setting("frames"));
        if (frames_ < 1 || frames_ > 3000)
            Fail("frames is 1 to 3000");
        film_.FPS = WholeNumber(line_, "fps", Setting("fps"));
        if (film_.FPS < 1 || film_.FPS > 60)
            Fail("fps is 1 to 60");
        const std::string codec = Setting("codec");
        if (codec == "rgb")
            film_.Codec = "RGB";
        else if (!codec.empty() && codec != "xvid")
            Fail("codec is xvid (the default) or rgb");
        if (!Setting("keyint").empty())
            film_.KeyInterval = WholeNumber(line_, "keyint", Setting("keyint"));
        if (film_.KeyInterval < 1)
            Fail("keyint is at least 1");
        if (!Setting("kbps").empty())
            film_.Kbps = WholeNumber(line_, "kbps", Setting("kbps"));
        if (!Setting("music").empty()) {
            film_.Score = planner_.Source(line_, Setting("music"));
            film_.ScoreWhere = Setting("music");
        }
    }

    std::string Document(const std::string& drawing, int frame) const
    {
        const TTemplateScope scope = {{"frame", std::to_string(frame)}, {"time", NumberText(frame / film_.FPS)}};
        TTemplateContext context;
        context.Scopes = {&variables_, &scope, &languageScope_, &planner_.Sources().Palette.Common};
        context.Texts = &planner_.Sources().Texts;
        context.Language = language_;
        context.Where = line_.Where;
        return ExpandTemplate(drawing, context);
    }

    std::string Key() const
    {
        TTitleHash key;
        key.Add("film").Add(cTitleMakerVersion).Add(qVersion()).Add(planner_.FontsKey()).Add(film_.Codec);
        key.Add(NumberText(film_.FPS)).Add(film_.KeyInterval).Add(film_.Kbps).Add(film_.Score);
        if (!film_.Score.empty())
            key.Add(Mp3EncoderName());
        for (const std::string& document : film_.Documents)
            key.Add(document);
        return key.Hex();
    }

    TFilmLine film_;
    int frames_ = 0;
};

} // namespace

void PlanFilmLine(const TRecipeLine& line, const std::string& language, TTitlePlanner& planner)
{
    TFilmPlan(line, language, planner).Plan();
}
