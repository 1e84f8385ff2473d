// Swept histories of values and of curves.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "FunctionTestSupport.h"
#include "Zarvo/Math/Constants.h"
#include "Zarvo/Math/MathRegistrations.h"
#include "Zarvo/Math/SweptCurvesFunction.h"
#include "Zarvo/Math/SweptValues.h"
#include "Zarvo/Math/UnaryFunctions.h"
#include "Zarvo/Runtime/ClassIds.h"

using namespace Zarvo;
using namespace Zarvo::Math;
using namespace ZarvoTest;
namespace FL = Zarvo::Math::FunctionsLibrary;

namespace
{

class MathSweptValues : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterMathClasses();
        CCountedFunction::alive = 0;
    }
    void TearDown() override { EXPECT_EQ(CCountedFunction::alive, 0) << "counted functions leaked"; }
};

int StoredInt(const Serialization::ISerialize& object, const char* name)
{
    CMemDataObject stream;
    object.Serialize(stream);
    int value = -12345;
    stream.ReadInt(name, value);
    return value;
}

float StoredFloat(const Serialization::ISerialize& object, const char* name)
{
    CMemDataObject stream;
    object.Serialize(stream);
    float value = -12345.0f;
    stream.ReadFloat(name, value);
    return value;
}

// The count of a stored vector ("values" with "valueCount", "times" with
// "timeCount").
int StoredCount(const Serialization::ISerialize& object, const char* vector, const char* countName)
{
    CMemDataObject stream;
    object.Serialize(stream);
    int count = -1;
    CNestedProbe probe(
        [&](const IReadDataStream& nested)
        {
            nested.ReadInt(countName, count);
            return true;
        });
    stream.ReadObject(vector, probe);
    return count;
}

// A float vector as the histories store it.
CWriter FloatItems(const char* itemName, std::vector<float> items)
{
    return CWriter(
        [itemName, items](IWriteDataStream& stream)
        {
            std::string name(itemName);
            stream.WriteInt((name + "Count").c_str(), static_cast<int>(items.size()));
            for (size_t i = 0; i < items.size(); ++i)
                stream.WriteFloat((name + std::to_string(i)).c_str(), items[i]);
            return true;
        });
}

// Makes `target` hold the values of `source`.
void Copy(const CMemDataObject& source, CMemDataObject& target)
{
    CMemDataObject form;
    ASSERT_TRUE(source.Serialize(form));
    ASSERT_TRUE(target.DeSerialize(form));
}

// The value a history of `points` (oldest first, times increasing) answers
// at x, found by a plain scan.
float Reference(const std::vector<std::pair<float, float>>& points, float defaultValue, float x)
{
    if (points.empty())
        return defaultValue;
    if (x >= 0.0f)
        return points.back().second;
    if (points.size() == 1)
        return defaultValue;
    const float a = x + points.back().first;
    for (size_t i = points.size() - 1; i-- > 0;)
    {
        if (points[i].first < a)
        {
            const float f = (a - points[i].first) / (points[i + 1].first - points[i].first);
            return (points[i + 1].second - points[i].second) * f + points[i].second;
        }
    }
    return defaultValue;
}

} // namespace

TEST_F(MathSweptValues, SetSizeRoundsToAPowerOfTwo)
{
    const std::pair<int, int> cases[] = {{0, 1}, {1, 2}, {2, 2},     {3, 4}, {4, 4},
                                         {5, 8}, {7, 8}, {100, 128}, {-5, 1}};
    for (const auto& c : cases)
    {
        CSweptValues values;
        values.SetSize(c.first);
        EXPECT_EQ(StoredInt(values, "mask"), c.second - 1) << c.first;
        EXPECT_EQ(StoredCount(values, "values", "valueCount"), c.second) << c.first;
        EXPECT_EQ(StoredCount(values, "times", "timeCount"), c.second) << c.first;
        EXPECT_EQ(StoredInt(values, "currentIndex"), -1);

        CSweptCurvesFunction curves;
        curves.SetSize(c.first);
        EXPECT_EQ(StoredInt(curves, "mask"), c.second - 1) << c.first;
        EXPECT_EQ(StoredCount(curves, "values", "valueCount"), c.second) << c.first;
    }
}

