#pragma once

#include "Zarvo/Math/Function.h"

namespace Zarvo
{
namespace Math
{

// The response curve of scale kind `scaleKind` (0 to 12) and its inverse,
// both shared instances of the unary library classes that the receiver
// neither owns nor deletes and may keep for the life of the process. Every
// other kind, negative ones included, gives the identity pair, as do 3, 6
// and 9. Kinds k and 12 - k mirror each other.
//
// Always writes both outputs (it never deletes what they held). No state, no
// allocation once the shared instances exist; callable from any thread.
void GetScaleFunctions(int scaleKind, const IFunction*& curve, const IFunction*& inverse);

} // namespace Math
} // namespace Zarvo
