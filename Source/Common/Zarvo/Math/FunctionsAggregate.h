#pragma once

#include <memory>

#include "Zarvo/Containers/Vector.h"
#include "Zarvo/Core/DynamicVector.h"
#include "Zarvo/Math/AssignableFunction.h"
#include "Zarvo/Math/Function.h"
#include "Zarvo/Math/FunctionsLibrary.h"
#include "Zarvo/Serialization/ContainerSerializers.h"
#include "Zarvo/Serialization/DataStream.h"
#include "Zarvo/Serialization/TypeSerializer.h"

namespace Zarvo
{
namespace Math
{

// A function of x built over any number of operand functions of x, held in
// slots; a slot may be empty. With the owned flag 1 the aggregate deletes
// its operands when they are replaced, dropped by SetCount, replaced by
// DeSerialize or when it is destroyed; with 0 it only borrows them.
//
// Stored as one nested object "functions": the slot count under "itemCount"
// and each slot under "item" + index as a polymorphic member (an empty slot
// as a null member).
template <class I> class TNFunctionsAggregate : public virtual I, public virtual Containers::ICount
{
public:
    using Operands = Core::TDynamicVector<const I*, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;

    TNFunctionsAggregate(const TNFunctionsAggregate&) = delete;
    TNFunctionsAggregate& operator=(const TNFunctionsAggregate&) = delete;
    ~TNFunctionsAggregate() override { DeleteOwned(0); }

    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        using Writers = Core::TDynamicVector<Serialization::CTypeSerializer, Core::CStepGrowthStrategy,
                                             Core::TEqualOperatorCopier>;
        const int count = m_operands.GetCount();
        Writers writers;
        writers.SetSize(count, true);
        for (int i = 0; i < count; ++i)
            writers[i].SetObject(m_operands[i]);
        const Serialization::TVectorSerializer<Writers> serializer(writers, kItemName);
        return stream.WriteObject(kFunctionsName, serializer);
    }

    // Drops every operand (deleting them when owned), then reads the slots;
    // the aggregate owns what it read. A failed read leaves it empty and
    // owning, with nothing that the read made kept.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        DeleteOwned(0);
        m_operands.SetSize(0, true);
        m_nOwned = 1;

        using Reader = Serialization::TRuntimeDeSerializer<I>;
        using Readers = Core::TDynamicVector<Reader, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;
        Readers readers;
        Serialization::TDynamicVectorDeSerializer<Readers> deserializer(readers, kItemName);
        const bool result = stream.ReadObject(kFunctionsName, deserializer);
        const int count = readers.GetCount();
        if (!result)
        {
            for (int i = 0; i < count; ++i)
                delete readers[i].GetObject();
            return false;
        }
        m_operands.SetSize(count, true);
        for (int i = 0; i < count; ++i)
            m_operands[i] = readers[i].GetObject();
        return true;
    }

    // 1 and the sizes of the operands present.
    EvaluationSize GetEvaluationSize() const override
    {
        EvaluationSize size = 1;
        const int count = m_operands.GetCount();
        for (int i = 0; i < count; ++i)
        {
            if (m_operands[i] != nullptr)
                size = AddEvaluationSizes(size, m_operands[i]->GetEvaluationSize());
        }
        return size;
    }

    // The number of slots, empty ones included.
    int GetCount() const override { return m_operands.GetCount(); }

    // Makes the slot count `count` (a negative count is taken as 0): slots
    // from `count` on are dropped, their operands deleted when owned; new
    // slots at the end are empty.
    void SetCount(int count) override
    {
        if (count < 0)
            count = 0;
        const int old = m_operands.GetCount();
        if (count < old)
            DeleteOwned(count);
        m_operands.SetSize(count, true);
        for (int i = old; i < count; ++i)
            m_operands[i] = nullptr;
    }

    // A new aggregate of the same class with the same slots holding clones
    // of the operands (empty slots stay empty); it owns them. The data model
    // makes an empty operation of a prototype's class as CloneAggregate
    // followed by SetCount(0).
    virtual TNFunctionsAggregate* CloneAggregate() const = 0;

    // Puts `function` (which may be null) into slot `index` under the
    // current owned flag, deleting the operand there when owned. An index
    // outside the slots is ignored and the caller keeps the function.
    void SetOperand(int index, const I* function)
    {
        if (index < 0 || index >= m_operands.GetCount())
            return;
        const I* old = m_operands[index];
        m_operands[index] = function;
        if (m_nOwned == 1 && old != nullptr && old != function)
            delete old;
    }

protected:
    TNFunctionsAggregate(int count, int owned) : m_nOwned(owned)
    {
        if (count < 0)
            count = 0;
        m_operands.SetSize(count, true);
        for (int i = 0; i < count; ++i)
            m_operands[i] = nullptr;
    }

    // Fills `target`, made with the same count and owning, with clones.
    void CloneOperandsInto(TNFunctionsAggregate& target) const
    {
        const int count = m_operands.GetCount();
        for (int i = 0; i < count && i < target.m_operands.GetCount(); ++i)
            target.m_operands[i] = m_operands[i] != nullptr ? m_operands[i]->Clone() : nullptr;
    }

