#pragma once

#include <memory>

#include "Zarvo/Containers/Vector.h"
#include "Zarvo/Core/DynamicVector.h"

namespace Zarvo
{
namespace Containers
{

// A value vector over pointers to objects owned elsewhere. The owner fills
// the pointer slots through GetPointers. SetValue stores a clone of the given
// object; the clones made here belong to this vector and are deleted when
// they are replaced through SetValue or when the vector is destroyed. The
// objects that the owner put in the slots are never deleted.
template <class T> class TPointersValueVector : public TIValueVector<const T&>
{
public:
    using CPointers = Core::TDynamicVector<T*, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;

    TPointersValueVector() = default;
    TPointersValueVector(const TPointersValueVector&) = delete;
    TPointersValueVector& operator=(const TPointersValueVector&) = delete;

    int GetCount() const override { return m_pointers.GetCount(); }

    ~TPointersValueVector() override
    {
        for (int i = 0; i < m_clones.GetCount(); ++i)
            delete m_clones[i];
    }

    const T& GetValue(int index) const override { return *m_pointers[index]; }

    void SetValue(int index, const T& value) override
    {
        int cloneCount = m_clones.GetCount();
        std::unique_ptr<T> clone(value.Clone());
        m_clones.SetSize(cloneCount + 1, false);
        m_clones[cloneCount] = clone.release();

        T* previous = m_pointers[index];
        m_pointers[index] = m_clones[cloneCount];
        for (int i = 0; i < cloneCount; ++i)
        {
            if (m_clones[i] == previous)
            {
                delete previous;
                m_clones[i] = m_clones[cloneCount];
                m_clones.SetSize(cloneCount, false);
                break;
            }
        }
    }

    CPointers& GetPointers() { return m_pointers; }
    const CPointers& GetPointers() const { return m_pointers; }

private:
    CPointers m_pointers;
    CPointers m_clones;
};

} // namespace Containers
} // namespace Zarvo
