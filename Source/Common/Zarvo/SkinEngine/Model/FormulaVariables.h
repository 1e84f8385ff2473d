#pragma once

#include "Zarvo/Math/Formula/ParametrizedFunction.h"

#include <memory>

namespace Zarvo
{
namespace SkinEngine
{

// Hands every variable name of a parametrised formula to `addName` (called
// with a const char* valid during the call): first the names of constant
// parameters, then of function parameters, then of binary-function
// parameters, each kind in no particular order. The formula's own
// variables (x, y) are not parameters and are not reported. A null formula
// reports nothing and answers false. The formula is neither kept nor freed.
//
// The model builder's pre-parse pass uses it so that every identifier a
// formula refers to counts as referenced.
template <class F, class AddName>
bool ReportFormulaVariables(const Math::TIParametrizedFunction<F>* formula, AddName&& addName)
{
    if (formula == nullptr)
        return false;
    using Iterator = Containers::TIConstValueIterator<const char*>;
    // Each iterator is released right after its walk.
    const auto walk = [&addName](Iterator* created)
    {
        const std::unique_ptr<Iterator> names(created);
        if (names == nullptr)
            return;
        for (names->First(); !names->IsEnd(); names->Next())
            addName(names->Get());
    };
    walk(formula->CreateConstantNamesIterator());
    walk(formula->CreateFunctionNamesIterator());
    walk(formula->CreateBinaryFunctionNamesIterator());
    return true;
}

} // namespace SkinEngine
} // namespace Zarvo
