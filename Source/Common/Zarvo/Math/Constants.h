#pragma once

#include "Zarvo/Math/AssignableFunction.h"
#include "Zarvo/Math/Function.h"

namespace Zarvo
{
namespace Math
{

// The constant function objects. Each holds one float, returned unchanged by
// GetValue (NaN and infinities included) and stored as the float "value".
// Reading a stream without "value" returns false and keeps the old value.
// The formula builders bind a named constant by calling SetValue.

class CConstant : public virtual IConstant
{
public:
    explicit CConstant(float value = 0.0f) : m_fValue(value) {}
    ~CConstant() override = default;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    const char* GetTypeId() const override;
    float GetValue() const override { return m_fValue; }
    IConstant* Clone() const override;

    void SetValue(float value) { m_fValue = value; }

private:
    float m_fValue;
};

// The same value for every x.
class CConstantFunction : public virtual IFunction, public virtual IAssignableFunction
{
public:
    explicit CConstantFunction(float value = 0.0f) : m_fValue(value) {}
    ~CConstantFunction() override = default;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    const char* GetTypeId() const override;
    float GetValue(float) const override { return m_fValue; }
    IFunction* Clone() const override;
    // Takes the value of another constant function.
    bool AssignFrom(const IFunction& source) override;

    void SetValue(float value) { m_fValue = value; }
    float GetStoredValue() const { return m_fValue; }

private:
    float m_fValue;
};

// The same value for every x and y.
class CConstantBinaryFunction : public virtual IBinaryFunction
{
public:
    explicit CConstantBinaryFunction(float value = 0.0f) : m_fValue(value) {}
    ~CConstantBinaryFunction() override = default;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    const char* GetTypeId() const override;
    float GetValue(float, float) const override { return m_fValue; }
    IBinaryFunction* Clone() const override;

    void SetValue(float value) { m_fValue = value; }

private:
    float m_fValue;
};

} // namespace Math
} // namespace Zarvo

ZARVO_DECLARE_IDENTIFIER(Zarvo::Runtime::CLSID_CConstant, Zarvo::Math::CConstant)
ZARVO_DECLARE_IDENTIFIER(Zarvo::Runtime::CLSID_CConstantFunction, Zarvo::Math::CConstantFunction)
ZARVO_DECLARE_IDENTIFIER(Zarvo::Runtime::CLSID_CConstantBinaryFunction, Zarvo::Math::CConstantBinaryFunction)
