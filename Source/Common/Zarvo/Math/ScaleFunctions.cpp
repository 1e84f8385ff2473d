#include "Zarvo/Math/ScaleFunctions.h"

#include "Zarvo/Math/UnaryFunctions.h"

namespace Zarvo
{
namespace Math
{

namespace
{

struct SScalePair
{
    const IFunction* curve;
    const IFunction* inverse;
};

template <float (*Curve)(float), float (*Inverse)(float)> SScalePair MakePair()
{
    return {&TFunction<Curve>::Instance(), &TFunction<Inverse>::Instance()};
}

constexpr int kScaleKindCount = 13;

// The 13 pairs by kind, built once on the first call.
const SScalePair* GetScaleTable()
{
    namespace FL = FunctionsLibrary;
    static const SScalePair table[kScaleKindCount] = {
        MakePair<&FL::NormLog3, &FL::NormExp3>(), // 0
        MakePair<&FL::NormLog2, &FL::NormExp2>(), // 1
        MakePair<&FL::NormLog1, &FL::NormExp1>(), // 2
        MakePair<&FL::Identity, &FL::Identity>(), // 3
        MakePair<&FL::SquareRoot, &FL::Square>(), // 4
        MakePair<&FL::NormLog, &FL::NormExp>(),   // 5
        MakePair<&FL::Identity, &FL::Identity>(), // 6: linear
        MakePair<&FL::NormExp, &FL::NormLog>(),   // 7
        MakePair<&FL::Square, &FL::SquareRoot>(), // 8
        MakePair<&FL::Identity, &FL::Identity>(), // 9
        MakePair<&FL::NormExp1, &FL::NormLog1>(), // 10
        MakePair<&FL::NormExp2, &FL::NormLog2>(), // 11
        MakePair<&FL::NormExp3, &FL::NormLog3>(), // 12
    };
    return table;
}

} // namespace

void GetScaleFunctions(int scaleKind, const IFunction*& curve, const IFunction*& inverse)
{
    const int linear = 6;
    const int kind = scaleKind >= 0 && scaleKind < kScaleKindCount ? scaleKind : linear;
    const SScalePair& pair = GetScaleTable()[kind];
    curve = pair.curve;
    inverse = pair.inverse;
}

} // namespace Math
} // namespace Zarvo