TEST_F(MathSweptValues, AHistoryWithoutPointsAnswersTheDefault)
{
    CSweptValues values;
    values.SetDefaultValue(7.0f);
    EXPECT_EQ(values.GetValue(0.0f), 7.0f);
    // No storage yet: nothing is taken.
    EXPECT_FALSE(values.AddValue(1.0f, 1.0f));
    values.SetSize(4);
    for (float x : {0.0f, 1.0f, -1.0f, kNaN})
        EXPECT_EQ(values.GetValue(x), 7.0f);

    CSweptCurvesFunction curves;
    EXPECT_EQ(curves.GetValue(0.0f, 3.0f), 0.0f);
    EXPECT_FALSE(curves.AddCurve(TFunction<&FL::Square>::Instance(), 1.0f));
    curves.SetDefaultValue(TFunction<&FL::Square>::Instance());
    curves.SetSize(4);
    EXPECT_EQ(curves.GetValue(0.0f, 3.0f), 9.0f);
    EXPECT_EQ(curves.GetValue(-1.0f, 3.0f), 9.0f);
}

TEST_F(MathSweptValues, ValuesAreInterpolatedBetweenTheStoredPointsAroundTheMoment)
{
    CSweptValues values;
    values.SetSize(4);
    values.SetDefaultValue(7.0f);
    ASSERT_TRUE(values.AddValue(0.0f, 0.0f));
    ASSERT_TRUE(values.AddValue(1.0f, 10.0f));
    ASSERT_TRUE(values.AddValue(2.0f, 20.0f));
    const std::pair<float, float> cases[] = {{0.0f, 20.0f},  {3.0f, 20.0f},   {-0.5f, 15.0f}, {-1.0f, 10.0f},
                                             {-1.75f, 2.5f}, {-2.0f, 7.0f},   {-5.0f, 7.0f},  {-kInf, 7.0f},
                                             {kNaN, 7.0f},   {-1e-30f, 20.0f}};
    for (const auto& c : cases)
        EXPECT_TRUE(SameFloat(values.GetValue(c.first), c.second)) << "x = " << c.first;
}

TEST_F(MathSweptValues, APointNotLaterThanTheNewestIsRefused)
{
    CSweptValues values;
    values.SetSize(4);
    ASSERT_TRUE(values.AddValue(1.0f, 1.0f));
    EXPECT_FALSE(values.AddValue(1.0f, 2.0f));
    EXPECT_FALSE(values.AddValue(0.5f, 2.0f));
    EXPECT_FALSE(values.AddValue(kNaN, 2.0f));
    EXPECT_EQ(values.GetValue(0.0f), 1.0f);
    EXPECT_EQ(StoredInt(values, "pointsCount"), 1);
    EXPECT_TRUE(values.AddValue(1.5f, 2.0f));
    EXPECT_EQ(values.GetValue(0.0f), 2.0f);
}

TEST_F(MathSweptValues, TheRingKeepsTheNewestSizePoints)
{
    CSweptValues values;
    values.SetSize(4);
    values.SetDefaultValue(-1.0f);
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(values.AddValue(static_cast<float>(i), 10.0f * i));
    EXPECT_EQ(StoredInt(values, "pointsCount"), 4);
    EXPECT_EQ(values.GetValue(0.0f), 70.0f);
    EXPECT_EQ(values.GetValue(-2.0f), 50.0f);
    EXPECT_EQ(values.GetValue(-2.5f), 45.0f);
    // The first four points are gone: at and before the oldest point (time
    // 4) the default answers.
    EXPECT_EQ(values.GetValue(-3.0f), -1.0f);
    EXPECT_EQ(values.GetValue(-3.5f), -1.0f);

    // Size 1: every add replaces the only point.
    CSweptValues single;
    single.SetSize(0);
    single.SetDefaultValue(-1.0f);
    ASSERT_TRUE(single.AddValue(0.0f, 1.0f));
    ASSERT_TRUE(single.AddValue(1.0f, 2.0f));
    EXPECT_EQ(single.GetValue(0.0f), 2.0f);
    EXPECT_EQ(single.GetValue(-0.5f), -1.0f);
    EXPECT_EQ(StoredInt(single, "pointsCount"), 1);
}

