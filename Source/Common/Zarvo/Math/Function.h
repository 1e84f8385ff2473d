#pragma once

#include "Zarvo/Runtime/ClassIds.h"
#include "Zarvo/Runtime/Identifier.h"
#include "Zarvo/Serialization/Serializable.h"

namespace Zarvo
{
namespace Math
{

// Serialisable numeric functions of 32-bit floats. Every function object can
// write its body into a named-value stream and read it back, names its class
// by identifier (GetTypeId, one of "Zarvo/Runtime/ClassIds.h") so that the
// object registry can re-create it, and makes deep copies of itself.
//
// GetValue computes in single precision, changes nothing and allocates
// nothing: one object may be evaluated by several threads at once as long as
// nobody changes it meanwhile. The caller of Clone owns the copy and deletes
// it through the interface it was created as.

// A value without variables.
class IConstant : public virtual Serialization::ITypeSerializable
{
public:
    ~IConstant() override = default;
    virtual float GetValue() const = 0;
    virtual IConstant* Clone() const = 0;
};

// A function of one variable x.
class IFunction : public virtual Serialization::ITypeSerializable
{
public:
    ~IFunction() override = default;
    virtual float GetValue(float x) const = 0;
    virtual IFunction* Clone() const = 0;
};

// A function of two variables x and y.
class IBinaryFunction : public virtual Serialization::ITypeSerializable
{
public:
    ~IBinaryFunction() override = default;
    virtual float GetValue(float x, float y) const = 0;
    virtual IBinaryFunction* Clone() const = 0;
};

} // namespace Math
} // namespace Zarvo

ZARVO_DECLARE_IDENTIFIER(Zarvo::Runtime::IID_IConstant, Zarvo::Math::IConstant)
ZARVO_DECLARE_IDENTIFIER(Zarvo::Runtime::IID_IFunction, Zarvo::Math::IFunction)
ZARVO_DECLARE_IDENTIFIER(Zarvo::Runtime::IID_IBinaryFunction, Zarvo::Math::IBinaryFunction)
