#pragma once

#include <new>
#include <type_traits>

#include "Zarvo/Math/AssignableFunction.h"
#include "Zarvo/Math/Function.h"
#include "Zarvo/Math/FunctionsLibrary.h"

namespace Zarvo
{
namespace Math
{

namespace Detail
{

// Which unary library classes offer a shared instance: all but FromdB.
template <float (*F)(float)> struct TUnaryHasInstance : std::true_type
{
};
template <> struct TUnaryHasInstance<&FunctionsLibrary::FromdB> : std::false_type
{
};

} // namespace Detail

// The function object of one one-variable library function F: its value at
// x is F(x), exactly. It has no state, so its stored content is empty and
// its copies are interchangeable. Each instantiation is a class of its own
// with its own class identifier (declared below for the 27 library
// functions).
//
// Instance returns the class's process-wide shared object, made on the first
// call (thread-safe) and destroyed at exit. Nobody deletes it: holders keep
// it without ownership or take a Clone. The FromdB class has none.
template <float (*F)(float)> class TFunction : public virtual IFunction, public virtual IAssignableFunction
{
public:
    TFunction() = default;
    ~TFunction() override = default;

    bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }
    const char* GetTypeId() const override { return Runtime::TIdentifier<TFunction>::Get(); }
    float GetValue(float x) const override { return F(x); }
    IFunction* Clone() const override { return new TFunction(); }
    // Nothing to take over: any object of the same class will do.
    bool AssignFrom(const IFunction& source) override { return AsExactClass(source, *this) != nullptr; }

    template <float (*G)(float) = F, std::enable_if_t<Detail::TUnaryHasInstance<G>::value, int> = 0>
    static const TFunction& Instance()
    {
        // Never destroyed: the shared instances are used from static
        // destructors and by threads that a host's exit may leave running.
        alignas(TFunction) static unsigned char storage[sizeof(TFunction)];
        static const TFunction* instance = new (storage) TFunction();
        return *instance;
    }
};

} // namespace Math
} // namespace Zarvo

#define ZARVO_MATH_DECLARE_UNARY(name)                                                                       \
    ZARVO_DECLARE_IDENTIFIER(Zarvo::Runtime::CLSID_TFunction_##name,                                         \
                             Zarvo::Math::TFunction<&Zarvo::Math::FunctionsLibrary::name>)

ZARVO_MATH_DECLARE_UNARY(Identity)
ZARVO_MATH_DECLARE_UNARY(Negate)
ZARVO_MATH_DECLARE_UNARY(Square)
ZARVO_MATH_DECLARE_UNARY(SquareRoot)
ZARVO_MATH_DECLARE_UNARY(Exp)
ZARVO_MATH_DECLARE_UNARY(Log)
ZARVO_MATH_DECLARE_UNARY(NormExp)
ZARVO_MATH_DECLARE_UNARY(NormLog)
ZARVO_MATH_DECLARE_UNARY(NormExp1)
ZARVO_MATH_DECLARE_UNARY(NormLog1)
ZARVO_MATH_DECLARE_UNARY(NormExp2)
ZARVO_MATH_DECLARE_UNARY(NormLog2)
ZARVO_MATH_DECLARE_UNARY(NormExp3)
ZARVO_MATH_DECLARE_UNARY(NormLog3)
ZARVO_MATH_DECLARE_UNARY(TodB)
ZARVO_MATH_DECLARE_UNARY(FromdB)
ZARVO_MATH_DECLARE_UNARY(Not)
ZARVO_MATH_DECLARE_UNARY(Cos)
ZARVO_MATH_DECLARE_UNARY(Sin)
ZARVO_MATH_DECLARE_UNARY(Tan)
ZARVO_MATH_DECLARE_UNARY(Cosh)
ZARVO_MATH_DECLARE_UNARY(Sinh)
ZARVO_MATH_DECLARE_UNARY(Tanh)
ZARVO_MATH_DECLARE_UNARY(Floor)
ZARVO_MATH_DECLARE_UNARY(Ceil)
ZARVO_MATH_DECLARE_UNARY(Round)
ZARVO_MATH_DECLARE_UNARY(Abs)

#undef ZARVO_MATH_DECLARE_UNARY
