// Effect controls read from a window's component stream with their nested
// settings, references and sound links, written back, and read again to
// the same text.
#include "iEffectControlsFixtures.h"

#include "core/Streams.h"
#include "pages/EffectControlClasses.h"
#include "pages/PageClasses.h"
#include "pages/iEffectButtonDrawing.h"
#include "pages/iEffectImages.h"
#include "pages/iEffectMaps.h"
#include "pages/iEffectTextImages.h"
#include "components/ComponentReader.h"
#include "components/ComponentWriter.h"
#include "stream/StreamConversions.h"
#include "support/StreamedWindow.h"

using namespace effects_test;

namespace {

// One page holding one control of each effect class, set through nested property paths, a set,
// string lists, a two-line text joined by #13#10, and references to the page, to the image and to
// sounds on the global component "dzwieki"; many properties are left unwritten so that their
// defaults are checked too.
const char* const kStream = R"(object forma: TPageForm
  object iPages: TiPages
    Width = 300
    Height = 200
    object strona: TiPage
      object obraz: TiEffectImage
        Left = 10
        Top = 10
        Width = 40
        Height = 30
        Effect.Bitmap.FileName = 'i\layout\dom.png'
        Effect.Bitmap.Style = ebs8BitsWatermark
        Effect.Mask.Alpha = 40
        Effect.TileX = 1
        Effect.FX.FXData = (
          'TiFXInvert:')
        MaskShape = True
        ScrollBitmap = True
        LoadCache = True
        SoundEnter = dzwieki.wejscie
      end
      object napis: TiEffectTextImage
        Font.Name = 'DejaVu Sans'
        Font.Height = -16
        Text = 'Dom'#13#10'z ogrodem'
        TextAlign = itCenter
        TextWrap = True
        Smooth = 4
        Color = clBlack
        ShadowOffsetX = -2
      end
      object przycisk: TiEffectButtonTile
        Style = ebsRadioButton
        PressCategory = 'kolory'
        OnPressPage = strona
        OnPressScrollControl = obraz
        OnPressScrollStyle = ssDown
        SoundPress = dzwieki.nacisk
        Effect.Bitmap.FileName = 'i\layout\przycisk.png'
        TileOrientation = ioVert
        TilePressed = True
        OnPressURL = 'www.example.org'
      end
      object przycisk2: TiEffectButton
        Bitmap = 'a.png'
        BitmapDisabled = 'b.png'
        EffectMask.Alpha = 10
        Cursor = crDefault
      end
      object przycisk3: TiEffectButtonPro
        EffectHovered.Bitmap.FileName = 'c.png'
        PressRepeat = True
        PressInterval = 40
      end
      object przycisk4: TiEffectButtonColor
        ColorHovered = clRed
        Effect.Bitmap.Color = clRed
      end
      object mapa: TiEffectMap
        FileNames.Strings = (
          'a.png'
          'b.png')
        ColorVisible = [mvHovered]
        ColorPressed = 255
      end
    end
  end
end
)";

// Reads the text into a new form; the test registers the control classes and the sounds' owner
// before calling it, so class names and references such as dzwieki.wejscie can be found.
std::unique_ptr<pages_test::TPageForm> ReadForm(const std::string& text)
{
    auto form = std::make_unique<pages_test::TPageForm>();
    ReadWindowText(*form, text);
    return form;
}

} // namespace

