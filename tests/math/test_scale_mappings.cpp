// Scale kinds: response curves and their inverses.

#include <gtest/gtest.h>

#include <cmath>

#include "Zarvo/Math/ScaleFunctions.h"
#include "Zarvo/Math/UnaryFunctions.h"

using namespace Zarvo::Math;
namespace FL = Zarvo::Math::FunctionsLibrary;

namespace
{

template <float (*F)(float)> const IFunction* Shared()
{
    return &TFunction<F>::Instance();
}

struct SPair
{
    const IFunction* curve;
    const IFunction* inverse;
};

SPair Get(int kind)
{
    // Outputs that hold something beforehand are overwritten.
    const IFunction* curve = Shared<&FL::Cos>();
    const IFunction* inverse = Shared<&FL::Sin>();
    GetScaleFunctions(kind, curve, inverse);
    return {curve, inverse};
}

} // namespace

TEST(MathScaleMappings, EveryKindGivesItsPairOfSharedInstances)
{
    const SPair identity = {Shared<&FL::Identity>(), Shared<&FL::Identity>()};
    const SPair expected[] = {
        {Shared<&FL::NormLog3>(), Shared<&FL::NormExp3>()},
        {Shared<&FL::NormLog2>(), Shared<&FL::NormExp2>()},
        {Shared<&FL::NormLog1>(), Shared<&FL::NormExp1>()},
        identity,
        {Shared<&FL::SquareRoot>(), Shared<&FL::Square>()},
        {Shared<&FL::NormLog>(), Shared<&FL::NormExp>()},
        identity,
        {Shared<&FL::NormExp>(), Shared<&FL::NormLog>()},
        {Shared<&FL::Square>(), Shared<&FL::SquareRoot>()},
        identity,
        {Shared<&FL::NormExp1>(), Shared<&FL::NormLog1>()},
        {Shared<&FL::NormExp2>(), Shared<&FL::NormLog2>()},
        {Shared<&FL::NormExp3>(), Shared<&FL::NormLog3>()},
    };
    for (int kind = 0; kind < 13; ++kind)
    {
        const SPair pair = Get(kind);
        EXPECT_EQ(pair.curve, expected[kind].curve) << "kind " << kind;
        EXPECT_EQ(pair.inverse, expected[kind].inverse) << "kind " << kind;
        // The same pointers on every call.
        EXPECT_EQ(Get(kind).curve, pair.curve);
        EXPECT_EQ(Get(kind).inverse, pair.inverse);
        // Kinds k and 12 - k mirror each other.
        const SPair mirror = Get(12 - kind);
        EXPECT_EQ(mirror.curve, pair.inverse) << "kind " << kind;
        EXPECT_EQ(mirror.inverse, pair.curve) << "kind " << kind;
    }
    for (int kind : {13, 100, -1, -2147483647 - 1, 2147483647})
    {
        const SPair pair = Get(kind);
        EXPECT_EQ(pair.curve, identity.curve) << "kind " << kind;
        EXPECT_EQ(pair.inverse, identity.inverse) << "kind " << kind;
    }
}

TEST(MathScaleMappings, TheInverseUndoesTheCurveOnZeroToOne)
{
    for (int kind = -1; kind <= 13; ++kind)
    {
        const SPair pair = Get(kind);
        EXPECT_NEAR(pair.curve->GetValue(0.0f), 0.0f, 1e-6f) << "kind " << kind;
        EXPECT_NEAR(pair.curve->GetValue(1.0f), 1.0f, 1e-6f) << "kind " << kind;
        float previous = -1.0f;
        for (int i = 0; i <= 1000; ++i)
        {
            const float x = static_cast<float>(i) / 1000.0f;
            const float y = pair.curve->GetValue(x);
            EXPECT_NEAR(pair.inverse->GetValue(y), x, 1e-6f) << "kind " << kind << " at " << x;
            EXPECT_GE(y, previous) << "kind " << kind << " at " << x;
            previous = y;
        }
    }
}
