// Links, partner content and the document shelf end to end: what each
// opens goes to the shell seam (recorded here, never opened), the notice
// shows while it opens, and what is missing is reported.
#include "ShellFixtures.h"

#include "core/LanguageTables.h"
#include "pages/iEffectTexts.h"
#include "platform/FlatListBoxes.h"
#include "platform/Widgets.h"
#include "support/ScopedHooks.h"

#include <QListWidget>

using namespace title_test;

namespace {

class LinksTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        shell_ = std::make_unique<TScopedShellOpen>([this](const TShellRequest& request) {
            Opened.push_back(request);
            return true;
        });
    }

    void TearDown() override
    {
        shell_.reset();
        ShellTest::TearDown();
    }

    // Clicks a control and waits for what it opens.
    void ClickAndWait(const std::string& name, size_t opened)
    {
        RunFor(500);
        Click(name);
        RunUntil([&] { return Opened.size() >= opened; }, 2000);
        RunFor(100);
    }

    bool NoticeShown(const char* icon)
    {
        return Part<TControl>(*window, "otworz_partnerzy_grupa")->Visible() && Part<TControl>(*window, icon)->Visible();
    }

    std::vector<TShellRequest> Opened;

private:
    std::unique_ptr<TScopedShellOpen> shell_;
};

TEST_F(LinksTest, PartnersOpenTheirPagesDocumentsAndPresentationsAndAMissingProgramIsReported)
{
    ASSERT_NO_FATAL_FAILURE(Start(2, "lt", "budowa_start"));
    Go("budowa_start_partnerzy", "partnerzy");

    ClickAndWait("partner_przycisk_1", 1);
    ASSERT_EQ(Opened.size(), 1u);
    EXPECT_EQ(Opened[0].File, "http://www.plytine-ausra.example/");
    EXPECT_TRUE(NoticeShown("otworz_partnerzy_www"));
    EXPECT_FALSE(Part<TControl>(*window, "otworz_partnerzy_mm")->Visible());
    ClickAndWait("otworz_partnerzy_ok", 1);
    EXPECT_FALSE(Part<TControl>(*window, "otworz_partnerzy_grupa")->Visible());

    // A document of the title's folder, opened in its own folder.
    ClickAndWait("partner_przycisk_2", 2);
    ASSERT_EQ(Opened.size(), 2u);
    EXPECT_EQ(Opened[1].File, DataFolder() + "i\\pliki\\dachy_lt.pdf");
    EXPECT_EQ(Opened[1].Folder, DataFolder() + "i\\pliki\\");
    EXPECT_TRUE(Opened[1].Parameters.empty());
    EXPECT_TRUE(FileExists(Opened[1].File));

    // The presentation: without the title's own viewer, the desktop's.
    ClickAndWait("partner_przycisk_3", 3);
    ASSERT_EQ(Opened.size(), 3u);
    EXPECT_EQ(Opened[2].File, DataFolder() + "i\\pliki\\prezentacje\\okna_lt.pdf");
    EXPECT_TRUE(NoticeShown("otworz_partnerzy_mm"));

    // The estimator program is not in the title's folder: a message, and
    // nothing goes to the shell.
    ExpectMessages = true;
    ClickAndWait("partner_przycisk_4", 4);
    EXPECT_EQ(Opened.size(), 3u);
    ASSERT_EQ(Messages.Requests.size(), 1u);
    EXPECT_NE(Messages.Requests[0].Text.find(CodePageToUtf8(LanguageText("otworz_brak"))), std::string::npos);
    EXPECT_NE(Messages.Requests[0].Text.find("i\\pliki\\partnerzy\\kosztorysant"), std::string::npos);

    // The notice closes by itself after five seconds.
    ASSERT_TRUE(RunUntil([&] { return !Part<TControl>(*window, "otworz_partnerzy_grupa")->Visible(); }, 8000));

    // Link texts: a web address and a mail address written as they are.
    auto* web = Part<TiEffectText>(*window, "partnerzy_www");
    const TColor plain = web->Font()->Color();
    MouseMove(pages, web->Left() + 10, web->Top() + web->Height() / 2);
    RunFor(100);
    EXPECT_EQ(web->Font()->Color(), static_cast<TColor>(11165246));
    EXPECT_TRUE(web->Font()->Style().Contains(TFontStyle::fsUnderline));
    MouseMove(pages, 300, 150);
    RunFor(100);
    EXPECT_EQ(web->Font()->Color(), plain);
    EXPECT_FALSE(web->Font()->Style().Contains(TFontStyle::fsUnderline));
    ClickAndWait("partnerzy_www", 4);
    ClickAndWait("partnerzy_email", 5);
    ASSERT_EQ(Opened.size(), 5u);
    EXPECT_EQ(Opened[3].File, "http://www.jodla-pracownia.example");
    EXPECT_EQ(Opened[4].File, "mailto:biuro@jodla-pracownia.example");

    // The banner opens the partner of the picture it shows.
    ClickAndWait("partnerzy_banner_przycisk", 6);
    ASSERT_EQ(Opened.size(), 6u);
    EXPECT_EQ(Opened[5].File.rfind("http://", 0), 0u);
}

TEST_F(LinksTest, TheShelfOpensItsGuideAndTheSheetsLinksTheirAddresses)
{
    ASSERT_NO_FATAL_FAILURE(Start(2, "lt", "budowa_start"));
    Go("budowa_start_wzory", "wzory_pisma");
    ClickAndWait("pdf_poradnik", 1);
    ASSERT_EQ(Opened.size(), 1u);
    EXPECT_EQ(Opened[0].File, DataFolder() + "i\\pliki\\poradnik_lt.pdf");
    EXPECT_TRUE(FileExists(Opened[0].File));

    Go("header_menu_home", "budowa_start");
    Go("budowa_start_adresy", "adresy");
    auto* map = Part<TControl>(*window, "adresy_mapa");
    MouseClick(pages, map->Left() + 60, map->Top() + 70);
    RunFor(500);
    Click("adres_powiat_button");
    auto* list = Part<TFlatListBox>(*window, "adres_powiat_list");
    ASSERT_TRUE(RunUntil([&] { return list->Visible(); }, kPatience));
    auto* widget = static_cast<QListWidget*>(WidgetOf(list));
    const QRect item = widget->visualItemRect(widget->item(list->Items()->IndexOf("Lipnica (miasto na prawach powiatu)")));
    const QPoint at = widget->viewport()->mapTo(widget, item.center());
    MouseClick(list, at.x(), at.y());
    ASSERT_TRUE(RunUntil([&] { return window->SheetShown(); }, kPatience));
    RunFor(500);

    // The district office's e-mail: the first link after the heading.
    TiEffectText* mail = nullptr;
    for (int i = 0; i < window->ComponentCount(); ++i) {
        auto* text = dynamic_cast<TiEffectText*>(window->Components(i));
        if (text && text->TagString == "mailto:um@lipnica.example")
            mail = text;
    }
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(mail->Text(), "um@lipnica.example");
    EXPECT_EQ(mail->Cursor(), 1113);
    MouseClick(pages, mail->Left() + 5, mail->Top() + mail->Height() / 2);
    ASSERT_TRUE(RunUntil([&] { return Opened.size() == 2; }, 2000));
    EXPECT_EQ(Opened[1].File, "mailto:um@lipnica.example");
    EXPECT_TRUE(NoticeShown("otworz_partnerzy_www"));
}

} // namespace