TEST(EffectControlsStreamTest, StreamedControlsKeepTheirSettingsAndWriteThemBackUnchanged)
{
    UseOffscreenApplication();
    RegisterPageClasses();
    RegisterEffectControlClasses();
    TLog log;
    // The sounds live on a separate owner that is registered globally, so the stream can name them
    // as dzwieki.nacisk and dzwieki.wejscie.
    auto sounds = std::make_unique<TComponent>(nullptr);
    sounds->SetName("dzwieki");
    RegisterGlobalComponent(sounds.get());
    auto* enter = new TLoggedSound(sounds.get(), "wejscie", log);
    auto* press = new TLoggedSound(sounds.get(), "nacisk", log);

    auto form = ReadForm(kStream);
    auto* image = StreamedPart<TiEffectImage>(*form, "obraz");
    auto* text = StreamedPart<TiEffectTextImage>(*form, "napis");
    auto* tile = StreamedPart<TiEffectButtonTile>(*form, "przycisk");
    auto* picture = StreamedPart<TiEffectButton>(*form, "przycisk2");
    auto* pro = StreamedPart<TiEffectButtonPro>(*form, "przycisk3");
    auto* color = StreamedPart<TiEffectButtonColor>(*form, "przycisk4");
    auto* map = StreamedPart<TiEffectMap>(*form, "mapa");
    // A null from any lookup ends the test here, before any of the pointers is used.
    ASSERT_TRUE(image && text && tile && picture && pro && color && map);

    EXPECT_EQ(image->Effect()->Bitmap()->FileName(), "i\\layout\\dom.png");
    EXPECT_EQ(image->Effect()->Bitmap()->Style(), TiEffectBitmapStyle::ebs8BitsWatermark);
    // The stream's Effect.Mask.Alpha comes back through the action alpha, which is the mask's
    // alpha.
    EXPECT_EQ(image->GetActionAlpha(), 40);
    EXPECT_EQ(image->Effect()->TileX(), 1);
    EXPECT_EQ(image->Effect()->FX()->GetData(), "TiFXInvert:");
    EXPECT_TRUE(image->MaskShape() && image->ScrollBitmap() && image->LoadCache());
    EXPECT_EQ(image->SoundEnter(), enter);
    // Reading also links the effect to the page the image was placed on.
    EXPECT_EQ(image->Effect()->Container(), image->Parent());

    EXPECT_EQ(text->Text(), "Dom\r\nz ogrodem");
    // The CR LF pair in Text splits it into two edit lines.
    EXPECT_EQ(text->TextEdit()->Count(), 2);
    EXPECT_EQ(text->TextAlign(), TiTextAlign::itCenter);
    EXPECT_EQ(text->Smooth(), 4);
    EXPECT_EQ(text->Color(), clBlack);
    EXPECT_EQ(text->Font()->Name(), "DejaVu Sans");
    EXPECT_EQ(text->ShadowOffsetX(), -2);
    // ShadowOffsetY is not in the stream, so 1 is the value the text image keeps without it.
    EXPECT_EQ(text->ShadowOffsetY(), 1);

    EXPECT_EQ(tile->Style(), TiEffectButtonStyle::ebsRadioButton);
    EXPECT_EQ(tile->PressCategory, "kolory");
    EXPECT_EQ(tile->OnPressPage(), form->FindComponent("strona"));
    EXPECT_EQ(tile->OnPressScrollControl(), image);
    EXPECT_EQ(tile->OnPressScrollStyle, TiScrollStyle::ssDown);
    EXPECT_EQ(tile->SoundPress(), press);
    EXPECT_EQ(tile->TileOrientation(), TiOrientation::ioVert);
    // TileHovered, TileEnabled and the finger cursor are not streamed: they are the tile button's
    // own defaults.
    EXPECT_TRUE(tile->TilePressed() && tile->TileHovered() && tile->TileEnabled());
    EXPECT_EQ(tile->Cursor(), crFinger);

    EXPECT_EQ(picture->PictureName(TiEffectButtonState::esNormal), "a.png");
    EXPECT_EQ(picture->PictureName(TiEffectButtonState::esDisabled), "b.png");
    EXPECT_EQ(picture->GetActionAlpha(), 10);
    // Here the stream sets crDefault explicitly, unlike the tile's finger cursor.
    EXPECT_EQ(picture->Cursor(), crDefault);
    EXPECT_EQ(pro->EffectOf(TiEffectButtonState::esHovered)->Bitmap()->FileName(), "c.png");
    EXPECT_EQ(pro->PressInterval(), 40);
    EXPECT_EQ(color->ColorHovered(), clRed);
    // The stream's clRed for Effect.Bitmap.Color does not last: the expected value is the
    // control's white.
    EXPECT_EQ(color->Color(), clWhite);
    EXPECT_EQ(color->Effect()->Bitmap()->Color(), clWhite); // the normal state's colour
    EXPECT_EQ(map->FileNames()->Count(), 2);
    EXPECT_EQ(map->ColorVisible(), TiEffectMapVisible{TiEffectMapState::mvHovered});
    // The number 255 is read as a colour equal to clRed.
    EXPECT_EQ(map->ColorPressed(), clRed);

    // The sound reference must be written back as owner.name, and TextEdit must not be written at
    // all, since it comes from Text.
    const std::string written = WriteComponentText(*form);
    EXPECT_NE(written.find("SoundEnter = dzwieki.wejscie"), std::string::npos) << written;
    EXPECT_EQ(written.find("TextEdit"), std::string::npos);
    form.reset();
    // The second read and write must give exactly the same text, so a property written with a
    // changed value or in a changed order fails the round trip.
    auto again = ReadForm(written);
    EXPECT_EQ(WriteComponentText(*again), written);

    // The form, whose controls refer to the sounds, is freed before their owner is unregistered;
    // the owner and both sounds are freed when sounds leaves scope.
    again.reset();
    UnregisterGlobalComponent(sounds.get());
}