TEST_F(MathSweptValues, ThePointRateFollowsTheStoredPoints)
{
    CSweptValues values;
    values.SetSize(4);
    values.AddValue(0.0f, 0.0f);
    EXPECT_EQ(StoredFloat(values, "pointsPerSecond"), 0.0f);
    values.AddValue(2.0f, 0.0f);
    EXPECT_EQ(StoredFloat(values, "pointsPerSecond"), 0.5f);

    CSweptValues even;
    even.SetSize(4);
    for (float t : {0.0f, 1.0f, 2.0f})
        even.AddValue(t, 0.0f);
    EXPECT_EQ(StoredFloat(even, "pointsPerSecond"), 1.0f);
}

TEST_F(MathSweptValues, UnevenHistoriesAnswerLikeAPlainScan)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> step(0.001f, 2.0f);
    std::uniform_real_distribution<float> value(-10.0f, 10.0f);
    for (int size : {2, 4, 16})
    {
        CSweptValues values;
        values.SetSize(size);
        values.SetDefaultValue(99.0f);
        std::vector<std::pair<float, float>> points;
        float t = -3.0f;
        for (int n = 0; n < 3 * size; ++n)
        {
            // Bursts of close points between long gaps.
            t += n % 5 == 0 ? 10.0f * step(random) : 0.01f * step(random);
            const float v = value(random);
            ASSERT_TRUE(values.AddValue(t, v));
            points.emplace_back(t, v);
            if (static_cast<int>(points.size()) > size)
                points.erase(points.begin());
            for (int k = 0; k <= 200; ++k)
            {
                const float x = -0.12f * static_cast<float>(k);
                EXPECT_TRUE(SameFloat(values.GetValue(x), Reference(points, 99.0f, x)))
                    << "size " << size << ", point " << n << ", x = " << x;
            }
        }
    }
}

TEST_F(MathSweptValues, AStoredHistoryReadsBackAndKeepsAnsweringTheSame)
{
    CSweptValues values;
    values.SetSize(8);
    values.SetDuration(2.5f);
    values.SetDefaultValue(3.0f);
    for (int i = 0; i < 11; ++i)
        values.AddValue(0.1f * i, static_cast<float>(i * i));

    std::unique_ptr<IFunction> copy = RoundTrip<IFunction>(values);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(SameSamples(Sample(*copy), Sample(values)));
    for (float x = -1.0f; x <= 0.0f; x += 0.03f)
        EXPECT_EQ(copy->GetValue(x), values.GetValue(x)) << x;
    auto* read = dynamic_cast<CSweptValues*>(copy.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetDuration(), 2.5f);
    // It goes on taking points.
    EXPECT_FALSE(read->AddValue(1.0f, 0.0f));
    EXPECT_TRUE(read->AddValue(1.1f, 0.0f));

    CSweptCurvesFunction curves;
    curves.SetSize(4);
    curves.SetDefaultValue(CConstantFunction(-2.0f));
    curves.AddCurve(TFunction<&FL::Square>::Instance(), 0.0f);
    curves.AddCurve(CConstantFunction(1.0f), 1.0f);
    curves.AddCurve(TFunction<&FL::Negate>::Instance(), 3.0f);
    std::unique_ptr<IBinaryFunction> curvesCopy = RoundTrip<IBinaryFunction>(curves);
    ASSERT_NE(curvesCopy, nullptr);
    EXPECT_TRUE(SameSamples(Sample(*curvesCopy), Sample(curves)));

    // The same through XML text: times and values survive the printed form.
    std::unique_ptr<IFunction> xmlCopy = XmlRoundTrip<IFunction>(values);
    ASSERT_NE(xmlCopy, nullptr);
    for (float x = -1.0f; x <= 0.0f; x += 0.03f)
        EXPECT_EQ(xmlCopy->GetValue(x), values.GetValue(x)) << x;
    std::unique_ptr<IBinaryFunction> xmlCurvesCopy = XmlRoundTrip<IBinaryFunction>(curves);
    ASSERT_NE(xmlCurvesCopy, nullptr);
    EXPECT_TRUE(SameSamples(Sample(*xmlCurvesCopy), Sample(curves)));
}

