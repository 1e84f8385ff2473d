#pragma once

#include <new>
#include <type_traits>

#include "Zarvo/Math/Function.h"
#include "Zarvo/Math/FunctionsLibrary.h"

namespace Zarvo
{
namespace Math
{

namespace Detail
{

// Which binary library classes offer a shared instance: all but Module and
// Distance.
template <float (*F)(float, float)> struct TBinaryHasInstance : std::true_type
{
};
template <> struct TBinaryHasInstance<&FunctionsLibrary::Module> : std::false_type
{
};
template <> struct TBinaryHasInstance<&FunctionsLibrary::Distance> : std::false_type
{
};

} // namespace Detail

// The function object of one two-variable library function F: its value at
// (x, y) is F(x, y), exactly. Stateless, with an empty stored content; each
// instantiation has its own class identifier (declared below for the 20
// library functions). Its interface base is not virtual.
//
// Instance returns the class's process-wide shared object, made on the first
// call (thread-safe) and destroyed at exit; nobody deletes it. Module and
// Distance have none. The shared Average is the default binary function of
// proxies, compositions and combinations.
template <float (*F)(float, float)> class TBinaryFunction : public IBinaryFunction
{
public:
    TBinaryFunction() = default;
    ~TBinaryFunction() override = default;

    bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }
    const char* GetTypeId() const override { return Runtime::TIdentifier<TBinaryFunction>::Get(); }
    float GetValue(float x, float y) const override { return F(x, y); }
    IBinaryFunction* Clone() const override { return new TBinaryFunction(); }

    template <float (*G)(float, float) = F, std::enable_if_t<Detail::TBinaryHasInstance<G>::value, int> = 0>
    static const TBinaryFunction& Instance()
    {
        // Never destroyed: the shared instances are used from static
        // destructors and by threads that a host's exit may leave running.
        alignas(TBinaryFunction) static unsigned char storage[sizeof(TBinaryFunction)];
        static const TBinaryFunction* instance = new (storage) TBinaryFunction();
        return *instance;
    }
};

} // namespace Math
} // namespace Zarvo

#define ZARVO_MATH_DECLARE_BINARY(name)                                                                      \
    ZARVO_DECLARE_IDENTIFIER(Zarvo::Runtime::CLSID_TBinaryFunction_##name,                                   \
                             Zarvo::Math::TBinaryFunction<&Zarvo::Math::FunctionsLibrary::name>)

ZARVO_MATH_DECLARE_BINARY(Average)
ZARVO_MATH_DECLARE_BINARY(Max)
ZARVO_MATH_DECLARE_BINARY(Min)
ZARVO_MATH_DECLARE_BINARY(Sum)
ZARVO_MATH_DECLARE_BINARY(Difference)
ZARVO_MATH_DECLARE_BINARY(Product)
ZARVO_MATH_DECLARE_BINARY(Power)
ZARVO_MATH_DECLARE_BINARY(Division)
ZARVO_MATH_DECLARE_BINARY(Module)
ZARVO_MATH_DECLARE_BINARY(Distance)
ZARVO_MATH_DECLARE_BINARY(Equality)
ZARVO_MATH_DECLARE_BINARY(NotEqual)
ZARVO_MATH_DECLARE_BINARY(LowerThan)
ZARVO_MATH_DECLARE_BINARY(LowerThanEqual)
ZARVO_MATH_DECLARE_BINARY(GreaterThan)
ZARVO_MATH_DECLARE_BINARY(GreaterThanEqual)
ZARVO_MATH_DECLARE_BINARY(And)
ZARVO_MATH_DECLARE_BINARY(Or)
ZARVO_MATH_DECLARE_BINARY(X)
ZARVO_MATH_DECLARE_BINARY(Y)

#undef ZARVO_MATH_DECLARE_BINARY
