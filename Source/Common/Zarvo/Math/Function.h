#pragma once

#include <cstdint>
#include <limits>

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
//
// GetEvaluationSize tells how many function objects one evaluation goes
// through: 1 for a function that calls no other function object, and for a
// function built over others 1 plus the sizes of its members. A member
// shared by several places counts once at each place, so that the size is
// the work of an evaluation, not the memory the objects take. Functions that
// share members (proxies) keep their members' sizes, so that the size of a
// tree costs a walk of its own objects however many paths its shared parts
// hold. Sizes saturate at kSaturatedEvaluationSize instead of wrapping.

using EvaluationSize = std::uint64_t;
constexpr EvaluationSize kSaturatedEvaluationSize = std::numeric_limits<EvaluationSize>::max();

// a + b, held at kSaturatedEvaluationSize.
constexpr EvaluationSize AddEvaluationSizes(EvaluationSize a, EvaluationSize b)
{
    return a > kSaturatedEvaluationSize - b ? kSaturatedEvaluationSize : a + b;
}

// count * size, held at kSaturatedEvaluationSize.
constexpr EvaluationSize MultiplyEvaluationSize(EvaluationSize count, EvaluationSize size)
{
    return count != 0 && size > kSaturatedEvaluationSize / count ? kSaturatedEvaluationSize : count * size;
}

// A value without variables.
class IConstant : public virtual Serialization::ITypeSerializable
{
public:
    ~IConstant() override = default;
    virtual float GetValue() const = 0;
    virtual IConstant* Clone() const = 0;
    virtual EvaluationSize GetEvaluationSize() const { return 1; }
};

// A function of one variable x.
class IFunction : public virtual Serialization::ITypeSerializable
{
public:
    ~IFunction() override = default;
    virtual float GetValue(float x) const = 0;
    virtual IFunction* Clone() const = 0;
    virtual EvaluationSize GetEvaluationSize() const { return 1; }
};

// A function of two variables x and y.
class IBinaryFunction : public virtual Serialization::ITypeSerializable
{
public:
    ~IBinaryFunction() override = default;
    virtual float GetValue(float x, float y) const = 0;
    virtual IBinaryFunction* Clone() const = 0;
    virtual EvaluationSize GetEvaluationSize() const { return 1; }
};

} // namespace Math
} // namespace Zarvo

ZARVO_DECLARE_IDENTIFIER(Zarvo::Runtime::IID_IConstant, Zarvo::Math::IConstant)
ZARVO_DECLARE_IDENTIFIER(Zarvo::Runtime::IID_IFunction, Zarvo::Math::IFunction)
ZARVO_DECLARE_IDENTIFIER(Zarvo::Runtime::IID_IBinaryFunction, Zarvo::Math::IBinaryFunction)
