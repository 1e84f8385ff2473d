#pragma once

#include "Zarvo/Core/Ownership.h"
#include "Zarvo/Math/Function.h"
#include "Zarvo/Math/FunctionMember.h"
#include "Zarvo/Math/SharedDefaults.h"

namespace Zarvo
{
namespace Math
{

// Two operands of one kind (constants, functions of x, or functions of x and
// y, as the interface I says) joined by a binary function: the value is
// combine(first(...), second(...)), both operands evaluated at the
// combination's own arguments. Stored as "func1", "func2" and
// "combineFunction".
//
// No member is ever absent. One ownership flag, given at construction,
// applies to the members given; a member put in place as a default is owned
// unless it is a shared instance. After DeSerialize, whatever its outcome,
// the combination owns all three members.
template <class I> class TNFunctionsCombination : public virtual I
{
public:
    TNFunctionsCombination(const TNFunctionsCombination&) = delete;
    TNFunctionsCombination& operator=(const TNFunctionsCombination&) = delete;
    ~TNFunctionsCombination() override = default;

    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        bool result = Detail::WriteFunctionMember(stream, "func1", m_first.Get());
        result = Detail::WriteFunctionMember(stream, "func2", m_second.Get()) && result;
        result = Detail::WriteFunctionMember(stream, "combineFunction", m_combine.Get()) && result;
        return result;
    }

    // Deletes the members it owns, then reads the three members. An operand
    // that fails to read, or was stored as null, is replaced by
    // CreateDefaultFunction, a combine function by a clone of the shared
    // Average function; the result is then false.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        m_first.Reset();
        m_second.Reset();
        m_combine.Reset();

        const I* first = Detail::ReadFunctionMember<I>(stream, "func1");
        m_first.Set(first != nullptr ? first : CreateDefaultFunction(), 1);
        const I* second = Detail::ReadFunctionMember<I>(stream, "func2");
        m_second.Set(second != nullptr ? second : CreateDefaultFunction(), 1);
        const IBinaryFunction* combine =
            Detail::ReadFunctionMember<IBinaryFunction>(stream, "combineFunction");
        m_combine.Set(combine != nullptr ? combine : Detail::SharedAverage()->Clone(), 1);
        return first != nullptr && second != nullptr && combine != nullptr;
    }

    // A new default operand, owned by the caller.
    virtual I* CreateDefaultFunction() const = 0;

    // 1 and the sizes of the three members.
    EvaluationSize GetEvaluationSize() const override
    {
        EvaluationSize size = AddEvaluationSizes(1, m_first.Get()->GetEvaluationSize());
        size = AddEvaluationSizes(size, m_second.Get()->GetEvaluationSize());
        return AddEvaluationSizes(size, m_combine.Get()->GetEvaluationSize());
    }

protected:
    // Members given as null are filled in by the derived class's constructor
    // (FillMissing), which can reach CreateDefaultFunction.
    TNFunctionsCombination(const I* first, const I* second, const IBinaryFunction* combine, int owned)
        : m_first(first, owned), m_second(second, owned), m_combine(combine, owned)
    {
    }

    // Puts a default in place of every member that is null.
    void FillMissing()
    {
        if (m_first.Get() == nullptr)
            m_first.Set(CreateDefaultFunction(), 1);
        if (m_second.Get() == nullptr)
            m_second.Set(CreateDefaultFunction(), 1);
        if (m_combine.Get() == nullptr)
            m_combine.Set(Detail::SharedAverage()->Clone(), 1);
    }

    const I& GetFirst() const { return *m_first.Get(); }
    const I& GetSecond() const { return *m_second.Get(); }
    const IBinaryFunction& GetCombine() const { return *m_combine.Get(); }

private:
    Core::TOwnership<const I> m_first;
    Core::TOwnership<const I> m_second;
    Core::TOwnership<const IBinaryFunction> m_combine;
};

// combine(first(), second()). Default operand: a new CConstant of 0.
class CConstantsCombination : public TNFunctionsCombination<IConstant>
{
public:
    // Two CConstant of 0 and a clone of the shared Average function, owned.
    CConstantsCombination();
    // Null members get their defaults.
    CConstantsCombination(const IConstant* first, const IConstant* second, const IBinaryFunction* combine,
                          int owned);
    ~CConstantsCombination() override = default;

    const char* GetTypeId() const override;
    float GetValue() const override;
    IConstant* Clone() const override;
    IConstant* CreateDefaultFunction() const override;
};

// combine(first(x), second(x)). Default operand: a clone of the shared
// Identity function.
class CFunctionsCombination : public TNFunctionsCombination<IFunction>
{
public:
    // The shared Identity function twice and the shared Average function,
    // not owned: the value is x.
    CFunctionsCombination();
    CFunctionsCombination(const IFunction* first, const IFunction* second, const IBinaryFunction* combine,
                          int owned);
    ~CFunctionsCombination() override = default;

    const char* GetTypeId() const override;
    float GetValue(float x) const override;
    IFunction* Clone() const override;
    IFunction* CreateDefaultFunction() const override;
};

// combine(first(x, y), second(x, y)). Default operand: a clone of the shared
// Average function.
class CBinaryFunctionsCombination : public TNFunctionsCombination<IBinaryFunction>
{
public:
    // The shared Average function three times, not owned.
    CBinaryFunctionsCombination();
    CBinaryFunctionsCombination(const IBinaryFunction* first, const IBinaryFunction* second,
                                const IBinaryFunction* combine, int owned);
    ~CBinaryFunctionsCombination() override = default;

    const char* GetTypeId() const override;
    float GetValue(float x, float y) const override;
    IBinaryFunction* Clone() const override;
    IBinaryFunction* CreateDefaultFunction() const override;
};

} // namespace Math
} // namespace Zarvo

ZARVO_DECLARE_IDENTIFIER(Zarvo::Runtime::CLSID_CConstantsCombination, Zarvo::Math::CConstantsCombination)
ZARVO_DECLARE_IDENTIFIER(Zarvo::Runtime::CLSID_CFunctionsCombination, Zarvo::Math::CFunctionsCombination)
ZARVO_DECLARE_IDENTIFIER(Zarvo::Runtime::CLSID_CBinaryFunctionsCombination,
                         Zarvo::Math::CBinaryFunctionsCombination)
