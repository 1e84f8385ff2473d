#pragma once

#include "Zarvo/Containers/Vector.h"
#include "Zarvo/Core/DynamicVector.h"

namespace Zarvo
{
namespace CoreUtilities
{

// A fixed number of objects of class C, each allocated on its own and seen
// through the interface I. The count is fixed at construction; the
// collection owns and deletes its elements.
template <class C, class I, class Base = Containers::TIVector<I>> class TCollection : public Base
{
public:
    // `count` default-constructed elements.
    explicit TCollection(int count) : m_ppElements(nullptr), m_nCount(0)
    {
        Allocate(count, [](int) { return new C(); });
    }

    // One element copied from each of the `count` entries of `table`.
    template <class E> TCollection(const E* table, int count) : m_ppElements(nullptr), m_nCount(0)
    {
        Allocate(count, [table](int i) { return new C(table[i]); });
    }

    TCollection(const TCollection&) = delete;
    TCollection& operator=(const TCollection&) = delete;

    int GetCount() const override { return m_nCount; }

    ~TCollection() override { Free(); }

    const I& GetAt(int index) const override { return *m_ppElements[index]; }
    I& GetAt(int index) override { return *m_ppElements[index]; }

private:
    template <class Make> void Allocate(int count, Make make)
    {
        if (count <= 0)
            return;
        m_ppElements = new C*[count]();
        m_nCount = count;
        try
        {
            for (int i = 0; i < count; ++i)
                m_ppElements[i] = make(i);
        }
        catch (...)
        {
            Free();
            throw;
        }
    }

    void Free()
    {
        for (int i = 0; i < m_nCount; ++i)
        {
            delete m_ppElements[i];
            m_ppElements[i] = nullptr;
        }
        delete[] m_ppElements;
        m_ppElements = nullptr;
        m_nCount = 0;
    }

    C** m_ppElements;
    int m_nCount;
};

// A growable collection of objects of class C held by value in a vector and
// seen through the interface I. The owner resizes it through GetVector and
// fills the elements in place.
template <class C, class I, class Base = Containers::TIVector<I>,
          class Vector = Core::TDynamicVector<C, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>>
class TDynamicCollection : public Base
{
public:
    TDynamicCollection() : m_vector(Core::CStepGrowthStrategy(1)) {}

    int GetCount() const override { return m_vector.GetCount(); }

    ~TDynamicCollection() override = default;

    const I& GetAt(int index) const override { return m_vector[index]; }
    I& GetAt(int index) override { return m_vector[index]; }

    Vector& GetVector() { return m_vector; }
    const Vector& GetVector() const { return m_vector; }

    // Makes this collection a copy of `source`: one C built from each of the
    // source's elements.
    void CopyFrom(const Containers::TIConstVector<I>& source)
    {
        int count = source.GetCount();
        m_vector.SetSize(count, true);
        for (int i = 0; i < count; ++i)
            m_vector[i] = C(source.GetAt(i));
    }

private:
    Vector m_vector;
};

} // namespace CoreUtilities
} // namespace Zarvo
