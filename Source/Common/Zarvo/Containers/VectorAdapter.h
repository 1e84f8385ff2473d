#pragma once

#include "Zarvo/Containers/Vector.h"

namespace Zarvo
{
namespace Containers
{

// Converts an element of type A to a B by the language's implicit conversion
// of references (a derived class seen as its base).
template <class A, class B> struct TIdentityConverter
{
    static const B& Convert(const A& element) { return element; }
    static B& Convert(A& element) { return element; }
};

// Shows the range [offset, offset + count) of a vector of A as a read-only
// vector of B. A count of -1 follows the source: the view then reaches from
// the offset to the source's current end. The source is not owned.
template <class A, class B, class V = TIVector<A>, class Converter = TIdentityConverter<A, B>>
class TConstVectorAdapter : public virtual TIConstVector<B>
{
public:
    explicit TConstVectorAdapter(const V* source, int offset = 0, int count = -1)
        : m_pConstSource(source), m_nOffset(offset), m_nCount(count)
    {
    }

    int GetCount() const override
    {
        if (m_nCount != -1)
            return m_nCount;
        int rest = m_pConstSource->GetCount() - m_nOffset;
        return rest > 0 ? rest : 0;
    }

    ~TConstVectorAdapter() override = default;

    const B& GetAt(int index) const override
    {
        return Converter::Convert(m_pConstSource->GetAt(m_nOffset + index));
    }

protected:
    const V* m_pConstSource;
    int m_nOffset;
    int m_nCount;
};

// Writable form of TConstVectorAdapter.
template <class A, class B, class V = TIVector<A>, class Converter = TIdentityConverter<A, B>>
class TVectorAdapter : public TConstVectorAdapter<A, B, V, Converter>, public TIVector<B>
{
public:
    explicit TVectorAdapter(V* source, int offset = 0, int count = -1)
        : TConstVectorAdapter<A, B, V, Converter>(source, offset, count), m_pSource(source)
    {
    }

    ~TVectorAdapter() override = default;

    using TConstVectorAdapter<A, B, V, Converter>::GetAt;

    B& GetAt(int index) override { return Converter::Convert(m_pSource->GetAt(this->m_nOffset + index)); }

private:
    V* m_pSource;
};

} // namespace Containers
} // namespace Zarvo
