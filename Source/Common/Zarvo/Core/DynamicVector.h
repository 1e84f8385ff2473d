#pragma once

#include <cstring>
#include <memory>
#include <type_traits>

namespace Zarvo
{
namespace Core
{

// Growth policy that over-allocates by half and keeps capacities at multiples
// of 4. A buffer is given back only when the count falls below two thirds of
// the capacity (and the caller allows shrinking).
class CExpGrowthStrategy
{
public:
    // The capacity wanted for `count` elements when `capacity` are allocated.
    int GetNewCapacity(int count, int capacity) const
    {
        long long target;
        if (count > capacity)
        {
            long long half = static_cast<long long>(capacity) * 3 / 2;
            target = count > half ? count : half;
        }
        else if (count >= static_cast<long long>(capacity) * 2 / 3)
        {
            return capacity;
        }
        else
        {
            target = count;
        }
        if (target == 0)
            return 0;
        return static_cast<int>(((target - 1) / 4) * 4 + 4);
    }
};

// Growth policy by a fixed step: grows to at least capacity + step and gives
// the buffer back only when the count falls more than one step below it.
class CStepGrowthStrategy
{
public:
    explicit CStepGrowthStrategy(int step = 1) : m_nStep(step) {}

    int GetStep() const { return m_nStep; }

    int GetNewCapacity(int count, int capacity) const
    {
        if (count > capacity)
        {
            long long stepped = static_cast<long long>(capacity) + m_nStep;
            return count > stepped ? count : static_cast<int>(stepped);
        }
        return count < static_cast<long long>(capacity) - m_nStep ? count : capacity;
    }

private:
    int m_nStep;
};

// Copies kept elements with memcpy; for plain data only.
template <class T> struct TMemoryCopier
{
    static_assert(std::is_trivially_copyable<T>::value, "TMemoryCopier needs trivially copyable elements");

    static void Copy(T* target, const T* source, int count)
    {
        if (count > 0)
            std::memcpy(target, source, sizeof(T) * static_cast<size_t>(count));
    }
};

// Copies kept elements one by one with their assignment operator.
template <class T> struct TEqualOperatorCopier
{
    static void Copy(T* target, const T* source, int count)
    {
        for (int i = 0; i < count; ++i)
            target[i] = source[i];
    }
};

// Growable array whose reallocations do not keep the elements: after a
// reallocation the elements are freshly default-constructed (uninitialised
// for plain data). Elements are reached through the buffer with indices below
// the count; nothing checks an index.
template <class T, class Growth> class TNCDynamicVector
{
public:
    explicit TNCDynamicVector(const Growth& growth = Growth())
        : m_pBuffer(nullptr), m_nCount(0), m_nCapacity(0), m_growth(growth)
    {
    }

    TNCDynamicVector(const TNCDynamicVector&) = delete;
    TNCDynamicVector& operator=(const TNCDynamicVector&) = delete;

    virtual ~TNCDynamicVector()
    {
        delete[] m_pBuffer;
        m_pBuffer = nullptr;
        m_nCount = 0;
        m_nCapacity = 0;
    }

    // Makes the count `count` (a negative count is taken as 0), reallocating
    // as the growth policy asks. A smaller buffer is allocated only when
    // `allowShrink` is true. On an allocation failure the vector is left as it
    // was and the exception propagates.
    virtual void SetSize(int count, bool allowShrink)
    {
        if (count < 0)
            count = 0;
        int target = m_growth.GetNewCapacity(count, m_nCapacity);
        if (NeedsReallocation(target, allowShrink))
        {
            T* buffer = target > 0 ? new T[target] : nullptr;
            delete[] m_pBuffer;
            m_pBuffer = buffer;
            m_nCapacity = target;
        }
        m_nCount = count;
    }

    int GetCount() const { return m_nCount; }
    int GetCapacity() const { return m_nCapacity; }
    T* GetBuffer() { return m_pBuffer; }
    const T* GetBuffer() const { return m_pBuffer; }
    T& operator[](int index) { return m_pBuffer[index]; }
    const T& operator[](int index) const { return m_pBuffer[index]; }

protected:
    bool NeedsReallocation(int target, bool allowShrink) const
    {
        return target > m_nCapacity || (target < m_nCapacity && allowShrink);
    }

    T* m_pBuffer;
    int m_nCount;
    int m_nCapacity;
    Growth m_growth;
};

// Growable array that keeps its first min(old count, new capacity) elements
// across reallocations, copied with `Copier` (TMemoryCopier or
// TEqualOperatorCopier).
template <class T, class Growth, template <class> class Copier>
class TDynamicVector : public TNCDynamicVector<T, Growth>
{
    using Base = TNCDynamicVector<T, Growth>;

public:
    explicit TDynamicVector(const Growth& growth = Growth()) : Base(growth) {}

    TDynamicVector(const TDynamicVector& other) : Base(other.m_growth)
    {
        TDynamicVector::SetSize(other.m_nCount, true);
        Copier<T>::Copy(this->m_pBuffer, other.m_pBuffer, other.m_nCount);
    }

    TDynamicVector& operator=(const TDynamicVector& other)
    {
        if (this != &other)
        {
            this->m_growth = other.m_growth;
            SetSize(other.m_nCount, false);
            Copier<T>::Copy(this->m_pBuffer, other.m_pBuffer, other.m_nCount);
        }
        return *this;
    }

    void SetSize(int count, bool allowShrink) override
    {
        if (count < 0)
            count = 0;
        int target = this->m_growth.GetNewCapacity(count, this->m_nCapacity);
        if (this->NeedsReallocation(target, allowShrink))
        {
            std::unique_ptr<T[]> buffer(target > 0 ? new T[target] : nullptr);
            int kept = this->m_nCount < target ? this->m_nCount : target;
            Copier<T>::Copy(buffer.get(), this->m_pBuffer, kept);
            delete[] this->m_pBuffer;
            this->m_pBuffer = buffer.release();
            this->m_nCapacity = target;
        }
        this->m_nCount = count;
    }
};

} // namespace Core
} // namespace Zarvo
