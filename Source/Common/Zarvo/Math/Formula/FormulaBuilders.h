#pragma once

#include <cstddef>
#include <string>

#include "Zarvo/Math/Formula/FormulaSyntaxTree.h"
#include "Zarvo/Math/Formula/ParametrizedFunction.h"
#include "Zarvo/Math/Function.h"

namespace Zarvo
{
namespace Math
{

// The longest formula text that is parsed, in bytes; a longer one fails
// before any parsing (see CFormulaSyntaxTree).
constexpr std::size_t kMaxFormulaLength = CFormulaSyntaxTree::kMaxTextLength;

// Formula texts to function objects.
//
// A formula is parsed (the text is read in place) and its syntax tree is
// turned into function objects: numbers and true/false become constants,
// "pi" the float nearest to pi; operators (arithmetic, comparisons, logical,
// unary minus and not) and the named functions exp, log, cosh, sinh, tanh,
// sqrt, cos, sin, tan, floor, ceil, round, abs (one argument), min and max
// (two arguments) become clones of the shared library functions, joined by
// compositions and combinations. Strings, date-times and the % operator
// build nothing.
//
// Every result is new and belongs to the caller. A formula that does not
// parse, one longer than kMaxFormulaLength, any part of it that builds
// nothing, or a built object whose evaluation size passes kMaxFormulaSize
// (ParametrizedFunction.h) gives null and leaves nothing allocated; the
// parser's messages go to standard error, naming the formula by its first
// characters. A non-null `refusingBound` receives the bound that refused
// the formula (EFormulaBound::kNone when none did: a result, or a text that
// does not parse or builds nothing), so that a caller can say why. No
// exception leaves these functions except std::bad_alloc, after everything
// built so far has been released. They keep no state and may run on
// several threads at once.

// A formula without variables: "1 + 2 * 3", "min(1, 2)". Any name but "pi"
// fails.
IConstant* FormulaToConstant(const char* formula, EFormulaBound* refusingBound = nullptr);

// A formula of one variable: "2 * x" with the variable "x". A null
// variable name is the empty name, which no identifier matches; "pi" is
// always the constant.
IFunction* FormulaToFunction(const char* formula, const char* variableName,
                             EFormulaBound* refusingBound = nullptr);

// The parametrised builds: as above, but a name that the formula does not
// define becomes a parameter of the result instead of failing the build
// (see TIParametrizedFunction):
// - a name used as a value: a constant parameter, 0 until bound;
// - a call of one argument to a name that is not one of the functions
//   above: a function parameter, the identity until bound;
// - a call of two arguments to a name other than min and max: a
//   binary-function parameter, the average of both arguments until bound.
TIParametrizedFunction<IConstant>* FormulaToParametrizedConstant(const char* formula,
                                                                 EFormulaBound* refusingBound = nullptr);

TIParametrizedFunction<IFunction>* FormulaToParametrizedFunction(const char* formula,
                                                                 const char* variableName,
                                                                 EFormulaBound* refusingBound = nullptr);

// Two variables: the first variable name stands for x, the second for y;
// when both names are equal the name is x.
TIParametrizedFunction<IBinaryFunction>*
FormulaToParametrizedBinaryFunction(const char* formula, const char* firstVariableName,
                                    const char* secondVariableName, EFormulaBound* refusingBound = nullptr);

// What a bound refused, for a message: "formula longer than 2048
// characters", "parentheses nested deeper than 256", "formula nested deeper
// than 1024 levels", "formula larger than 65536 function objects"; "" for
// EFormulaBound::kNone. The formula itself is never quoted.
std::string DescribeFormulaBound(EFormulaBound bound);

} // namespace Math
} // namespace Zarvo