TEST_F(MathSweptValues, CurvesAreInterpolatedAtTheSecondArgument)
{
    CSweptCurvesFunction curves;
    curves.SetSize(4);
    curves.SetDefaultValue(CConstantFunction(-1.0f));
    CCountedFunction* doubled = new CCountedFunction(2.0f);
    ASSERT_TRUE(curves.AddCurve(CConstantFunction(0.0f), 0.0f));
    ASSERT_TRUE(curves.AddCurve(*doubled, 1.0f));
    ASSERT_TRUE(curves.AddCurve(TFunction<&FL::Square>::Instance(), 2.0f));
    EXPECT_FALSE(curves.AddCurve(*doubled, 2.0f));
    // The history holds a clone: deleting the curve given changes nothing.
    delete doubled;
    EXPECT_EQ(CCountedFunction::alive, 1);

    EXPECT_EQ(curves.GetValue(0.0f, 3.0f), 9.0f);
    EXPECT_EQ(curves.GetValue(-1.0f, 3.0f), 6.0f);
    EXPECT_EQ(curves.GetValue(-0.5f, 3.0f), 7.5f);
    EXPECT_EQ(curves.GetValue(-1.5f, 3.0f), 3.0f);
    EXPECT_EQ(curves.GetValue(-2.0f, 3.0f), -1.0f);
    EXPECT_EQ(StoredFloat(curves, "pointsPerSecond"), 1.0f);

    // The ring deletes the curves it overwrites.
    for (int i = 3; i < 7; ++i)
        ASSERT_TRUE(curves.AddCurve(CConstantFunction(static_cast<float>(i)), static_cast<float>(i)));
    EXPECT_EQ(CCountedFunction::alive, 0);
    curves.AddCurve(CCountedFunction(1.0f), 7.0f);
    curves.SetSize(2);
    EXPECT_EQ(CCountedFunction::alive, 0);
}

TEST_F(MathSweptValues, ClonesAreIndependentOfTheirOriginal)
{
    auto* values = new CSweptValues();
    values->SetSize(4);
    values->SetDefaultValue(5.0f);
    values->AddValue(0.0f, 1.0f);
    values->AddValue(1.0f, 3.0f);
    std::unique_ptr<IFunction> clone(values->Clone());
    const std::vector<float> before = Sample(*clone);
    EXPECT_TRUE(SameSamples(before, Sample(*values)));
    values->AddValue(2.0f, 100.0f);
    values->SetDefaultValue(0.0f);
    EXPECT_TRUE(SameSamples(Sample(*clone), before));
    delete values;
    EXPECT_TRUE(SameSamples(Sample(*clone), before));

    auto* curves = new CSweptCurvesFunction();
    curves->SetSize(2);
    curves->AddCurve(CCountedFunction(2.0f), 0.0f);
    curves->AddCurve(TFunction<&FL::Square>::Instance(), 1.0f);
    std::unique_ptr<IBinaryFunction> curvesClone(curves->Clone());
    const std::vector<float> curvesBefore = Sample(*curvesClone);
    EXPECT_EQ(CCountedFunction::alive, 2);
    curves->AddCurve(CConstantFunction(0.0f), 2.0f);
    delete curves;
    EXPECT_EQ(CCountedFunction::alive, 1);
    EXPECT_TRUE(SameSamples(Sample(*curvesClone), curvesBefore));
    curvesClone.reset();
    EXPECT_EQ(CCountedFunction::alive, 0);
}

