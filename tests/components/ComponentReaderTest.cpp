/*
 * Tests reading component trees from their text form and writing them back as text, using two test
 * classes that SetUp registers by name. ReadText converts the text to binary with
 * StreamTextToBinary and reads it into an existing root. ErrorOf does the same into a throwaway
 * window and returns the format error's message. Both test classes append their names to the
 * shared LoadedOrder list when Loaded runs, and SetUp clears that list, so a test can check the
 * order in which loading finished. TPaint is reached only through TBrick's Paint property, by
 * dotted names.
 */
#include "core/Streams.h"
#include "components/ClassRegistry.h"
#include "components/ComponentReader.h"
#include "components/ComponentWriter.h"
#include "components/Components.h"
#include "components/Properties.h"
#include "stream/StreamConversions.h"
#include "stream/StreamErrors.h"

#include <gtest/gtest.h>

enum class TShade { shLight, shDark };
HEARTH_ENUM_NAMES(TShade, "shLight", "shDark");
enum class TEdge { edTop, edLeft, edBottom };
HEARTH_ENUM_NAMES(TEdge, "edTop", "edLeft", "edBottom");

namespace {

// Shared by every test through a function-local static; SetUp clears it before each test.
std::vector<std::string>& LoadedOrder()
{
    static std::vector<std::string> order;
    return order;
}

const TIntegerIdents& ColourIdents()
{
    // Names that the Colour property accepts in place of numbers. In the first test, clBlue is
    // read as 0xFF0000.
    static const TIntegerIdents idents{{{"clRed", 0xFF}, {"clBlue", 0xFF0000}}};
    return idents;
}

// An owned sub-object reached by dotted paths ("Paint.Colour").
class TPaint : public TPersistent {
    HEARTH_CLASS(TPaint, TPersistent)
    int Colour = 0;
    TShade Shade = TShade::shLight;
    // Read through the dotted path Paint.Notes.Strings, as a list of quoted lines in parentheses.
    TStringList Notes;
};

const TClassInfo& TPaint::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TPaint>("TPaint", {
        Property("Colour", &TPaint::Colour).WithIdents(&ColourIdents()),
        Property("Shade", &TPaint::Shade),
        Property("Notes", &TPaint::Notes),
    });
    return info;
}

class TBrick : public TComponent {
    HEARTH_CLASS(TBrick, TComponent)
    using TComponent::TComponent;

    int Width = 10;
    int Depth = 0;
    double Scale = 1.0;
    std::string Caption;
    TSet<TEdge> Edges;
    // Held by value. Its properties are set in place through Paint.Colour and Paint.Shade, and it
    // is not a component of the window.
    TPaint Paint;
    TNotifyEvent OnClick;
    TBrick* Next() const { return next_; }
    void SetNext(TBrick* next) { next_ = next; }
    // Set by SetParentComponent while reading. It is the enclosing object, which for inner differs
    // from the owner: the window owns all three bricks.
    TComponent* Parent = nullptr;
    std::vector<TComponent*> Children;

    // The reader calls this for each nested object. Only a TBrick parent records the child, so a
    // brick directly under the window gets its Parent but joins no Children list.
    void SetParentComponent(TComponent* parent) override
    {
        Parent = parent;
        if (auto* brick = dynamic_cast<TBrick*>(parent))
            brick->Children.push_back(this);
    }
    // Hands the read children to the writer, which is why c is written nested inside b in the
    // writing test.
    void GetChildren(std::vector<TComponent*>& children) const override { children = Children; }
    void Loaded() override
    {
        TComponent::Loaded();
        LoadedOrder().push_back(Name());
    }

private:
    // A forward name such as Next = second is resolved once the named brick has been read.
    TComponentRef<TBrick> next_;
};

const TClassInfo& TBrick::StaticClassInfo()
{
    // Depth is AlwaysStored, so the writer emits it even at its default of 0. The other properties
    // are written only when they differ from a new instance.
    static const TClassInfo info = TClassInfo::Make<TBrick>("TBrick", {
        Property("Width", &TBrick::Width),
        Property("Depth", &TBrick::Depth).AlwaysStored(),
        Property("Scale", &TBrick::Scale),
        Property("Caption", &TBrick::Caption),
        Property("Edges", &TBrick::Edges),
        Property("Paint", &TBrick::Paint),
        Property("OnClick", &TBrick::OnClick),
        Property("Next", &TBrick::Next, &TBrick::SetNext),
    });
    return info;
}

