// Object, parameter, product, curve, surface and string descriptions.

#include "DataModelTestSupport.h"

#include "Zarvo/DataModel/ObjectInfo.h"
#include "Zarvo/DataModel/Objects/CurveInfo.h"
#include "Zarvo/DataModel/Objects/EnumToText.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/DataModel/Objects/ParamValueToText.h"
#include "Zarvo/DataModel/Objects/ProductInfo.h"
#include "Zarvo/DataModel/Objects/StringInfo.h"
#include "Zarvo/DataModel/Objects/SurfaceInfo.h"
#include "Zarvo/Math/Constants.h"

#include <cmath>
#include <limits>

using namespace Zarvo::DataModel;
using namespace Zarvo::DataModel::Objects;
using ZarvoTest::CCountingValueToText;
using ZarvoTest::CEventJournal;
using ZarvoTest::TextOf;

namespace
{

using ZarvoTest::kNaN;

// A parameter description with every field set.
CParamInfo MakeGain()
{
    return CParamInfo(2, "Gain", "dB", "Input gain", new CParamValueToText("%+.1f", false, "{value}"), -60.0f,
                      60.0f, 0.0f, 1);
}

void ExpectSameFields(const IConstParamInfo& actual, const IConstParamInfo& expected)
{
    EXPECT_EQ(actual.GetType(), expected.GetType());
    EXPECT_STREQ(actual.GetName(), expected.GetName());
    EXPECT_STREQ(actual.GetUnit(), expected.GetUnit());
    EXPECT_STREQ(actual.GetComment(), expected.GetComment());
    EXPECT_EQ(actual.GetMin(), expected.GetMin());
    EXPECT_EQ(actual.GetMax(), expected.GetMax());
    EXPECT_EQ(actual.GetDefault(), expected.GetDefault());
    EXPECT_EQ(TextOf(actual.GetValueToText(), 1.25f), TextOf(expected.GetValueToText(), 1.25f));
}

} // namespace

TEST(ParamInfo, DefaultDisplayTextDependsOnTheTypeAtConstruction)
{
    struct SCase
    {
        int type;
        float value;
        const char* expected;
    };
    const SCase cases[] = {
        {2, 1.5f, "1.50"}, {1, 2.4f, "2"},     {3, 7.6f, "8"},     {0, 0.6f, "1"},
        {4, 1.5f, "1.50"}, {-1, 1.5f, "1.50"}, {99, 2.0f, "2.00"},
    };
    for (const SCase& c : cases)
    {
        CParamInfo info(c.type, "p", "", "", nullptr, 0.0f, 10.0f, 0.0f, 0);
        EXPECT_EQ(TextOf(info.GetValueToText(), c.value), c.expected) << "type " << c.type;
    }
}

TEST(ParamInfo, SetTypeKeepsTheDisplayTextChosenAtConstruction)
{
    CParamInfo info(2, "p");
    info.SetType(1);
    EXPECT_EQ(info.GetType(), 1);
    EXPECT_EQ(TextOf(info.GetValueToText(), 2.4f), "2.40");
}

TEST(ParamInfo, DefaultConstructionIsABlankRealDescription)
{
    CParamInfo info;
    EXPECT_EQ(info.GetType(), 2);
    EXPECT_STREQ(info.GetName(), "");
    EXPECT_STREQ(info.GetUnit(), "");
    EXPECT_STREQ(info.GetComment(), "");
    EXPECT_EQ(info.GetMin(), 0.0f);
    EXPECT_EQ(info.GetMax(), 0.0f);
    EXPECT_EQ(info.GetDefault(), 0.0f);
    EXPECT_EQ(TextOf(info.GetValueToText(), 1.0f), "1.00");
}

