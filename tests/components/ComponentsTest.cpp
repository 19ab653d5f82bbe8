/*
 * Tests the component basics with TSample: ownership and unique names, how the class's property
 * table classifies each member, and creating a registered class by name. TSample's StaticClassInfo
 * turns each field, or each getter and setter pair, into a property whose kind follows the value
 * type.
 */
#include "core/Exceptions.h"
#include "components/ClassRegistry.h"
#include "components/Components.h"
#include "components/Properties.h"

#include <gtest/gtest.h>

enum class TFruit { fApple, fPear, fPlum };
HEARTH_ENUM_NAMES(TFruit, "fApple", "fPear", "fPlum");

namespace {

class TSample : public TComponent {
    HEARTH_CLASS(TSample, TComponent)
    using TComponent::TComponent;

    int Count() const { return count_; }
    void SetCount(int count) { count_ = count; }
    TFruit Fruit = TFruit::fApple;
    TSet<TFruit> Basket;
    double Scale = 1.0;
    std::string Caption;
    TStringList Lines;
    TNotifyEvent OnClick;
    TSample* Buddy() const { return buddy_; }
    void SetBuddy(TSample* buddy) { buddy_ = buddy; }

private:
    int count_ = 0;
    // Cleared when the referenced component is destroyed, as the first test checks after delete b.
    TComponentRef<TSample> buddy_;
};

const TClassInfo& TSample::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TSample>("TSample", {
        Property("Count", &TSample::Count, &TSample::SetCount),
        Property("Fruit", &TSample::Fruit),
        Property("Basket", &TSample::Basket),
        Property("Scale", &TSample::Scale),
        Property("Caption", &TSample::Caption),
        Property("Lines", &TSample::Lines),
        Property("OnClick", &TSample::OnClick),
        Property("Buddy", &TSample::Buddy, &TSample::SetBuddy),
    });
    return info;
}

} // namespace

TEST(Components, OwnerDestroysOwnedAndReferencesForgetThem)
{
    TComponent root(nullptr);
    auto* a = new TSample(&root);
    auto* b = new TSample(&root);
    a->SetName("a");
    b->SetName("b");
    a->SetBuddy(b);
    // Name lookup ignores case, so B finds b. Renaming b to A throws because it clashes with a.
    EXPECT_EQ(root.FindComponent("B"), b);
    EXPECT_THROW(b->SetName("A"), Exception);

    // Deleting b removes it from its owner's list and clears a's reference to it.
    delete b;
    EXPECT_EQ(a->Buddy(), nullptr);
    EXPECT_EQ(root.ComponentCount(), 1);
}

TEST(Components, PropertyKindsFollowTheValueTypes)
{
    // The lower-case fruit and Tag, which isn't in TSample's own table, are expected to be found
    // as well. Lookup ignores case and reaches properties beyond the class's own list.
    const TClassInfo& info = TSample::StaticClassInfo();
    struct Case {
        const char* name;
        TPropertyKind kind;
    } cases[] = {
        {"Count", TPropertyKind::pkInteger}, {"fruit", TPropertyKind::pkEnum},
        {"Basket", TPropertyKind::pkSet},    {"Scale", TPropertyKind::pkFloat},
        {"Caption", TPropertyKind::pkString}, {"Lines", TPropertyKind::pkStrings},
        {"OnClick", TPropertyKind::pkEvent}, {"Buddy", TPropertyKind::pkReference},
        {"Tag", TPropertyKind::pkInteger},
    };
    for (const Case& c : cases) {
        const TPropertyInfo* property = info.FindProperty(c.name);
        ASSERT_NE(property, nullptr) << c.name;
        EXPECT_EQ(property->Kind, c.kind) << c.name;
    }
    EXPECT_EQ(info.FindProperty("Missing"), nullptr);

    TSample sample(nullptr);
    // ValueOf matches FPLUM to fPlum regardless of case.
    info.FindProperty("Fruit")->SetOrdinal(&sample, info.FindProperty("Fruit")->Enum->ValueOf("FPLUM"));
    EXPECT_EQ(sample.Fruit, TFruit::fPlum);
    // A set property is written through SetOrdinal as its bit mask.
    info.FindProperty("Basket")->SetOrdinal(&sample, TSet<TFruit>{TFruit::fPear}.Bits());
    EXPECT_TRUE(sample.Basket.Contains(TFruit::fPear));
    info.FindProperty("Lines")->GetStrings(&sample)->Add("x");
    EXPECT_EQ(sample.Lines.Count(), 1);
    TComponent other(nullptr);
    // A plain TComponent is not a TSample, so the reference property refuses it and returns false.
    EXPECT_FALSE(info.FindProperty("Buddy")->SetReference(&sample, &other));
}

TEST(Components, RegisteredClassesAreFoundAndCreatedByName)
{
    RegisterClasses<TSample>();
    // Class lookup by name also ignores case.
    const TClassInfo* info = FindClass("tsample");
    ASSERT_NE(info, nullptr);
    TComponent root(nullptr);
    // Create passes root to the constructor as owner, so root counts the new object.
    TPersistent* created = info->Create(&root);
    ASSERT_NE(dynamic_cast<TSample*>(created), nullptr);
    EXPECT_EQ(root.ComponentCount(), 1);
    EXPECT_EQ(created->ClassName(), "TSample");
}
