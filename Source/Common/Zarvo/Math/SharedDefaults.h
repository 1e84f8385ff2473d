#pragma once

#include "Zarvo/Math/BinaryFunctions.h"
#include "Zarvo/Math/UnaryFunctions.h"

namespace Zarvo
{
namespace Math
{
namespace Detail
{

// The shared defaults of the composite function objects: the Identity
// function (x) and the Average function ((x + y) * 0.5). Never deleted.
inline const IFunction* SharedIdentity()
{
    return &TFunction<&FunctionsLibrary::Identity>::Instance();
}

inline const IBinaryFunction* SharedAverage()
{
    return &TBinaryFunction<&FunctionsLibrary::Average>::Instance();
}

} // namespace Detail
} // namespace Math
} // namespace Zarvo