    // Assigns the operands of `source` slot by slot to this aggregate's
    // own operands: true when both have the same slot count, the same empty
    // slots, and every operand took its counterpart in place. Borrowed
    // operands are never changed (false).
    bool AssignOperandsFrom(const TNFunctionsAggregate& source)
    {
        const int count = m_operands.GetCount();
        if (m_nOwned != 1 || count != source.m_operands.GetCount())
            return false;
        for (int i = 0; i < count; ++i)
        {
            const I* mine = m_operands[i];
            const I* theirs = source.m_operands[i];
            if (mine == nullptr || theirs == nullptr)
            {
                if (mine != theirs)
                    return false;
                continue;
            }
            // The aggregate owns the operand, so it may change it.
            if (!AssignFunction(const_cast<I&>(*mine), *theirs))
                return false;
        }
        return true;
    }

    Operands m_operands;
    int m_nOwned;

private:
    static constexpr const char* kFunctionsName = "functions";
    static constexpr const char* kItemName = "item";

    // Deletes the owned operands of the slots from `first` on and empties
    // those slots.
    void DeleteOwned(int first)
    {
        const int count = m_operands.GetCount();
        for (int i = first; i < count; ++i)
        {
            const I* operand = m_operands[i];
            m_operands[i] = nullptr;
            if (m_nOwned == 1)
                delete operand;
        }
    }
};

// The chain f(n-1)(...f1(f0(x))): slot 0 is the innermost function, empty
// slots pass their argument through, and with no slots the value is x.
class CFunctionsComposition : public TNFunctionsAggregate<IFunction>, public virtual IAssignableFunction
{
public:
    // No slots, borrowing (as the registry makes it).
    CFunctionsComposition() : CFunctionsComposition(0, 0) {}
    CFunctionsComposition(int count, int owned) : TNFunctionsAggregate<IFunction>(count, owned) {}
    ~CFunctionsComposition() override = default;

    const char* GetTypeId() const override;
    float GetValue(float x) const override
    {
        const int count = m_operands.GetCount();
        float v = x;
        for (int i = 0; i < count; ++i)
        {
            if (m_operands[i] != nullptr)
                v = m_operands[i]->GetValue(v);
        }
        return v;
    }
    IFunction* Clone() const override { return CloneAggregate(); }
    TNFunctionsAggregate<IFunction>* CloneAggregate() const override;
    // Takes over the operands of a composition of the same shape, in place
    // (this composition must own its operands, as clones do).
    bool AssignFrom(const IFunction& source) override
    {
        const CFunctionsComposition* other = AsExactClass(source, *this);
        return other != nullptr && AssignOperandsFrom(*other);
    }
};

// The operands' values at x folded from the left with the library function
// Op: Op(...Op(f0(x), f1(x))..., f(n-1)(x)). With no slots the value is 0; an
// empty first slot starts the fold at 0 and later empty slots are skipped.
// Instantiated for Sum, Difference, Product and Division.
template <float (*Op)(float, float)>
class TFunctionsOperation : public TNFunctionsAggregate<IFunction>, public virtual IAssignableFunction
{
public:
    // No slots, borrowing (as the registry makes it).
    TFunctionsOperation() : TFunctionsOperation(0, 0) {}
    TFunctionsOperation(int count, int owned) : TNFunctionsAggregate<IFunction>(count, owned) {}
    ~TFunctionsOperation() override = default;

    const char* GetTypeId() const override { return Runtime::TIdentifier<TFunctionsOperation>::Get(); }
    float GetValue(float x) const override
    {
        const int count = m_operands.GetCount();
        if (count == 0)
            return 0.0f;
        float accumulator = m_operands[0] != nullptr ? m_operands[0]->GetValue(x) : 0.0f;
        for (int i = 1; i < count; ++i)
        {
            if (m_operands[i] != nullptr)
                accumulator = Op(accumulator, m_operands[i]->GetValue(x));
        }
        return accumulator;
    }
    IFunction* Clone() const override { return CloneAggregate(); }
    TNFunctionsAggregate<IFunction>* CloneAggregate() const override
    {
        std::unique_ptr<TFunctionsOperation> copy(new TFunctionsOperation(m_operands.GetCount(), 1));
        CloneOperandsInto(*copy);
        return copy.release();
    }
    // Takes over the operands of an operation of the same shape, in place
    // (this operation must own its operands, as clones do).
    bool AssignFrom(const IFunction& source) override
    {
        const TFunctionsOperation* other = AsExactClass(source, *this);
        return other != nullptr && this->AssignOperandsFrom(*other);
    }
};

} // namespace Math
} // namespace Zarvo

ZARVO_DECLARE_IDENTIFIER(Zarvo::Runtime::CLSID_CFunctionsComposition, Zarvo::Math::CFunctionsComposition)
ZARVO_DECLARE_IDENTIFIER(Zarvo::Runtime::CLSID_TFunctionsOperation_Sum,
                         Zarvo::Math::TFunctionsOperation<&Zarvo::Math::FunctionsLibrary::Sum>)
ZARVO_DECLARE_IDENTIFIER(Zarvo::Runtime::CLSID_TFunctionsOperation_Difference,
                         Zarvo::Math::TFunctionsOperation<&Zarvo::Math::FunctionsLibrary::Difference>)
ZARVO_DECLARE_IDENTIFIER(Zarvo::Runtime::CLSID_TFunctionsOperation_Product,
                         Zarvo::Math::TFunctionsOperation<&Zarvo::Math::FunctionsLibrary::Product>)
ZARVO_DECLARE_IDENTIFIER(Zarvo::Runtime::CLSID_TFunctionsOperation_Division,
                         Zarvo::Math::TFunctionsOperation<&Zarvo::Math::FunctionsLibrary::Division>)