TEST(ParamInfo, NullTextsStayNullWhileAnObjectDescriptionReadsThemAsEmpty)
{
    CParamInfo param(2, nullptr, nullptr, nullptr);
    EXPECT_EQ(param.GetName(), nullptr);
    EXPECT_EQ(param.GetUnit(), nullptr);
    EXPECT_EQ(param.GetComment(), nullptr);

    CObjectInfo object(nullptr, nullptr);
    EXPECT_STREQ(object.GetName(), "");
    EXPECT_STREQ(object.GetComment(), "");

    param.SetName("x");
    param.SetName(nullptr);
    EXPECT_EQ(param.GetName(), nullptr);
}

TEST(ParamInfo, NumericSettersFireOnlyOnARealChange)
{
    CParamInfo info(2, "p", "", "", nullptr, 5.0f, 10.0f, 7.0f);
    CEventJournal journal;
    journal.Listen(info.GetInfoChangedEvent(), "info");

    info.SetMin(5.0f);
    info.SetMax(10.0f);
    info.SetDefault(7.0f);
    info.SetType(2);
    info.SetMin(kNaN);
    info.SetMax(kNaN);
    info.SetDefault(kNaN);
    info.SetMin(-0.0f + 5.0f);
    EXPECT_TRUE(journal.Entries().empty());
    EXPECT_EQ(info.GetMin(), 5.0f);
    EXPECT_EQ(info.GetMax(), 10.0f);
    EXPECT_EQ(info.GetDefault(), 7.0f);

    info.SetMin(1.0f);
    info.SetMax(2.0f);
    info.SetDefault(3.0f);
    info.SetType(0);
    EXPECT_EQ(journal.Count("info"), 4);
    EXPECT_EQ(info.GetMin(), 1.0f);
    EXPECT_EQ(info.GetMax(), 2.0f);
    EXPECT_EQ(info.GetDefault(), 3.0f);
    EXPECT_EQ(info.GetType(), 0);
}

TEST(ParamInfo, AStoredNaNIsReplacedByANumber)
{
    CParamInfo info(2, "p", "", "", nullptr, kNaN, kNaN, kNaN);
    CEventJournal journal;
    journal.Listen(info.GetInfoChangedEvent(), "info");
    info.SetMin(1.0f);
    info.SetMin(kNaN);
    EXPECT_EQ(info.GetMin(), 1.0f);
    EXPECT_EQ(journal.Count("info"), 1);
}

TEST(ParamInfo, TextSettersFireEveryTimeEvenWithTheDescriptionsOwnText)
{
    CParamInfo info(2, "Freq", "Hz", "centre");
    CEventJournal journal;
    journal.Listen(info.GetInfoChangedEvent(), "info");

    info.SetName("Freq");
    info.SetName(info.GetName());
    info.SetUnit(info.GetUnit());
    info.SetComment(info.GetComment());
    EXPECT_EQ(journal.Count("info"), 4);
    EXPECT_STREQ(info.GetName(), "Freq");
    EXPECT_STREQ(info.GetUnit(), "Hz");
    EXPECT_STREQ(info.GetComment(), "centre");

    // A tail of its own text.
    info.SetName(info.GetName() + 2);
    EXPECT_STREQ(info.GetName(), "eq");
}

TEST(ParamInfo, MinAboveMaxAndADefaultOutsideAreStoredUnchanged)
{
    CParamInfo info(2, "p", "", "", nullptr, 10.0f, 1.0f, 50.0f);
    EXPECT_EQ(info.GetMin(), 10.0f);
    EXPECT_EQ(info.GetMax(), 1.0f);
    EXPECT_EQ(info.GetDefault(), 50.0f);
}