// A window: the root of a stream, with handlers its stream can name.
class TSampleWindow : public TComponent {
    HEARTH_CLASS(TSampleWindow, TComponent)
    using TComponent::TComponent;
    // Destroys the components read from the stream along with the window.
    ~TSampleWindow() override { DestroyComponents(); }

    std::vector<std::string> Clicks;
    // Bound by name from the stream. It records the sender's name so a test can see that the event
    // reached the window.
    void brick_click(TObject* sender) { Clicks.push_back(static_cast<TComponent*>(sender)->Name()); }
    void Loaded() override
    {
        TComponent::Loaded();
        LoadedOrder().push_back(Name());
    }
};

const TClassInfo& TSampleWindow::StaticClassInfo()
{
    // The handlers are registered by name so that OnClick = brick_click can be bound while
    // reading. The class has no streamed properties of its own.
    static const TClassInfo info = [] {
        THandlerTable handlers;
        handlers.Add("brick_click", &TSampleWindow::brick_click);
        return TClassInfo::Make<TSampleWindow>("TSampleWindow", {}, std::move(handlers));
    }();
    return info;
}

// The default name SAMPLE is the prefix of every message in the error test.
void ReadText(TComponent& root, const std::string& text, const std::string& name = "SAMPLE")
{
    TMemoryStream stream(StreamTextToBinary(text, name));
    ReadComponentStream(root, stream, name);
}

// Only EStreamFormatError is caught. A stream that reads without error returns the text no error,
// so the comparison with the expected message fails.
std::string ErrorOf(const std::string& text)
{
    TSampleWindow window(nullptr);
    try {
        ReadText(window, text);
    } catch (const EStreamFormatError& error) {
        return error.what();
    }
    return "no error";
}

class ComponentReader : public ::testing::Test {
protected:
    // Registration lets the reader find TBrick and TSampleWindow by the class names written in the
    // streams.
    void SetUp() override
    {
        RegisterClasses<TBrick, TSampleWindow>();
        LoadedOrder().clear();
    }
};

} // namespace

TEST_F(ComponentReader, BuildsLinkedComponentsFromAStream)
{
    TSampleWindow window(nullptr);
    ReadText(window, "object sample: TSampleWindow\n"
                     "  object first: TBrick\n"
                     "    Width = 40000\n"
                     "    Scale = 0.05292\n"
                     "    Caption = 'Dom'#13#10'z ogrodem'\n"
                     "    Edges = [edTop, edBottom]\n"
                     "    Paint.Colour = clBlue\n"
                     "    Paint.Shade = shDark\n"
                     "    Paint.Notes.Strings = (\n"
                     "      'one'\n"
                     "      'two')\n"
                     "    OnClick = brick_click\n"
                     "    Next = second\n"
                     "    object inner: TBrick\n"
                     "      Next = sample.first\n"
                     "    end\n"
                     "  end\n"
                     "  object second: TBrick\n"
                     "    Width = -5\n"
                     "  end\n"
                     "end\n");

    EXPECT_EQ(window.Name(), "sample");
    ASSERT_EQ(window.ComponentCount(), 3); // the window owns every created component
    auto* first = dynamic_cast<TBrick*>(window.FindComponent("first"));
    auto* second = dynamic_cast<TBrick*>(window.FindComponent("second"));
    auto* inner = dynamic_cast<TBrick*>(window.FindComponent("inner"));
    ASSERT_TRUE(first && second && inner);
    EXPECT_EQ(first->Width, 40000);
    EXPECT_DOUBLE_EQ(first->Scale, 0.05292);
    EXPECT_EQ(first->Caption, "Dom\r\nz ogrodem");
    EXPECT_EQ(first->Edges, (TSet<TEdge>{TEdge::edTop, TEdge::edBottom}));
    EXPECT_EQ(first->Paint.Colour, 0xFF0000);
    EXPECT_EQ(first->Paint.Shade, TShade::shDark);
    EXPECT_EQ(first->Paint.Notes.Lines(), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(first->Next(), second); // a reference to a component read later
    EXPECT_EQ(inner->Next(), first);  // a dotted reference through the window's name
    EXPECT_EQ(inner->Parent, first);  // children join their enclosing object
    EXPECT_EQ(second->Width, -5);
    EXPECT_EQ(second->Caption, "");   // not stored: the constructor's default stays

    first->OnClick(first);
    EXPECT_EQ(window.Clicks, std::vector<std::string>{"first"});
    // The root finishes loading first, then its children in stream order, with inner before
    // second.
    EXPECT_EQ(LoadedOrder(), (std::vector<std::string>{"sample", "first", "inner", "second"}));
    // The loading flag is cleared once reading is complete.
    EXPECT_FALSE(first->IsLoading());
}

TEST_F(ComponentReader, ErrorsNameTheStreamAndThePlace)
{
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"object s: TSampleWindow\n  object a: TNoSuchClass\n  end\nend\n",
         "SAMPLE: class TNoSuchClass not found at byte 21"},
        {"object s: TSampleWindow\n  object a: TBrick\n    Height = 1\n  end\nend\n",
         "SAMPLE: property Height does not exist in TBrick at byte 30"},
        {"object s: TSampleWindow\n  object a: TBrick\n    Width = 'wide'\n  end\nend\n",
         "SAMPLE: invalid value for property Width (integer expected, string found) at byte 36"},
        {"object s: TSampleWindow\n  object a: TBrick\n    Paint.Shade = shMedium\n  end\nend\n",
         "SAMPLE: invalid value for property Paint.Shade (enumeration value expected, identifier found) at byte 42"},
        {"object s: TSampleWindow\n  object a: TBrick\n    Edges = [edRight]\n  end\nend\n",
         "SAMPLE: invalid set member edRight for property Edges at byte 36"},
        {"object s: TSampleWindow\n  object a: TBrick\n    OnClick = missing_click\n  end\nend\n",
         "SAMPLE: handler missing_click not found in TSampleWindow at byte 38"},
        {"object s: TSampleWindow\n  object a: TBrick\n  end\n  object A: TBrick\n  end\nend\n",
         "SAMPLE: A component named A already exists at byte 32"},
    };
    // Each case is read into a new window through ErrorOf, so one case's components never clash
    // with another's.
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.text), c.error) << c.text;

    TSampleWindow window(nullptr);
    // A short buffer that isn't a valid stream must also raise EStreamFormatError.
    TMemoryStream notAStream(std::string("TPF1xxxx"));
    EXPECT_THROW(ReadComponentStream(window, notAStream, "SAMPLE"), EStreamFormatError);
}

