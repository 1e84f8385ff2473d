#include "Zarvo/Math/MathRegistrations.h"

#include "Zarvo/Math/BinaryFunctions.h"
#include "Zarvo/Math/Combinations.h"
#include "Zarvo/Math/Compositions.h"
#include "Zarvo/Math/Constants.h"
#include "Zarvo/Math/FunctionsAggregate.h"
#include "Zarvo/Math/Proxies.h"
#include "Zarvo/Math/ScaleFunctions.h"
#include "Zarvo/Math/SweptCurvesFunction.h"
#include "Zarvo/Math/SweptValues.h"
#include "Zarvo/Math/UnaryFunctions.h"
#include "Zarvo/Runtime/ObjectsFactory.h"
#include "Zarvo/Runtime/Registrations.h"

namespace Zarvo
{
namespace Math
{

namespace
{

namespace FL = FunctionsLibrary;

// Class C as itself, then as its interface I.
template <class C, class I> void Register()
{
    Runtime::RegisterClassFactory<C>();
    Runtime::RegisterClassFactory<C, I>();
}

template <float (*F)(float)> void RegisterUnary()
{
    Register<TFunction<F>, IFunction>();
}

template <float (*F)(float)> void RegisterSharedUnary()
{
    RegisterUnary<F>();
    TFunction<F>::Instance();
}

template <float (*F)(float, float)> void RegisterBinary()
{
    Register<TBinaryFunction<F>, IBinaryFunction>();
}

template <float (*F)(float, float)> void RegisterSharedBinary()
{
    RegisterBinary<F>();
    TBinaryFunction<F>::Instance();
}

void RegisterAll()
{
    Runtime::RegisterFoundationClasses();

    // Constants.
    Register<CConstant, IConstant>();
    Register<CConstantFunction, IFunction>();
    Register<CConstantBinaryFunction, IBinaryFunction>();

    // Proxies, compositions and combinations.
    Register<CFunctionProxy, IFunction>();
    Register<CBinaryFunctionProxy, IBinaryFunction>();
    Register<CConstantComposition, IConstant>();
    Register<CBinaryFunctionComposition, IBinaryFunction>();
    Register<CConstantsCombination, IConstant>();
    Register<CFunctionsCombination, IFunction>();
    Register<CBinaryFunctionsCombination, IBinaryFunction>();

    // Aggregates.
    Register<CFunctionsComposition, IFunction>();
    Register<TFunctionsOperation<&FL::Sum>, IFunction>();
    Register<TFunctionsOperation<&FL::Difference>, IFunction>();
    Register<TFunctionsOperation<&FL::Product>, IFunction>();
    Register<TFunctionsOperation<&FL::Division>, IFunction>();

    // One-variable library classes.
    RegisterSharedUnary<&FL::Identity>();
    RegisterSharedUnary<&FL::Negate>();
    RegisterSharedUnary<&FL::Square>();
    RegisterSharedUnary<&FL::SquareRoot>();
    RegisterSharedUnary<&FL::Exp>();
    RegisterSharedUnary<&FL::Log>();
    RegisterSharedUnary<&FL::NormExp>();
    RegisterSharedUnary<&FL::NormLog>();
    RegisterSharedUnary<&FL::NormExp1>();
    RegisterSharedUnary<&FL::NormLog1>();
    RegisterSharedUnary<&FL::NormExp2>();
    RegisterSharedUnary<&FL::NormLog2>();
    RegisterSharedUnary<&FL::NormExp3>();
    RegisterSharedUnary<&FL::NormLog3>();
    RegisterSharedUnary<&FL::TodB>();
    RegisterUnary<&FL::FromdB>();
    RegisterSharedUnary<&FL::Not>();
    RegisterSharedUnary<&FL::Cos>();
    RegisterSharedUnary<&FL::Sin>();
    RegisterSharedUnary<&FL::Tan>();
    RegisterSharedUnary<&FL::Cosh>();
    RegisterSharedUnary<&FL::Sinh>();
    RegisterSharedUnary<&FL::Tanh>();
    RegisterSharedUnary<&FL::Floor>();
    RegisterSharedUnary<&FL::Ceil>();
    RegisterSharedUnary<&FL::Round>();
    RegisterSharedUnary<&FL::Abs>();

    // Two-variable library classes.
    RegisterSharedBinary<&FL::Average>();
    RegisterSharedBinary<&FL::Max>();
    RegisterSharedBinary<&FL::Min>();
    RegisterSharedBinary<&FL::Sum>();
    RegisterSharedBinary<&FL::Difference>();
    RegisterSharedBinary<&FL::Product>();
    RegisterSharedBinary<&FL::Power>();
    RegisterSharedBinary<&FL::Division>();
    RegisterBinary<&FL::Module>();
    RegisterBinary<&FL::Distance>();
    RegisterSharedBinary<&FL::Equality>();
    RegisterSharedBinary<&FL::NotEqual>();
    RegisterSharedBinary<&FL::LowerThan>();
    RegisterSharedBinary<&FL::LowerThanEqual>();
    RegisterSharedBinary<&FL::GreaterThan>();
    RegisterSharedBinary<&FL::GreaterThanEqual>();
    RegisterSharedBinary<&FL::And>();
    RegisterSharedBinary<&FL::Or>();
    RegisterSharedBinary<&FL::X>();
    RegisterSharedBinary<&FL::Y>();

    // Swept histories.
    Register<CSweptCurvesFunction, IBinaryFunction>();
    Register<CSweptValues, IFunction>();

    // The scale-mapping table, built now rather than on a first call from
    // the audio thread.
    const IFunction* curve = nullptr;
    const IFunction* inverse = nullptr;
    GetScaleFunctions(0, curve, inverse);
}

} // namespace

void RegisterMathClasses()
{
    // A function-local static runs it once: std::call_once would reach the
    // C++ runtime's thread-locals through __tls_get_addr, which the plug-in
    // libraries keep out of their code.
    static const bool registered = (RegisterAll(), true);
    static_cast<void>(registered);
}

} // namespace Math
} // namespace Zarvo
