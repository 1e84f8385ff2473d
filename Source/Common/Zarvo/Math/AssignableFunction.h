#pragma once

#include <typeinfo>

#include "Zarvo/Math/Function.h"

namespace Zarvo
{
namespace Math
{

// A function that can take over, in place and without allocating, what
// another function of its own class computes. Holders of private copies of
// functions that change often (the shared curve store, refreshed on the
// audio thread) use it to reuse their copy instead of cloning again.
class IAssignableFunction
{
public:
    // Makes this function compute what `source` computes, when `source` is
    // of this function's exact class and, for a function built over
    // operands, has the same slots with operands that can be assigned in
    // turn. Answers false otherwise; this function may then be partly
    // changed, and the holder replaces it with a clone.
    virtual bool AssignFrom(const IFunction& source) = 0;
    virtual ~IAssignableFunction() = default;
};

// `source` seen as the class T when it is exactly of that class (not of a
// class derived from it); null otherwise.
template <class T> const T* AsExactClass(const IFunction& source, const T& self)
{
    if (typeid(source) != typeid(self))
        return nullptr;
    return dynamic_cast<const T*>(&source);
}

// Assigns `source` to `target` when the target can take it in place; false
// when it cannot (another class, another shape, or not assignable).
inline bool AssignFunction(IFunction& target, const IFunction& source)
{
    auto* assignable = dynamic_cast<IAssignableFunction*>(&target);
    return assignable != nullptr && assignable->AssignFrom(source);
}

} // namespace Math
} // namespace Zarvo
