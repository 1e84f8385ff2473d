#pragma once

#include "Zarvo/Containers/Vector.h"

namespace Zarvo
{
namespace Containers
{

// Shows two vectors one after the other as one read-only vector. The vectors
// are not owned and must outlive the mux. `V` is any type with GetCount and
// GetAt (a TIConstVector<T> by default).
template <class T, class V = TIConstVector<T>> class TConstVectorMux : public virtual TIConstVector<T>
{
public:
    TConstVectorMux(const V* first, const V* second) : m_pConstFirst(first), m_pConstSecond(second) {}

    int GetCount() const override { return m_pConstFirst->GetCount() + m_pConstSecond->GetCount(); }
    ~TConstVectorMux() override = default;

    const T& GetAt(int index) const override
    {
        int firstCount = m_pConstFirst->GetCount();
        if (index < firstCount)
            return m_pConstFirst->GetAt(index);
        return m_pConstSecond->GetAt(index - firstCount);
    }

    // Exchanges the two vectors.
    virtual void Swap()
    {
        const V* first = m_pConstFirst;
        m_pConstFirst = m_pConstSecond;
        m_pConstSecond = first;
    }

protected:
    const V* m_pConstFirst;
    const V* m_pConstSecond;
};

// Writable form of TConstVectorMux; both GetAt return the same elements.
template <class T, class V = TIVector<T>> class TVectorMux : public TConstVectorMux<T, V>, public TIVector<T>
{
public:
    TVectorMux(V* first, V* second) : TConstVectorMux<T, V>(first, second), m_pFirst(first), m_pSecond(second)
    {
    }

    ~TVectorMux() override = default;

    using TConstVectorMux<T, V>::GetAt;

    void Swap() override
    {
        TConstVectorMux<T, V>::Swap();
        V* first = m_pFirst;
        m_pFirst = m_pSecond;
        m_pSecond = first;
    }

    T& GetAt(int index) override
    {
        int firstCount = m_pFirst->GetCount();
        if (index < firstCount)
            return m_pFirst->GetAt(index);
        return m_pSecond->GetAt(index - firstCount);
    }

private:
    V* m_pFirst;
    V* m_pSecond;
};

} // namespace Containers
} // namespace Zarvo