TEST_F(ComponentReader, FreeStandingObjectsLinkToWindowsReadLater)
{
    // An object read while its window does not exist yet waits for it.
    std::unique_ptr<TComponent> loose = ReadComponentText("object TBrick\n  Next = later.target\nend\n", "script");
    auto* brick = dynamic_cast<TBrick*>(loose.get());
    ASSERT_NE(brick, nullptr);
    EXPECT_EQ(brick->Name(), "");
    // The reference stays null until a window with the name later has been read.
    EXPECT_EQ(brick->Next(), nullptr);

    TSampleWindow window(nullptr);
    ReadText(window, "object later: TSampleWindow\n  object target: TBrick\n  end\nend\n");
    // Reading that window resolves the pending dotted reference.
    EXPECT_EQ(brick->Next(), window.FindComponent("target"));

    // Written back, the reference names the other window.
    EXPECT_EQ(WriteComponentText(*brick), "object TBrick\r\n  Depth = 0\r\n  Next = later.target\r\nend\r\n");
}

TEST_F(ComponentReader, WritesOnlyWhatDiffersFromANewInstance)
{
    TSampleWindow window(nullptr);
    // Caption and Depth are not set here, and b's Scale and Next keep their defaults. This shows
    // which defaults the writer leaves out.
    const std::string text = "object w: TSampleWindow\n"
                             "  object b: TBrick\n"
                             "    Width = 12\n"
                             "    Edges = [edLeft]\n"
                             "    Paint.Colour = clRed\n"
                             "    Paint.Notes.Strings = (\n"
                             "      'x')\n"
                             "    OnClick = brick_click\n"
                             "    object c: TBrick\n"
                             "      Scale = 2.5\n"
                             "      Next = b\n"
                             "    end\n"
                             "  end\n"
                             "end\n";
    ReadText(window, text);
    // Writing starts at b, so the output holds b and its child c but not the window.
    const std::string written = WriteComponentText(*window.FindComponent("b"));
    // Depth keeps its default but is always stored.
    EXPECT_EQ(written, "object b: TBrick\r\n"
                       "  Width = 12\r\n"
                       "  Depth = 0\r\n"
                       "  Edges = [edLeft]\r\n"
                       "  Paint.Colour = clRed\r\n"
                       "  Paint.Notes.Strings = (\r\n"
                       "    'x')\r\n"
                       "  OnClick = brick_click\r\n"
                       "  object c: TBrick\r\n"
                       "    Depth = 0\r\n"
                       "    Scale = 2.5\r\n"
                       "    Next = b\r\n"
                       "  end\r\n"
                       "end\r\n");
}
