// Enumeration texts and the string that installs an enumeration list in a
// parameter description.

#include "DataModelTestSupport.h"

#include "Zarvo/DataModel/Objects/EnumToText.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/DataModel/Objects/ParamTextEnumValueBuilderString.h"

#include <limits>
#include <memory>

using namespace Zarvo::DataModel::Objects;
using ZarvoTest::CEventJournal;
using ZarvoTest::TextOf;

namespace
{

using ZarvoTest::kNaN;
using ZarvoTest::kInf;

const char kOut[] = "Out Of Bounds";

struct SEnumCase
{
    float value;
    const char* expected;
};

} // namespace

TEST(EnumToText, ChoosesTheNameOfTheRoundedValue)
{
    const CEnumToText offOn("Off;On", 0);
    const SEnumCase cases[] = {
        {0.0f, "Off"},   {0.49f, "Off"}, {0.5f, "On"},  {1.0f, "On"},  {1.49f, "On"},  {-0.5f, "Off"},
        {-0.49f, "Off"}, {-0.51f, kOut}, {-0.7f, kOut}, {-1.5f, kOut}, {1.5f, kOut},   {1.6f, kOut},
        {kNaN, kOut},    {kInf, kOut},   {-kInf, kOut}, {1e30f, kOut}, {-1e30f, kOut}, {3e9f, kOut},
    };
    for (const SEnumCase& c : cases)
        EXPECT_EQ(TextOf(offOn, c.value), c.expected) << c.value;
}

TEST(EnumToText, TheFirstValueShiftsTheList)
{
    const CEnumToText styles("wireframe;solid", 1);
    EXPECT_EQ(TextOf(styles, 1.0f), "wireframe");
    EXPECT_EQ(TextOf(styles, 2.0f), "solid");
    EXPECT_EQ(TextOf(styles, 0.0f), kOut);
    EXPECT_EQ(TextOf(styles, 3.0f), kOut);

    const CEnumToText negative("a;b;c", -2);
    EXPECT_EQ(TextOf(negative, -2.0f), "a");
    EXPECT_EQ(TextOf(negative, -1.0f), "b");
    EXPECT_EQ(TextOf(negative, 0.0f), "c");

    // An index that does not fit an int is out of bounds, not wrapped.
    const CEnumToText extreme("x", std::numeric_limits<int>::min());
    EXPECT_EQ(TextOf(extreme, 2.2e9f), kOut);
    EXPECT_EQ(TextOf(extreme, -2147483648.0f), "x");
}

TEST(EnumToText, EmptyFieldsAreNamesAndAnEmptyListHasNone)
{
    struct SCase
    {
        const char* list;
        std::vector<const char*> names;
    };
    const SCase cases[] = {
        {"a;;b", {"a", "", "b"}}, {"a;", {"a", ""}}, {";a", {"", "a"}}, {";", {"", ""}},
        {"single", {"single"}},   {"", {}},          {nullptr, {}},
    };
    for (const SCase& c : cases)
    {
        const CEnumToText names(c.list, 0);
        const std::string list = c.list != nullptr ? c.list : "(null)";
        for (size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(TextOf(names, static_cast<float>(i)), c.names[i]) << list << " name " << i;
        EXPECT_EQ(TextOf(names, static_cast<float>(c.names.size())), kOut) << list;
        EXPECT_EQ(TextOf(names, -1.0f), kOut) << list;
    }
}

TEST(EnumToText, ClonesCopyAndRebuildReplacesTheList)
{
    CEnumToText names("left;center;right", 0);
    std::unique_ptr<IParamValueToText> clone(names.Clone());
    names.Rebuild("top;bottom", 5);
    EXPECT_EQ(TextOf(names, 5.0f), "top");
    EXPECT_EQ(TextOf(names, 0.0f), kOut);
    EXPECT_EQ(TextOf(*clone, 2.0f), "right");
    EXPECT_STREQ(CEnumToText::GetOutOfBoundsText(), kOut);
}

TEST(EnumValueBuilderString, InstallsTheListStartingAtTheTargetsMinimum)
{
    CParamInfo target(1, "Mode", "", "", nullptr, 2.0f, 4.0f, 2.0f);
    CParamTextEnumValueBuilderString builder(target);
    builder.SetValue("a;b;c");
    EXPECT_STREQ(builder.GetValue(), "a;b;c");
    EXPECT_EQ(TextOf(target.GetValueToText(), 2.0f), "a");
    EXPECT_EQ(TextOf(target.GetValueToText(), 3.0f), "b");
    EXPECT_EQ(TextOf(target.GetValueToText(), 4.0f), "c");
    EXPECT_EQ(TextOf(target.GetValueToText(), 1.0f), kOut);
}

TEST(EnumValueBuilderString, ANegativeRangeStartsAtTheRoundedMinimum)
{
    CParamInfo target(1, "Pan", "", "", nullptr, -2.0f, 0.0f, 0.0f);
    CParamTextEnumValueBuilderString builder(target);
    builder.SetValue("a;b;c");
    EXPECT_EQ(TextOf(target.GetValueToText(), -2.0f), "a");
    EXPECT_EQ(TextOf(target.GetValueToText(), -1.0f), "b");
    EXPECT_EQ(TextOf(target.GetValueToText(), 0.0f), "c");

    // The minimum is read at each new list; a NaN minimum counts as 0 and a
    // huge one as the nearest int.
    target.SetMin(-1.6f);
    builder.SetValue("x;y");
    EXPECT_EQ(TextOf(target.GetValueToText(), -2.0f), "x");
    CParamInfo nanTarget(1, "n", "", "", nullptr, kNaN, 1.0f, 0.0f);
    CParamTextEnumValueBuilderString nanBuilder(nanTarget);
    nanBuilder.SetValue("p;q");
    EXPECT_EQ(TextOf(nanTarget.GetValueToText(), 0.0f), "p");
    CParamInfo hugeTarget(1, "h", "", "", nullptr, 1e20f, 1e21f, 0.0f);
    CParamTextEnumValueBuilderString hugeBuilder(hugeTarget);
    hugeBuilder.SetValue("p;q");
    EXPECT_EQ(TextOf(hugeTarget.GetValueToText(), 0.0f), kOut);
}

TEST(EnumValueBuilderString, TheSameListChangesNothingAndANewOneFiresTheTargetFirst)
{
    CParamInfo target(1, "Mode", "", "", nullptr, 0.0f, 1.0f, 0.0f);
    CParamTextEnumValueBuilderString builder(target);
    CEventJournal journal;
    journal.Listen(target.GetInfoChangedEvent(), "target info");
    journal.Listen(builder.GetValueChangedEvent(), "string value");

    builder.SetValue("Off;On");
    EXPECT_EQ(journal.Entries(), (std::vector<std::string>{"target info", "string value"}));
    journal.Clear();
    builder.SetValue("Off;On");
    EXPECT_TRUE(journal.Entries().empty());
    EXPECT_EQ(TextOf(target.GetValueToText(), 1.0f), "On");
}

TEST(EnumValueBuilderString, LendsItsEnumerationWithoutGivingItAway)
{
    CParamInfo target(1, "Mode", "", "", nullptr, 0.0f, 1.0f, 0.0f);
    {
        CParamTextEnumValueBuilderString builder(target);
        builder.SetValue("Off;On");
        EXPECT_EQ(TextOf(target.GetValueToText(), 0.0f), "Off");
        // The target gets another display text before the builder goes.
        target.SetValueToText(nullptr, 0);
    }
    EXPECT_EQ(TextOf(target.GetValueToText(), 1.0f), "1");
}
