#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Zarvo/Containers/HashMap.h"
#include "Zarvo/CoreUtilities/StringHash.h"

using namespace Zarvo;
using Containers::TStringHashMap;

namespace
{

std::vector<std::string> Keys(int count)
{
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i)
        keys.push_back("key" + std::to_string(i));
    return keys;
}

template <class V> std::vector<std::string> IterationOrder(const TStringHashMap<V>& map)
{
    std::vector<std::string> order;
    for (const auto& entry : map)
        order.push_back(entry.GetKey().GetString());
    return order;
}

// The order the table must iterate in: ascending bucket of the text hash,
// within a bucket the most recent insertion first.
std::vector<std::string> TableOrder(const std::vector<std::string>& inserted, std::size_t buckets)
{
    std::vector<std::tuple<std::size_t, int, std::string>> ranked;
    for (int i = 0; i < static_cast<int>(inserted.size()); ++i)
    {
        std::size_t bucket = static_cast<std::size_t>(CoreUtilities::HashText(inserted[i].c_str())) % buckets;
        ranked.emplace_back(bucket, -i, inserted[i]);
    }
    std::sort(ranked.begin(), ranked.end());
    std::vector<std::string> order;
    for (const auto& r : ranked)
        order.push_back(std::get<2>(r));
    return order;
}

// Records the order in which values are destroyed.
struct CRecorded
{
    CRecorded(std::vector<std::string>* log, std::string name) : m_pLog(log), m_name(std::move(name)) {}
    ~CRecorded() { m_pLog->push_back(m_name); }
    std::vector<std::string>* m_pLog;
    std::string m_name;
};

} // namespace

TEST(StringHashMap, BucketCountIsTheFirstPrimeNotBelowTheHint)
{
    struct SCase
    {
        std::size_t hint;
        std::size_t buckets;
    } cases[] = {{0, 53}, {53, 53}, {54, 97}, {97, 97}, {100, 193}, {193, 193}, {194, 389}, {390, 769}};
    for (const SCase& c : cases)
        EXPECT_EQ(TStringHashMap<int>(c.hint).GetBucketCount(), c.buckets) << c.hint;
    // Beyond the table the last prime stays.
    EXPECT_EQ(Containers::Detail::NextHashPrime(4294967291ul), 4294967291ul);
    EXPECT_EQ(Containers::Detail::NextHashPrime(5000000000ul), 4294967291ul);
}

TEST(StringHashMap, GrowsOnlyWhenTheCountWouldExceedTheBucketCount)
{
    TStringHashMap<int> map(100);
    std::vector<std::string> keys = Keys(194);
    for (int i = 0; i < 193; ++i)
        ASSERT_TRUE(map.Insert(keys[i].c_str(), i).second);
    EXPECT_EQ(map.GetBucketCount(), 193u);

    // A refused duplicate still makes room first, as an insertion does.
    EXPECT_FALSE(map.Insert(keys[0].c_str(), 99).second);
    EXPECT_EQ(map.GetBucketCount(), 389u);

    ASSERT_TRUE(map.Insert(keys[193].c_str(), 193).second);
    EXPECT_EQ(map.GetCount(), 194);
    for (int i = 0; i < 194; ++i)
    {
        const int* value = map.Find(keys[i].c_str());
        ASSERT_NE(value, nullptr) << keys[i];
        EXPECT_EQ(*value, i);
    }
}

TEST(StringHashMap, IteratesInTableOrderNotInInsertionOrder)
{
    TStringHashMap<int> map;
    std::vector<std::string> keys = Keys(150);
    for (int i = 0; i < 150; ++i)
        map.Insert(keys[i].c_str(), i);
    EXPECT_EQ(IterationOrder(map), TableOrder(keys, 193));
    EXPECT_NE(IterationOrder(map), keys);
}

TEST(StringHashMap, IteratesByAscendingBucketAfterGrowing)
{
    TStringHashMap<int> map(0);
    std::vector<std::string> keys = Keys(300);
    for (int i = 0; i < 300; ++i)
        map.Insert(keys[i].c_str(), i);
    ASSERT_EQ(map.GetBucketCount(), 389u);
    std::vector<std::size_t> buckets;
    for (const auto& entry : map)
        buckets.push_back(static_cast<std::size_t>(CoreUtilities::HashText(entry.GetKey().GetString())) %
                          389);
    EXPECT_EQ(buckets.size(), 300u);
    EXPECT_TRUE(std::is_sorted(buckets.begin(), buckets.end()));
}

TEST(StringHashMap, KeepsItsOwnCopyOfEachKey)
{
    TStringHashMap<int> map;
    char key[] = "volume";
    map.Insert(key, 1);
    std::strcpy(key, "gain");
    EXPECT_NE(map.Find("volume"), nullptr);
    EXPECT_EQ(map.Find("gain"), nullptr);
    EXPECT_STREQ(map.begin()->GetKey().GetString(), "volume");
}

TEST(StringHashMap, ComparesKeysByteForByteAndTakesNullAsTheEmptyKey)
{
    TStringHashMap<int> map;
    map.Insert("{8794ACBA-1CC8-4ab8-902F-3A2C352E66CE}", 1);
    EXPECT_EQ(map.Find("{8794ACBA-1CC8-4AB8-902F-3A2C352E66CE}"), nullptr);
    EXPECT_EQ(map.Find("{8794ACBA-1CC8-4ab8-902F-3A2C352E66CE} "), nullptr);
    EXPECT_EQ(map.Find(nullptr), nullptr);

    map.Insert(nullptr, 2);
    ASSERT_NE(map.Find(""), nullptr);
    EXPECT_EQ(*map.Find(""), 2);
    EXPECT_FALSE(map.Insert("", 3).second);
    EXPECT_TRUE(map.Remove(nullptr));
    EXPECT_FALSE(map.Contains(""));
}

TEST(StringHashMap, ADuplicateKeepsTheFirstValueAndLeavesTheNewOneWithTheCaller)
{
    TStringHashMap<std::unique_ptr<int>> map;
    EXPECT_TRUE(map.Insert("a", std::make_unique<int>(1)).second);
    auto second = std::make_unique<int>(2);
    auto result = map.Insert("a", std::move(second));
    EXPECT_FALSE(result.second);
    EXPECT_EQ(**result.first, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(*second, 2);
    EXPECT_EQ(map.GetCount(), 1);
}

TEST(StringHashMap, RemoveAndClearDestroyValuesInIterationOrder)
{
    std::vector<std::string> log;
    {
        TStringHashMap<std::unique_ptr<CRecorded>> map;
        std::vector<std::string> keys = Keys(40);
        for (const std::string& key : keys)
            map.Insert(key.c_str(), std::make_unique<CRecorded>(&log, key));

        EXPECT_TRUE(map.Remove("key7"));
        EXPECT_FALSE(map.Remove("key7"));
        EXPECT_EQ(log, std::vector<std::string>{"key7"});
        EXPECT_EQ(map.GetCount(), 39);

        log.clear();
        std::vector<std::string> expected = IterationOrder(map);
        map.Clear();
        EXPECT_EQ(log, expected);
        EXPECT_TRUE(map.IsEmpty());
        EXPECT_EQ(map.begin(), map.end());

        log.clear();
        map.Insert("last", std::make_unique<CRecorded>(&log, "last"));
    }
    EXPECT_EQ(log, std::vector<std::string>{"last"});
}
