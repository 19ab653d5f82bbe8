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
#include "ToolTitleLanguages.h"
#include "ToolTitlePlanner.h"
#include "ToolTitleSpeech.h"
#include "ToolTitleSvg.h"
#include "ToolTitleTemplates.h"
#include "ToolVideo.h"

#include "core/Streams.h"
#include "imaging/iBitmaps.h"
#include "media/VideoContainer.h"

#include <QPainter>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

// Settings of the line that are not variables of its drawing.
const std::set<std::string> cFilmSettings = {"frames", "fps",     "codec", "keyint", "music", "kbps",
                                             "speech", "speechat", "variant", "speed", "pitch"};

// Everything MakeFilm needs, filled in by TFilmPlan::ReadSettings and ReadSpeech and then copied
// by value into the product's Make closure. PlanFilmLine's plan object is a temporary, so the
// product must not point back into it.
struct TFilmLine {
    // One filled-in SVG drawing per frame, in frame order. Documents[0] decides the film's width
    // and height.
    std::vector<std::string> Documents;
    // Kept as XVID unless codec= is rgb or rgba. "RGBA" is the one value that makes MakeFilm draw
    // 32-bit frames with transparency.
    std::string Codec = "XVID";
    double FPS = 25;
    int KeyInterval = 25;
    // The text of the file named by music=, not its name. ScoreWhere keeps that name and is handed
    // to SynthesizeMusic as its place.
    std::string Score; // empty: no music
    std::string ScoreWhere;
    // The soundtrack bitrate given to EncodeMp3. It goes into the key even for a silent film.
    int Kbps = 96;
    // A narration in the soundtrack, alone or over the music: the text in
    // the line's language, from SpeechAt seconds on. Empty: none.
    std::string SpeechText;
    TSpeechVoice Voice;
    // In seconds: speechat= is read in milliseconds and divided by 1000, so 1500 gives 1.5.
    double SpeechAt = 0;
    // The recipe line's place, passed to SynthesizeSpeech.
    std::string Where;
};

// The music lies under a narration at this level.
constexpr float cMusicUnderSpeech = 0.3f;

// The music, the narration, or the narration over the quieter music; the
// sum kept below full scale.
TStereoSound Soundtrack(const TFilmLine& film)
{
    TStereoSound sound;
    if (!film.Score.empty())
        sound = SynthesizeMusic(film.Score, film.ScoreWhere);
    // With no narration, the music is returned untouched, so its level is neither lowered nor
    // normalised.
    if (film.SpeechText.empty())
        return sound;
    const TStereoSound speech = SynthesizeSpeech(film.SpeechText, film.Voice, film.Where);
    const float musicGain = film.Score.empty() ? 1.0f : cMusicUnderSpeech;
    // The first sample frame of the narration: SpeechAt 1.5 gives 1.5 × cTitleSampleRate, rounded
    // down by the conversion.
    const size_t at = size_t(film.SpeechAt * cTitleSampleRate);
    // Long enough for both the music and the narration's end. A narration ending after the music
    // is padded with silence underneath.
    TStereoSound mixed(std::max(sound.Frames(), at + speech.Frames()));
    float peak = 0;
    for (size_t i = 0; i < mixed.Frames(); ++i) {
        // i - at is only computed once i >= at, so the unsigned subtraction cannot wrap.
        const bool speaking = i >= at && i - at < speech.Frames();
        mixed.Left[i] = (i < sound.Frames() ? musicGain * sound.Left[i] : 0) + (speaking ? speech.Left[i - at] : 0);
        mixed.Right[i] = (i < sound.Frames() ? musicGain * sound.Right[i] : 0) + (speaking ? speech.Right[i - at] : 0);
        peak = std::max({peak, std::abs(mixed.Left[i]), std::abs(mixed.Right[i])});
    }
    // Scaling only ever lowers the level. A peak of 1.9 gives a scale of 0.95 / 1.9 = 0.5, while a
    // mix already under 0.95 keeps its level.
    if (peak > 0.95f) {
        const float scale = 0.95f / peak;
        for (size_t i = 0; i < mixed.Frames(); ++i) {
            mixed.Left[i] *= scale;
            mixed.Right[i] *= scale;
        }
    }
    return mixed;
}