TEST(ParamInfo, CopyFromCopiesEveryFieldFiresOnceAndOwnsAClone)
{
    CParamInfo source = MakeGain();
    auto* sourceText = new CCountingValueToText("source", nullptr);
    source.SetValueToText(sourceText, 1);

    CParamInfo copy(1, "old", "old", "old", nullptr, 1.0f, 2.0f, 3.0f);
    CEventJournal journal;
    journal.Listen(copy.GetInfoChangedEvent(), "info");
    copy.CopyFrom(source);
    EXPECT_EQ(journal.Count("info"), 1);
    ExpectSameFields(copy, source);
    EXPECT_NE(&copy.GetValueToText(), &source.GetValueToText());

    // The copy keeps its clone when the source's object changes or goes.
    sourceText->SetTag("changed");
    EXPECT_EQ(TextOf(copy.GetValueToText(), 0.0f), "source");
    source.SetValueToText(new CParamValueToText("%.3f", false, "{value}"), 1);
    EXPECT_EQ(TextOf(copy.GetValueToText(), 0.0f), "source");
}

TEST(ParamInfo, CopyFromKeepsNullTextsOfTheSourceNull)
{
    CParamInfo source(2, nullptr, nullptr, nullptr);
    CParamInfo copy(2, "a", "b", "c");
    copy.CopyFrom(source);
    EXPECT_EQ(copy.GetName(), nullptr);
    EXPECT_EQ(copy.GetUnit(), nullptr);
    EXPECT_EQ(copy.GetComment(), nullptr);
}

TEST(ParamInfo, CopyingADescriptionOntoItselfChangesNothingAndFiresOnce)
{
    int deletions = 0;
    CCountingValueToText borrowed("borrowed", &deletions);
    CParamInfo info(1, "Mode", "", "how", &borrowed, 0.0f, 3.0f, 1.0f, 0);
    CEventJournal journal;
    journal.Listen(info.GetInfoChangedEvent(), "info");

    info.CopyFrom(info);
    info = info;
    EXPECT_EQ(journal.Count("info"), 2);
    EXPECT_STREQ(info.GetName(), "Mode");
    EXPECT_STREQ(info.GetComment(), "how");
    EXPECT_EQ(info.GetMax(), 3.0f);
    // Still the borrowed object, not a clone of it.
    EXPECT_EQ(&info.GetValueToText(), &borrowed);
    EXPECT_EQ(deletions, 0);
}

TEST(ParamInfo, CopyFromASourceThatBorrowsTheTargetsOwnObjectKeepsAWorkingClone)
{
    int deletions = 0;
    auto* shared = new CCountingValueToText("shared", &deletions);
    CParamInfo owner(2, "owner", "", "", shared, 0.0f, 1.0f, 0.0f, 1);
    CParamInfo borrower(2, "borrower", "", "", shared, 0.0f, 1.0f, 0.0f, 0);

    owner.CopyFrom(borrower);
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(TextOf(owner.GetValueToText(), 0.0f), "shared");
    EXPECT_STREQ(owner.GetName(), "borrower");
    borrower.SetValueToText(nullptr, 0); // let go of the deleted object
}

TEST(ParamInfo, CopyConstructionClonesTheDisplayTextAndFiresNothing)
{
    CParamInfo source = MakeGain();
    CParamInfo copy(source);
    ExpectSameFields(copy, source);
    EXPECT_NE(&copy.GetValueToText(), &source.GetValueToText());

    const IConstParamInfo& face = source;
    CParamInfo fromInterface(face);
    ExpectSameFields(fromInterface, source);

    CParamInfo assigned;
    assigned = source;
    ExpectSameFields(assigned, source);
}

TEST(ParamInfo, ABorrowedDisplayTextOutlivesTheDescriptionAndAnOwnedOneDoesNot)
{
    int deletions = 0;
    CCountingValueToText borrowed("borrowed", &deletions);
    {
        CParamInfo info;
        info.SetValueToText(&borrowed, 0);
        EXPECT_EQ(TextOf(info.GetValueToText(), 0.0f), "borrowed");
    }
    EXPECT_EQ(deletions, 0);

    int ownedDeletions = 0;
    {
        CParamInfo info;
        auto* first = new CCountingValueToText("first", &ownedDeletions);
        info.SetValueToText(first, 1);
        info.SetValueToText(first, 1); // the same object again: kept
        EXPECT_EQ(ownedDeletions, 0);
        info.SetValueToText(new CCountingValueToText("second", &ownedDeletions), 1);
        EXPECT_EQ(ownedDeletions, 1);
        EXPECT_EQ(TextOf(info.GetValueToText(), 0.0f), "second");
    }
    EXPECT_EQ(ownedDeletions, 2);
}

