#pragma once

#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#include "Zarvo/Core/CharString.h"
#include "Zarvo/CoreUtilities/StringHash.h"

namespace Zarvo
{
namespace Containers
{

namespace Detail
{

// The bucket counts of the chained tables: the first entry not below a
// wanted count is taken, the last one when the count is beyond them all.
constexpr std::size_t kHashPrimes[] = {
    53ul,        97ul,        193ul,       389ul,       769ul,        1543ul,       3079ul,
    6151ul,      12289ul,     24593ul,     49157ul,     98317ul,      196613ul,     393241ul,
    786433ul,    1572869ul,   3145739ul,   6291469ul,   12582917ul,   25165843ul,   50331653ul,
    100663319ul, 201326611ul, 402653189ul, 805306457ul, 1610612741ul, 3221225473ul, 4294967291ul};

inline std::size_t NextHashPrime(std::size_t count)
{
    for (std::size_t prime : kHashPrimes)
    {
        if (prime >= count)
            return prime;
    }
    return kHashPrimes[sizeof(kHashPrimes) / sizeof(kHashPrimes[0]) - 1];
}

} // namespace Detail

// A hash map from text keys to values of type V, with separate chaining.
//
// The map keeps its own copy of every key. Keys are hashed with the text hash
// of CoreUtilities::HashText and compared byte for byte; a null key is the
// empty text. The bucket count is a prime of Detail::kHashPrimes: the first
// one not below the size hint at construction (193 for the default of 100),
// and the first one not below count + 1 whenever an insertion would make the
// count exceed the bucket count. A new entry goes to the head of its
// bucket's chain. Iteration runs through the buckets in ascending order and
// through each chain from its head, so it follows the table, not the order of
// insertion.
//
// Values may be move-only (std::unique_ptr for owned objects). Removing an
// entry or clearing the map destroys the values in iteration order.
//
// The table is allocated at the first insertion, and the map keeps an upper
// bound of its highest used bucket: an empty map costs no allocation, and
// clearing or iterating a map with few entries does not walk every bucket
// (parsers make and drop such maps by the million).
template <class V> class TStringHashMap
{
public:
    class CEntry
    {
    public:
        const Core::CCharString& GetKey() const { return m_key; }
        V& GetValue() { return m_value; }
        const V& GetValue() const { return m_value; }

    private:
        friend class TStringHashMap;

        template <class A>
        CEntry(const char* key, A&& value) : m_pNext(nullptr), m_key(key), m_value(std::forward<A>(value))
        {
        }

        CEntry* m_pNext;
        Core::CCharString m_key;
        V m_value;
    };

    template <class Map, class Entry> class TIterator
    {
    public:
        Entry& operator*() const { return *m_pEntry; }
        Entry* operator->() const { return m_pEntry; }
        bool operator==(const TIterator& other) const { return m_pEntry == other.m_pEntry; }
        bool operator!=(const TIterator& other) const { return m_pEntry != other.m_pEntry; }

        TIterator& operator++()
        {
            if (m_pEntry->m_pNext != nullptr)
            {
                m_pEntry = m_pEntry->m_pNext;
                return *this;
            }
            m_pEntry = m_pMap->FirstFrom(m_nBucket + 1, m_nBucket);
            return *this;
        }

    private:
        friend class TStringHashMap;

        TIterator(Map* map, Entry* entry, std::size_t bucket)
            : m_pMap(map), m_pEntry(entry), m_nBucket(bucket)
        {
        }

        Map* m_pMap;
        Entry* m_pEntry;
        std::size_t m_nBucket;
    };

    using CIterator = TIterator<TStringHashMap, CEntry>;
    using CConstIterator = TIterator<const TStringHashMap, const CEntry>;

    explicit TStringHashMap(std::size_t sizeHint = 100)
        : m_nBucketCount(Detail::NextHashPrime(sizeHint)), m_nUsedBuckets(0), m_nCount(0)
    {
    }

    TStringHashMap(const TStringHashMap&) = delete;
    TStringHashMap& operator=(const TStringHashMap&) = delete;

    ~TStringHashMap() { Clear(); }

    int GetCount() const { return static_cast<int>(m_nCount); }
    bool IsEmpty() const { return m_nCount == 0; }
    std::size_t GetBucketCount() const { return m_nBucketCount; }

    V* Find(const char* key)
    {
        CEntry* entry = FindEntry(key);
        return entry != nullptr ? &entry->m_value : nullptr;
    }

    const V* Find(const char* key) const
    {
        const CEntry* entry = FindEntry(key);
        return entry != nullptr ? &entry->m_value : nullptr;
    }

    bool Contains(const char* key) const { return FindEntry(key) != nullptr; }

    // The entry of `key`, giving the map's own copy of the key, or null.
    CEntry* GetEntry(const char* key) { return FindEntry(key); }
    const CEntry* GetEntry(const char* key) const { return FindEntry(key); }

    // Inserts (key, value) when the key is absent. The table first makes
    // room for one more entry. Returns the stored value (the one already
    // there when the key was present) and whether the insertion took place;
    // `value` is moved from only when it did.
    std::pair<V*, bool> Insert(const char* key, V&& value) { return InsertValue(key, std::move(value)); }
    std::pair<V*, bool> Insert(const char* key, const V& value) { return InsertValue(key, value); }

    // Removes the entry of `key` and destroys its value. True when there
    // was one.
    bool Remove(const char* key)
    {
        if (m_nCount == 0)
            return false;
        CEntry** link = &m_buckets[BucketOf(key)];
        for (CEntry* entry = *link; entry != nullptr; link = &entry->m_pNext, entry = entry->m_pNext)
        {
            if (entry->m_key == key)
            {
                *link = entry->m_pNext;
                --m_nCount;
                delete entry;
                return true;
            }
        }
        return false;
    }

    // Destroys every entry, in iteration order; the bucket count stays.
    void Clear()
    {
        for (std::size_t bucket = 0; bucket < m_nUsedBuckets && m_nCount > 0; ++bucket)
        {
            CEntry*& head = m_buckets[bucket];
            while (head != nullptr)
            {
                CEntry* entry = head;
                head = entry->m_pNext;
                --m_nCount;
                delete entry;
            }
        }
        m_nUsedBuckets = 0;
    }

    // Grows the table, when needed, so that `count` entries fit without
    // exceeding the bucket count; every entry is re-hashed.
    void Reserve(std::size_t count)
    {
        std::size_t old = m_nBucketCount;
        if (count <= old)
            return;
        std::size_t wanted = Detail::NextHashPrime(count);
        if (wanted <= old)
            return;
        m_nBucketCount = wanted;
        if (m_buckets.empty())
            return;
        std::vector<CEntry*> buckets(wanted, nullptr);
        std::size_t used = 0;
        for (std::size_t oldBucket = 0; oldBucket < m_nUsedBuckets; ++oldBucket)
        {
            CEntry*& head = m_buckets[oldBucket];
            while (head != nullptr)
            {
                CEntry* entry = head;
                head = entry->m_pNext;
                std::size_t bucket = Hash(entry->m_key.GetString()) % wanted;
                entry->m_pNext = buckets[bucket];
                buckets[bucket] = entry;
                used = bucket + 1 > used ? bucket + 1 : used;
            }
        }
        m_buckets.swap(buckets);
        m_nUsedBuckets = used;
    }

    CIterator begin()
    {
        std::size_t bucket = 0;
        CEntry* entry = FirstFrom(0, bucket);
        return CIterator(this, entry, bucket);
    }
    CIterator end() { return CIterator(this, nullptr, m_nBucketCount); }
    CConstIterator begin() const
    {
        std::size_t bucket = 0;
        CEntry* entry = FirstFrom(0, bucket);
        return CConstIterator(this, entry, bucket);
    }
    CConstIterator end() const { return CConstIterator(this, nullptr, m_nBucketCount); }

private:
    static std::size_t Hash(const char* key)
    {
        return static_cast<std::size_t>(CoreUtilities::HashText(key));
    }

    std::size_t BucketOf(const char* key) const { return Hash(key) % m_nBucketCount; }

    CEntry* FindEntry(const char* key) const
    {
        if (m_nCount == 0)
            return nullptr;
        for (CEntry* entry = m_buckets[BucketOf(key)]; entry != nullptr; entry = entry->m_pNext)
        {
            if (entry->m_key == key)
                return entry;
        }
        return nullptr;
    }

    // The head of the first non-empty bucket at or after `start`, its index
    // in `bucket`; null (and the bucket count) when there is none.
    CEntry* FirstFrom(std::size_t start, std::size_t& bucket) const
    {
        for (bucket = start; bucket < m_nUsedBuckets; ++bucket)
        {
            if (m_buckets[bucket] != nullptr)
                return m_buckets[bucket];
        }
        bucket = m_nBucketCount;
        return nullptr;
    }

    template <class A> std::pair<V*, bool> InsertValue(const char* key, A&& value)
    {
        Reserve(m_nCount + 1);
        if (CEntry* existing = FindEntry(key))
            return {&existing->m_value, false};
        // The table before the entry: a failure to allocate either leaves
        // nothing behind.
        if (m_buckets.empty())
            m_buckets.assign(m_nBucketCount, nullptr);
        CEntry* entry = new CEntry(key, std::forward<A>(value));
        std::size_t bucket = BucketOf(key);
        entry->m_pNext = m_buckets[bucket];
        m_buckets[bucket] = entry;
        m_nUsedBuckets = bucket + 1 > m_nUsedBuckets ? bucket + 1 : m_nUsedBuckets;
        ++m_nCount;
        return {&entry->m_value, true};
    }

    // Empty until the first insertion, then m_nBucketCount heads.
    std::vector<CEntry*> m_buckets;
    std::size_t m_nBucketCount;
    // The buckets past this index are empty.
    std::size_t m_nUsedBuckets;
    std::size_t m_nCount;
};

} // namespace Containers
} // namespace Zarvo