// The drawing laid on white, as the film's 24-bit frame; or, for a film
// with transparency, as it is, its alpha turned into the title's
// transparency byte (0 opaque, 255 invisible).
std::unique_ptr<TiBitmap> FrameOf(const std::string& document, const std::set<std::string>& families,
                                  const std::string& where, bool transparent)
{
    const QImage drawing = RenderSvg(document, families, where);
    // For transparency this image is replaced just below by the drawing converted to ARGB32. Its
    // size only matters in the opaque case.
    QImage pixels(drawing.size(), transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (transparent) {
        pixels = drawing.convertToFormat(QImage::Format_ARGB32);
    } else {
        // The drawing is painted over white, so its see-through parts come out white in the 24-bit
        // frame.
        pixels.fill(Qt::white);
        QPainter(&pixels).drawImage(0, 0, drawing);
    }
    // The stride the copy loop writes: 3 bytes per pixel for ibColor24 and 4 for ibColor32.
    const int pixelBytes = transparent ? 4 : 3;
    auto frame = std::make_unique<TiBitmap>();
    frame->SetStyle(transparent ? ibColor32 : ibColor24);
    frame->SetSize(pixels.width(), pixels.height());
    for (int y = 0; y < pixels.height(); ++y) {
        const QRgb* from = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        uint8_t* to = frame->ScanLine(y);
        for (int x = 0; x < pixels.width(); ++x, to += pixelBytes) {
            // Bytes go into the bitmap as blue, green, red and then the transparency byte.
            to[0] = uint8_t(qBlue(from[x]));
            to[1] = uint8_t(qGreen(from[x]));
            to[2] = uint8_t(qRed(from[x]));
            if (transparent)
                to[3] = uint8_t(255 - qAlpha(from[x]));
        }
    }
    return frame;
}

// The soundtrack is encoded first and frame 0 is drawn to fix the header's size. Every frame is
// then drawn, checked and written in turn into a memory stream, so only one frame bitmap is held
// at a time.
std::string MakeFilm(const TFilmLine& film, const std::set<std::string>& families, const std::string& where)
{
    TiVideoHeader header;
    header.FPS = film.FPS;
    header.Codec = film.Codec;
    // A soundtrack is only made when the line has music, a narration or both.
    if (!film.Score.empty() || !film.SpeechText.empty())
        header.Soundtrack = EncodeMp3(Pcm16(Soundtrack(film), where), film.Kbps, where);
    const bool transparent = film.Codec == "RGBA";
    std::unique_ptr<TiBitmap> first = FrameOf(film.Documents[0], families, where, transparent);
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
    // Frame 0 is freed before the others are drawn.
    first.reset();
    for (size_t i = 1; i < film.Documents.size(); ++i) {
        const std::unique_ptr<TiBitmap> frame = FrameOf(film.Documents[i], families, where, transparent);
        // Every frame must match frame 0's size. The index in the message is the same number as
        // the drawing's "frame" variable.
        if (frame->Width() != header.Width || frame->Height() != header.Height)
            throw ETitleError(where + ": frame " + std::to_string(i) + " is not the size of frame 0");
        writer.AddFrame(*frame);
    }
    // Finish must come before the stream's bytes are read.
    writer.Finish();
    return stream.Bytes();
}

// Plans one film recipe line. Plan reads and checks the settings, fills in the drawing for every
// frame, and adds one product whose key is made from all of them.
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
        // All frames are expanded now, at planning time, so the key covers every frame's content.
        // Drawing and encoding wait for Make.
        for (int frame = 0; frame < frames_; ++frame)
            film_.Documents.push_back(Document(drawing, frame));
        // Copies are captured because the plan object does not outlive PlanFilmLine.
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
        // The frame rate must be a whole number here, although TFilmLine stores it as a double.
        film_.FPS = WholeNumber(line_, "fps", Setting("fps"));
        if (film_.FPS < 1 || film_.FPS > 60)
            Fail("fps is 1 to 60");
        const std::string codec = Setting("codec");
        // The lower-case names of the recipe map to the codec names. Empty or "xvid" keeps the
        // default "XVID".
        if (codec == "rgb")
            film_.Codec = "RGB";
        else if (codec == "rgba")
            film_.Codec = "RGBA";
        else if (!codec.empty() && codec != "xvid")
            Fail("codec is xvid (the default), rgb or rgba");
        if (!Setting("keyint").empty())
            film_.KeyInterval = WholeNumber(line_, "keyint", Setting("keyint"));
        // Checked after the optional setting, so the default of 25 also passes through the same
        // rule.
        if (film_.KeyInterval < 1)
            Fail("keyint is at least 1");
        if (!Setting("kbps").empty())
            film_.Kbps = WholeNumber(line_, "kbps", Setting("kbps"));
        if (!Setting("music").empty()) {
            film_.Score = planner_.Source(line_, Setting("music"));
            film_.ScoreWhere = Setting("music");
        }
        ReadSpeech();
    }

    // A narration of the line's language; a text that is the English one
    // (not yet translated) is spoken by the English voice, as narrations are.
    void ReadSpeech()
    {
        film_.Where = line_.Where;
        // Without speech=, any narration setting is an error, so it cannot be silently ignored.
        if (Setting("speech").empty()) {
            for (const char* name : {"speechat", "variant", "speed", "pitch"})
                if (!Setting(name).empty())
                    Fail(std::string(name) + " is a setting of the narration: give speech=TEXTKEY too");
            return;
        }
        // An empty language_ means the name has no "~". A narration is text of one language, so it
        // needs the per-language product.
        if (language_.empty())
            Fail("a film with a narration is made in every language: its name needs a \"~\"");
        const TTitleTexts& texts = planner_.Sources().Texts;
        film_.SpeechText = texts.Text(Setting("speech"), language_, line_.Where);
        // If the language's text equals the English text (it is not translated yet), the English
        // voice speaks it. Otherwise the line's language is used.
        film_.Voice.Language =
            film_.SpeechText == texts.Text(Setting("speech"), "en", line_.Where) ? "en" : language_;
        film_.Voice.Variant = Setting("variant");
        if (!Setting("speed").empty())
            film_.Voice.Speed = WholeNumber(line_, "speed", Setting("speed"));
        if (!Setting("pitch").empty())
            film_.Voice.Pitch = WholeNumber(line_, "pitch", Setting("pitch"));
        if (!Setting("speechat").empty())
            film_.SpeechAt = WholeNumber(line_, "speechat", Setting("speechat")) / 1000.0;
        if (film_.SpeechAt < 0 || film_.SpeechAt > 600)
            Fail("speechat is 0 to 600000 (milliseconds)");
        // The voice and synthesizer names are resolved now so that the key changes whenever either
        // of them changes.
        voiceName_ = SpeechVoiceName(film_.Voice, line_.Where);
        synthesizer_ = SpeechSynthesizerName(line_.Where);
    }

    // "time" is the frame's second: frame 30 at 25 fps gives 1.2. The scopes are listed as the
    // line's variables, then frame and time, then the language scope, then the palette.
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

    // Holds everything the film's bytes depend on. The MP3 encoder name is added only when there
    // is a soundtrack, and the narration fields only when there is a narration.
    std::string Key() const
    {
        TTitleHash key;
        key.Add("film").Add(cTitleMakerVersion).Add(qVersion()).Add(planner_.FontsKey()).Add(film_.Codec);
        key.Add(NumberText(film_.FPS)).Add(film_.KeyInterval).Add(film_.Kbps).Add(film_.Score);
        if (!film_.Score.empty() || !film_.SpeechText.empty())
            key.Add(Mp3EncoderName());
        if (!film_.SpeechText.empty())
            key.Add(synthesizer_).Add(voiceName_).Add(film_.Voice.Speed).Add(film_.Voice.Pitch)
                .Add(film_.SpeechText).Add(NumberText(film_.SpeechAt));
        for (const std::string& document : film_.Documents)
            key.Add(document);
        return key.Hex();
    }

    TFilmLine film_;
    // Checked by ReadSettings to lie between 1 and 3000.
    int frames_ = 0;
    std::string voiceName_;
    std::string synthesizer_;
};

} // namespace

void PlanFilmLine(const TRecipeLine& line, const std::string& language, TTitlePlanner& planner)
{
    // The plan is a temporary; everything the product needs is copied into its closure by Plan.
    TFilmPlan(line, language, planner).Plan();
}
