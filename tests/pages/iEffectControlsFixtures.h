#pragma once
// Helpers of the effect-control tests: a shown page of a page set whose
// loader reads pictures (".efx", see imaging/EffectFixtures.h) from a
// temporary folder, sounds that note when they play, and pictures made of
// coloured tiles and gray masks.

#include "PageFixtures.h"
#include "imaging/EffectFixtures.h"

#include "imaging/iBitmapsOld.h"
#include "pages/SoundLinks.h"
#include "pages/iPages.h"
#include "platform/Cursors.h"

#include <memory>
#include <string>
#include <vector>

namespace effects_test {

using pages_test::BufferColor;
using pages_test::clBrick;
using pages_test::clLeaf;
using pages_test::clSand;
using pages_test::clSlate;
using pages_test::ImageColor;
using pages_test::TLog;

// A sound that notes its name in a log when it plays.
class TLoggedSound : public TiPlayableSound {
public:
    TLoggedSound(TComponent* owner, const std::string& name, TLog& log) : TiPlayableSound(owner), log_(log)
    {
        SetName(name);
    }
    void Play() override { log_.push_back(Name()); }

private:
    TLog& log_;
};

// The picture file of a strip of tiles of width x height, one per colour,
// side by side (or one below the other).
inline std::string Strip(int width, int height, const std::vector<TColor>& colors, bool down = false)
{
    TiBitmap24 strip;
    const int count = static_cast<int>(colors.size());
    strip.SetSize(down ? width : width * count, down ? height * count : height);
    for (int i = 0; i < count; ++i)
        strip.FillRect(down ? MakeRect(0, i * height, width, height) : MakeRect(i * width, 0, width, height),
                       colors[size_t(i)]);
    return effects::EncodePicture(strip);
}

// The picture file of a gray picture of width x height in background, with
// area in value.
inline std::string GrayPicture(int width, int height, uint8_t background, const TRect& area = {},
                               uint8_t value = 0)
{
    TiBitmap8 picture;
    picture.SetSize(width, height);
    picture.Fill(background);
    for (int y = area.Top; y < area.Top + area.Height; ++y)
        for (int x = area.Left; x < area.Left + area.Width; ++x)
            picture.ScanLine(y)[x] = value;
    return effects::EncodePicture(picture);
}

// A 300 x 200 page set on a shown form, with one sand-coloured page,
// "page", whose loader reads the test's pictures.
class EffectPageTest : public testing::Test {
protected:
    void SetUp() override
    {
        UseOffscreenApplication();
        form = std::make_unique<pages_test::TPageForm>();
        pages = new TiPages(form.get());
        pages->SetName("pages");
        pages->SetBounds(0, 0, 300, 200);
        pages->SetParent(form.get());
        pages->Loader()->SetBaseDir(pictures.Loader.BaseDir());
        page = NewPage("page", clSand);
    }
    void TearDown() override
    {
        SetScreenCursor(crDefault);
        form.reset();
        RunFor(1);
    }

    TiPage* NewPage(const std::string& name, TColor color)
    {
        auto* newPage = new TiPage(form.get());
        newPage->SetName(name);
        newPage->SetColor(color);
        newPage->SetParent(pages);
        return newPage;
    }
    // A control of class C on a page (the first page unless another is
    // named).
    template<class C>
    C* New(const std::string& name, const TRect& bounds, TiPage* on = nullptr)
    {
        auto* control = new C(form.get());
        control->SetName(name);
        control->SetBoundsRect(bounds);
        control->SetParent(on ? on : page);
        return control;
    }
    // Shows the first page: its controls load and it is composed.
    void Start()
    {
        pages->SetStartPage(page);
        pages->Start();
    }
    // Page changes without transitions end at once.
    void ChangeTo(TiPage* next) { pages->GoToPage(next); }

    // What the page shows on the screen, and what it has composed.
    TColor Shown(int x, int y) { return ImageColor(Snapshot(page), x, y); }
    TColor Composed(int x, int y) { return BufferColor(*page->BackBuffer(), x, y); }

    TNotifyEvent Note(const std::string& what)
    {
        return TNotifyEvent([this, what](TObject*) { log.push_back(what); });
    }

    effects::TPictureFolder pictures;
    TLog log;
    std::unique_ptr<pages_test::TPageForm> form;
    TiPages* pages = nullptr;
    TiPage* page = nullptr;
};

// An effect drawn with its mask's Alpha over a colour, on each channel:
// under + floor((over - under) * (255 - alpha) / 256).
inline TColor FadedColor(TColor under, TColor over, int alpha)
{
    TColor result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int u = int(under >> shift) & 255;
        const int o = int(over >> shift) & 255;
        result |= TColor(fixtures::Blend(u, o, 255 - alpha)) << shift;
    }
    return result;
}

} // namespace effects_test
