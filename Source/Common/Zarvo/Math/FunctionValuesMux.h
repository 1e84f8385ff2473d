#pragma once

#include "Zarvo/Containers/Vector.h"
#include "Zarvo/Math/Function.h"

namespace Zarvo
{
namespace Math
{

// Two vectors of functions (a filter's curve functions) shown as one: every
// function of the left vector, then every function of the right one. The
// vectors are not owned and must outlive the mux; counts are read at every
// call. Get does not test the index.
class CConstFunctionValuesMux : public Containers::TIConstValueVector<const IFunction&>
{
public:
    using CFunctions = Containers::TIConstValueVector<const IFunction&>;

    CConstFunctionValuesMux(const CFunctions& left, const CFunctions& right)
        : m_pLeft(&left), m_pRight(&right)
    {
    }
    ~CConstFunctionValuesMux() override = default;

    int GetCount() const override { return m_pLeft->GetCount() + m_pRight->GetCount(); }
    const IFunction& GetValue(int index) const override
    {
        const int leftCount = m_pLeft->GetCount();
        return index < leftCount ? m_pLeft->GetValue(index) : m_pRight->GetValue(index - leftCount);
    }

    // Replaces both vectors.
    void SetSources(const CFunctions& left, const CFunctions& right)
    {
        m_pLeft = &left;
        m_pRight = &right;
    }

private:
    const CFunctions* m_pLeft;
    const CFunctions* m_pRight;
};

} // namespace Math
} // namespace Zarvo