TEST(ParamInfo, SetValueToTextFiresEveryTimeAndNullRestoresTheDefault)
{
    CParamInfo info(1, "p");
    CEnumToText names("a;b", 0);
    CEventJournal journal;
    journal.Listen(info.GetInfoChangedEvent(), "info");
    info.SetValueToText(&names, 0);
    info.SetValueToText(&names, 0);
    EXPECT_EQ(journal.Count("info"), 2);
    EXPECT_EQ(TextOf(info.GetValueToText(), 1.0f), "b");

    info.SetValueToText(nullptr, 0);
    EXPECT_EQ(journal.Count("info"), 3);
    EXPECT_EQ(TextOf(info.GetValueToText(), 1.0f), "1");
}

TEST(ObjectInfo, SettersFireEveryTimeAndCopyFromFiresOnce)
{
    CObjectInfo info("name", "comment");
    CEventJournal journal;
    journal.Listen(info.GetInfoChangedEvent(), "info");

    info.SetName("name");
    info.SetComment(nullptr);
    EXPECT_EQ(journal.Count("info"), 2);
    EXPECT_STREQ(info.GetComment(), "");

    CObjectInfo other("other", "remark");
    info.CopyFrom(other);
    EXPECT_EQ(journal.Count("info"), 3);
    EXPECT_STREQ(info.GetName(), "other");
    EXPECT_STREQ(info.GetComment(), "remark");

    info = info;
    EXPECT_EQ(journal.Count("info"), 4);
    EXPECT_STREQ(info.GetName(), "other");
}

