#pragma once

#include "Zarvo/Core/Ownership.h"
#include "Zarvo/Math/Function.h"

namespace Zarvo
{
namespace Math
{

// A function of x applied to a constant: function(constant()). Stored as
// "function" and "constFunction". Neither member is ever absent: a missing
// function is the shared Identity function (not owned), a missing constant
// a new CConstant of 0 (owned).
class CConstantComposition : public virtual IConstant
{
public:
    // A clone of the shared Identity function and a CConstant of 0, both
    // owned.
    CConstantComposition();
    // `owned` applies to both members given; a null member gets its default.
    CConstantComposition(const IFunction* function, const IConstant* constant, int owned);
    // Holds clones of the other's members (owned).
    CConstantComposition(const CConstantComposition& other) = default;
    CConstantComposition& operator=(const CConstantComposition&) = delete;
    ~CConstantComposition() override = default;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Each member read replaces the current one (owned); a member that fails
    // to read, or was stored as null, gets its default and makes the result
    // false.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    const char* GetTypeId() const override;
    float GetValue() const override;
    IConstant* Clone() const override;
    // 1 and the sizes of both members.
    EvaluationSize GetEvaluationSize() const override;

private:
    void SetFunction(const IFunction* function, int owned);
    void SetConstant(const IConstant* constant, int owned);

    Core::TOwnershipWithClone<const IFunction> m_function;
    Core::TOwnershipWithClone<const IConstant> m_constant;
};

// A function of x applied to a function of x and y: function(binary(x, y)).
// Stored as "function" and "binaryFunction". Missing members are the shared
// Identity and Average functions (not owned).
class CBinaryFunctionComposition : public virtual IBinaryFunction
{
public:
    // The shared Identity and Average functions, not owned.
    CBinaryFunctionComposition();
    CBinaryFunctionComposition(const IFunction* function, const IBinaryFunction* binaryFunction, int owned);
    CBinaryFunctionComposition(const CBinaryFunctionComposition& other) = default;
    CBinaryFunctionComposition& operator=(const CBinaryFunctionComposition&) = delete;
    ~CBinaryFunctionComposition() override = default;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    const char* GetTypeId() const override;
    float GetValue(float x, float y) const override;
    IBinaryFunction* Clone() const override;
    EvaluationSize GetEvaluationSize() const override;

private:
    void SetFunction(const IFunction* function, int owned);
    void SetBinaryFunction(const IBinaryFunction* binaryFunction, int owned);

    Core::TOwnershipWithClone<const IFunction> m_function;
    Core::TOwnershipWithClone<const IBinaryFunction> m_binaryFunction;
};

} // namespace Math
} // namespace Zarvo

ZARVO_DECLARE_IDENTIFIER(Zarvo::Runtime::CLSID_CConstantComposition, Zarvo::Math::CConstantComposition)
ZARVO_DECLARE_IDENTIFIER(Zarvo::Runtime::CLSID_CBinaryFunctionComposition,
                         Zarvo::Math::CBinaryFunctionComposition)