TEST_F(MathSweptValues, AnInconsistentStoredHistoryIsRefused)
{
    CSweptValues source;
    source.SetSize(4);
    source.SetDefaultValue(6.0f);
    source.AddValue(0.0f, 1.0f);
    source.AddValue(1.0f, 2.0f);
    CMemDataObject good;
    ASSERT_TRUE(source.Serialize(good));

    struct SCorruption
    {
        const char* name;
        std::function<void(CMemDataObject&)> apply;
    };
    const SCorruption corruptions[] = {
        {"fewer times than values",
         [](CMemDataObject& s) {
             s.WriteObject("times", FloatItems("time", {0, 1, 0}));
         }},
        {"mask disagrees", [](CMemDataObject& s) { s.WriteInt("mask", 7); }},
        {"size not a power of two",
         [](CMemDataObject& s)
         {
             s.WriteObject("times", FloatItems("time", {0, 1, 0}));
             s.WriteObject("values", FloatItems("value", {1, 2, 0}));
             s.WriteInt("mask", 2);
         }},
        {"size one",
         [](CMemDataObject& s)
         {
             s.WriteObject("times", FloatItems("time", {0}));
             s.WriteObject("values", FloatItems("value", {1}));
             s.WriteInt("mask", 0);
             s.WriteInt("currentIndex", 0);
             s.WriteInt("pointsCount", 1);
         }},
        {"huge mask", [](CMemDataObject& s) { s.WriteInt("mask", 2147483647); }},
        {"current index beyond the ring", [](CMemDataObject& s) { s.WriteInt("currentIndex", 4); }},
        {"negative current index", [](CMemDataObject& s) { s.WriteInt("currentIndex", -2); }},
        {"no current index with points", [](CMemDataObject& s) { s.WriteInt("currentIndex", -1); }},
        {"more points than slots", [](CMemDataObject& s) { s.WriteInt("pointsCount", 5); }},
        {"negative points count", [](CMemDataObject& s) { s.WriteInt("pointsCount", -1); }},
        {"fewer values than times",
         [](CMemDataObject& s) {
             s.WriteObject("values", FloatItems("value", {1, 2}));
         }},
        {"a count beyond the items stored",
         [](CMemDataObject& s)
         {
             s.WriteObject("values", CWriter(
                                         [](IWriteDataStream& items)
                                         {
                                             items.WriteInt("valueCount", 1 << 30);
                                             items.WriteFloat("value0", 1.0f);
                                             return true;
                                         }));
         }},
    };
    for (const SCorruption& c : corruptions)
    {
        CMemDataObject stream;
        Copy(good, stream);
        c.apply(stream);

        CSweptValues values;
        values.SetDefaultValue(9.0f);
        EXPECT_FALSE(values.DeSerialize(stream)) << c.name;
        EXPECT_EQ(values.GetValue(0.0f), 0.0f) << c.name;
        EXPECT_EQ(values.GetValue(-0.5f), 0.0f) << c.name;
        EXPECT_FALSE(values.AddValue(5.0f, 1.0f)) << c.name;
        EXPECT_EQ(StoredInt(values, "pointsCount"), 0) << c.name;
        values.SetSize(2);
        EXPECT_TRUE(values.AddValue(5.0f, 1.0f)) << c.name;
    }

    // A missing "version" fails the read but keeps consistent data.
    CMemDataObject withoutVersion;
    Copy(good, withoutVersion);
    withoutVersion.RemoveValue("version");
    CSweptValues values;
    EXPECT_FALSE(values.DeSerialize(withoutVersion));
    EXPECT_EQ(values.GetValue(-0.5f), 1.5f);
    EXPECT_TRUE(values.DeSerialize(good));
    EXPECT_EQ(values.GetValue(-2.0f), 6.0f);
}