TEST(ProductInfo, KeepsCopiesOfItsTextsAndNullsAsNull)
{
    char name[] = "BrannelEQ";
    CProductInfo product(name, "3.0", nullptr, "https://example.invalid");
    name[0] = 'X';
    EXPECT_STREQ(product.GetName(), "BrannelEQ");
    EXPECT_STREQ(product.GetVersion(), "3.0");
    EXPECT_EQ(product.GetCopyright(), nullptr);
    EXPECT_STREQ(product.GetComment(), "https://example.invalid");

    const IConstProductInfo& face = product;
    CProductInfo copy(face);
    EXPECT_STREQ(copy.GetName(), "BrannelEQ");
    EXPECT_STREQ(copy.GetVersion(), "3.0");
    EXPECT_EQ(copy.GetCopyright(), nullptr);
    EXPECT_NE(copy.GetName(), product.GetName());

    CProductInfo empty(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(empty.GetName(), nullptr);
}

namespace
{

CParamInfo AxisWithDefault(float value)
{
    return CParamInfo(2, "axis", "", "", nullptr, -10.0f, 10.0f, value);
}

} // namespace

TEST(CurveInfo, TheDefaultFunctionFollowsTheYDefaultUntilMadeExplicit)
{
    CCurveInfo curve("curve", nullptr);
    EXPECT_STREQ(curve.GetName(), "curve");
    EXPECT_EQ(curve.GetComment(), nullptr);
    EXPECT_EQ(curve.GetDefaultFunction().GetValue(4.0f), 0.0f);

    CEventJournal journal;
    journal.Listen(curve.GetInfoChangedEvent(), "info");
    curve.SetYInfo(AxisWithDefault(3.0f));
    EXPECT_EQ(journal.Count("info"), 1);
    EXPECT_EQ(curve.GetDefaultFunction().GetValue(-7.0f), 3.0f);
    EXPECT_EQ(&curve.GetDefaultFunction(), &curve.GetDefaultFunction());

    curve.SetYInfo(AxisWithDefault(5.0f));
    EXPECT_EQ(journal.Count("info"), 2);
    EXPECT_EQ(curve.GetDefaultFunction().GetValue(1.0f), 5.0f);
}

TEST(CurveInfo, ChangingTheXAxisAloneAlsoDropsTheCachedDefault)
{
    CCurveInfo curve("curve", "");
    curve.SetYInfo(AxisWithDefault(2.0f));
    EXPECT_EQ(curve.GetDefaultFunction().GetValue(0.0f), 2.0f);

    CEventJournal journal;
    journal.Listen(curve.GetInfoChangedEvent(), "info");
    curve.SetXInfo(AxisWithDefault(9.0f));
    EXPECT_EQ(journal.Count("info"), 1);
    EXPECT_EQ(curve.GetXInfo().GetDefault(), 9.0f);
    EXPECT_EQ(&curve.GetXInfo(), &curve.GetXParamInfo());
    EXPECT_EQ(&curve.GetYInfo(), &curve.GetYParamInfo());
    EXPECT_EQ(curve.GetDefaultFunction().GetValue(0.0f), 2.0f);
}

TEST(CurveInfo, AnExplicitDefaultSurvivesAxisChanges)
{
    const Zarvo::Math::CConstantFunction seven(7.0f);
    CCurveInfo curve("curve", "", AxisWithDefault(1.0f), AxisWithDefault(2.0f), &seven);
    EXPECT_NE(&curve.GetDefaultFunction(), &seven);
    EXPECT_EQ(curve.GetDefaultFunction().GetValue(0.0f), 7.0f);
    curve.SetYInfo(AxisWithDefault(5.0f));
    curve.SetXInfo(AxisWithDefault(5.0f));
    EXPECT_EQ(curve.GetDefaultFunction().GetValue(0.0f), 7.0f);
    EXPECT_EQ(curve.GetXInfo().GetDefault(), 5.0f);
}

TEST(CurveInfo, CopyFromMakesTheDefaultExplicitAndFiresOnce)
{
    CCurveInfo source("source", "remark");
    source.SetYInfo(AxisWithDefault(4.0f));

    CCurveInfo copy;
    CEventJournal journal;
    journal.Listen(copy.GetInfoChangedEvent(), "info");
    copy.CopyFrom(source);
    EXPECT_EQ(journal.Count("info"), 1);
    EXPECT_STREQ(copy.GetName(), "source");
    EXPECT_STREQ(copy.GetComment(), "remark");
    EXPECT_EQ(copy.GetYInfo().GetDefault(), 4.0f);
    EXPECT_EQ(copy.GetDefaultFunction().GetValue(0.0f), 4.0f);

    // The copy's axis listener is registered once: one event per change.
    copy.SetYInfo(AxisWithDefault(8.0f));
    EXPECT_EQ(journal.Count("info"), 2);
    EXPECT_EQ(copy.GetDefaultFunction().GetValue(0.0f), 4.0f);
}

TEST(CurveInfo, CopiesTakeTheExplicitDefaultOnlyWhereTheyShould)
{
    CCurveInfo lazy("lazy", "");
    lazy.SetYInfo(AxisWithDefault(3.0f));
    EXPECT_EQ(lazy.GetDefaultFunction().GetValue(0.0f), 3.0f);

    // The copy constructor takes no cached constant: its default stays lazy.
    CCurveInfo copied(lazy);
    copied.SetYInfo(AxisWithDefault(6.0f));
    EXPECT_EQ(copied.GetDefaultFunction().GetValue(0.0f), 6.0f);

    // Built from the interface: the source's default becomes explicit.
    const IConstCurveInfo& face = lazy;
    CCurveInfo fromInterface(face);
    fromInterface.SetYInfo(AxisWithDefault(6.0f));
    EXPECT_EQ(fromInterface.GetDefaultFunction().GetValue(0.0f), 3.0f);
    EXPECT_STREQ(fromInterface.GetName(), "lazy");
}

TEST(CurveInfo, CopyingOntoItselfLeavesItUnchangedAndFiresOnce)
{
    CCurveInfo curve("curve", "c");
    curve.SetYInfo(AxisWithDefault(3.0f));
    EXPECT_EQ(curve.GetDefaultFunction().GetValue(0.0f), 3.0f);
    CEventJournal journal;
    journal.Listen(curve.GetInfoChangedEvent(), "info");

    curve.CopyFrom(curve);
    curve = curve;
    EXPECT_EQ(journal.Count("info"), 2);
    EXPECT_STREQ(curve.GetName(), "curve");
    EXPECT_STREQ(curve.GetComment(), "c");
    // Still lazy: it follows the Y default.
    curve.SetYInfo(AxisWithDefault(-1.0f));
    EXPECT_EQ(curve.GetDefaultFunction().GetValue(0.0f), -1.0f);
}

TEST(CurveInfo, TextSettersFireEveryTime)
{
    CCurveInfo curve("a", "b");
    CEventJournal journal;
    journal.Listen(curve.GetInfoChangedEvent(), "info");
    curve.SetName(curve.GetName());
    curve.SetComment(nullptr);
    EXPECT_EQ(journal.Count("info"), 2);
    EXPECT_STREQ(curve.GetName(), "a");
    EXPECT_EQ(curve.GetComment(), nullptr);
}

TEST(SurfaceInfo, EachAxisSetterFiresExactlyOnce)
{
    CSurfaceInfo surface("surface", nullptr);
    EXPECT_STREQ(surface.GetName(), "surface");
    EXPECT_EQ(surface.GetComment(), nullptr);
    CEventJournal journal;
    journal.Listen(surface.GetInfoChangedEvent(), "info");

    surface.SetXInfo(AxisWithDefault(1.0f));
    EXPECT_EQ(journal.Count("info"), 1);
    surface.SetYInfo(AxisWithDefault(2.0f));
    EXPECT_EQ(journal.Count("info"), 2);
    surface.SetZInfo(AxisWithDefault(3.0f));
    EXPECT_EQ(journal.Count("info"), 3);
    surface.SetName("s");
    surface.SetComment("c");
    EXPECT_EQ(journal.Count("info"), 5);

    EXPECT_EQ(surface.GetXInfo().GetDefault(), 1.0f);
    EXPECT_EQ(surface.GetYParamInfo().GetDefault(), 2.0f);
    EXPECT_EQ(&surface.GetZInfo(), &surface.GetZParamInfo());
    EXPECT_EQ(surface.GetZInfo().GetDefault(), 3.0f);
}

TEST(StringInfo, StartsEmptyAndSetDefaultFiresEveryTime)
{
    CStringInfo info;
    EXPECT_STREQ(info.GetName(), "");
    EXPECT_STREQ(info.GetComment(), "");
    EXPECT_STREQ(info.GetDefault(), "");

    CEventJournal journal;
    journal.Listen(info.GetInfoChangedEvent(), "info");
    info.SetDefault("x");
    info.SetDefault(nullptr);
    EXPECT_EQ(journal.Count("info"), 2);
    EXPECT_STREQ(info.GetDefault(), "");
}

TEST(StringInfo, CopyFromTakesNameCommentAndDefaultAndFiresOnce)
{
    CStringInfo source;
    source.SetName("label");
    source.SetComment("shown");
    source.SetDefault("hello");

    CStringInfo copy;
    CEventJournal journal;
    journal.Listen(copy.GetInfoChangedEvent(), "info");
    copy.CopyFrom(static_cast<const IConstStringInfo&>(source));
    EXPECT_EQ(journal.Count("info"), 1);
    EXPECT_STREQ(copy.GetName(), "label");
    EXPECT_STREQ(copy.GetComment(), "shown");
    EXPECT_STREQ(copy.GetDefault(), "hello");

    copy.CopyFrom(static_cast<const IConstStringInfo&>(copy));
    EXPECT_EQ(journal.Count("info"), 2);
    EXPECT_STREQ(copy.GetDefault(), "hello");
}