TEST_F(MathSweptValues, AStoredCurveHistoryMayLackVersionAndNullSlotsAnswerTheDefault)
{
    CSweptCurvesFunction source;
    source.SetSize(4);
    source.SetDefaultValue(CConstantFunction(5.0f));
    source.AddCurve(TFunction<&FL::Square>::Instance(), 0.0f);
    source.AddCurve(TFunction<&FL::Negate>::Instance(), 1.0f);
    source.AddCurve(CConstantFunction(4.0f), 2.0f);
    CMemDataObject stream;
    ASSERT_TRUE(source.Serialize(stream));
    stream.RemoveValue("version");

    CSweptCurvesFunction curves;
    EXPECT_TRUE(curves.DeSerialize(stream));
    EXPECT_TRUE(SameSamples(Sample(curves), Sample(source)));

    // The middle curve stored as null: the default (5) stands in for it.
    const Serialization::CTypeSerializer square(&TFunction<&FL::Square>::Instance());
    const Serialization::CTypeSerializer null(nullptr);
    const CConstantFunction four(4.0f);
    const Serialization::CTypeSerializer constant(&four);
    stream.WriteObject("values", CWriter(
                                     [&](IWriteDataStream& items)
                                     {
                                         items.WriteInt("valueCount", 4);
                                         items.WriteObject("value0", square);
                                         items.WriteObject("value1", null);
                                         items.WriteObject("value2", constant);
                                         items.WriteObject("value3", null);
                                         return true;
                                     }));
    EXPECT_TRUE(curves.DeSerialize(stream));
    EXPECT_EQ(curves.GetValue(-1.0f, 3.0f), 5.0f);
    EXPECT_EQ(curves.GetValue(-0.5f, 3.0f), 4.5f);
    EXPECT_EQ(curves.GetValue(0.0f, 3.0f), 4.0f);

    // An unreadable default becomes a constant function of 0.
    stream.WriteObject("defaultValue", null);
    EXPECT_FALSE(curves.DeSerialize(stream));
    EXPECT_EQ(curves.GetValue(-1.0f, 3.0f), 0.0f);
    EXPECT_EQ(curves.GetValue(-5.0f, 3.0f), 0.0f);
    stream.RemoveValue("defaultValue");
    EXPECT_FALSE(curves.DeSerialize(stream));
    EXPECT_EQ(curves.GetValue(-5.0f, 3.0f), 0.0f);

    // An inconsistent one is refused: no points, default 0.
    stream.WriteObject("defaultValue", constant);
    stream.WriteInt("pointsCount", 9);
    EXPECT_FALSE(curves.DeSerialize(stream));
    EXPECT_EQ(curves.GetValue(0.0f, 3.0f), 0.0f);
    EXPECT_FALSE(curves.AddCurve(four, 10.0f));
    stream.WriteInt("pointsCount", 3);
    stream.WriteObject("values", FloatItems("value", {1, 2, 3, 4}));
    EXPECT_FALSE(curves.DeSerialize(stream));
    EXPECT_EQ(curves.GetValue(0.0f, 3.0f), 0.0f);
}

TEST_F(MathSweptValues, AnyStoredPointRateFindsTheSameSegment)
{
    CSweptValues source;
    source.SetSize(8);
    std::vector<std::pair<float, float>> points;
    for (int i = 0; i < 6; ++i)
    {
        const float t = static_cast<float>(i * i);
        source.AddValue(t, static_cast<float>(i));
        points.emplace_back(t, static_cast<float>(i));
    }
    CMemDataObject stream;
    ASSERT_TRUE(source.Serialize(stream));
    for (float rate : {0.0f, -1e30f, 1e30f, kInf, -kInf, kNaN, 3.0f})
    {
        stream.WriteFloat("pointsPerSecond", rate);
        CSweptValues values;
        ASSERT_TRUE(values.DeSerialize(stream));
        for (float x = -30.0f; x <= 0.0f; x += 0.25f)
            EXPECT_TRUE(SameFloat(values.GetValue(x), Reference(points, 0.0f, x))) << rate << ", " << x;
    }
}
