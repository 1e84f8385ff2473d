#include "Zarvo/Math/Formula/FormulaBuilders.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "Zarvo/Core/CharString.h"
#include "Zarvo/Math/BinaryFunctions.h"
#include "Zarvo/Math/Combinations.h"
#include "Zarvo/Math/Compositions.h"
#include "Zarvo/Math/Constants.h"
#include "Zarvo/Math/Formula/FormulaSyntaxTree.h"
#include "Zarvo/Math/FunctionsAggregate.h"
#include "Zarvo/Math/FunctionsLibrary.h"
#include "Zarvo/Math/Proxies.h"
#include "Zarvo/Math/UnaryFunctions.h"

namespace Zarvo
{
namespace Math
{

namespace
{

using Core::CCharString;

// Every builder operation hands back a new object that the caller owns, or
// null. Objects travel between the operations in unique_ptr, so that
// whatever a failed branch (or an allocation failure) leaves behind is
// deleted on the way out.

// The float nearest to pi (bit pattern 40490FDB).
constexpr float kPi = 3.14159265358979323846f;

// A new composite of class C over the members, made as C(members..., 1) so
// that it owns them. The holders let go of the members only once the
// composite exists: when its allocation fails they still delete them.
template <class C, class... Members> std::unique_ptr<C> MakeOwner(std::unique_ptr<Members>... members)
{
    std::unique_ptr<C> result(new C(members.get()..., 1));
    (members.release(), ...);
    return result;
}

// The classes of the objects that a builder of kind I creates: constants,
// compositions (operation applied to the argument) and combinations
// (operation of left and right).
template <class I> struct TFormulaClasses;

template <> struct TFormulaClasses<IConstant>
{
    using Constant = CConstant;
    using Composition = CConstantComposition;
    using Combination = CConstantsCombination;
};

// (A composition of functions is a chain, made by its own rule below.)
template <> struct TFormulaClasses<IFunction>
{
    using Constant = CConstantFunction;
    using Combination = CFunctionsCombination;
};

template <> struct TFormulaClasses<IBinaryFunction>
{
    using Constant = CConstantBinaryFunction;
    using Composition = CBinaryFunctionComposition;
    using Combination = CBinaryFunctionsCombination;
};

// The objects that a builder of kind I creates. Each new composite owns
// its members.
template <class I> struct TFormulaKind
{
    using Classes = TFormulaClasses<I>;

    static std::unique_ptr<I> Constant(float value)
    {
        return std::make_unique<typename Classes::Constant>(value);
    }

    static std::unique_ptr<I> Composition(std::unique_ptr<IFunction> operation, std::unique_ptr<I> argument)
    {
        return MakeOwner<typename Classes::Composition>(std::move(operation), std::move(argument));
    }

    static std::unique_ptr<I> Combination(std::unique_ptr<I> left, std::unique_ptr<I> right,
                                          std::unique_ptr<IBinaryFunction> operation)
    {
        return MakeOwner<typename Classes::Combination>(std::move(left), std::move(right),
                                                        std::move(operation));
    }
};

// The chain operation(argument(x)): the argument is the inner slot.
template <>
inline std::unique_ptr<IFunction> TFormulaKind<IFunction>::Composition(std::unique_ptr<IFunction> operation,
                                                                       std::unique_ptr<IFunction> argument)
{
    std::unique_ptr<CFunctionsComposition> result(new CFunctionsComposition(2, 1));
    result->SetOperand(0, argument.release());
    result->SetOperand(1, operation.release());
    return result;
}

// Clones of the shared library function objects.
template <float (*F)(float)> std::unique_ptr<IFunction> CloneShared()
{
    return std::unique_ptr<IFunction>(TFunction<F>::Instance().Clone());
}

template <float (*F)(float, float)> std::unique_ptr<IBinaryFunction> CloneSharedBinary()
{
    return std::unique_ptr<IBinaryFunction>(TBinaryFunction<F>::Instance().Clone());
}

struct SFunctionName
{
    const char* name;
    std::unique_ptr<IFunction> (*clone)();
};

struct SBinaryFunctionName
{
    const char* name;
    std::unique_ptr<IBinaryFunction> (*clone)();
};

// The functions of one argument that a formula may call, by name.
const SFunctionName kOneArgumentFunctions[] = {
    {"exp", &CloneShared<&FunctionsLibrary::Exp>},   {"log", &CloneShared<&FunctionsLibrary::Log>},
    {"cosh", &CloneShared<&FunctionsLibrary::Cosh>}, {"sinh", &CloneShared<&FunctionsLibrary::Sinh>},
    {"tanh", &CloneShared<&FunctionsLibrary::Tanh>}, {"sqrt", &CloneShared<&FunctionsLibrary::SquareRoot>},
    {"cos", &CloneShared<&FunctionsLibrary::Cos>},   {"sin", &CloneShared<&FunctionsLibrary::Sin>},
    {"tan", &CloneShared<&FunctionsLibrary::Tan>},   {"floor", &CloneShared<&FunctionsLibrary::Floor>},
    {"ceil", &CloneShared<&FunctionsLibrary::Ceil>}, {"round", &CloneShared<&FunctionsLibrary::Round>},
    {"abs", &CloneShared<&FunctionsLibrary::Abs>},
};

// The functions of two arguments that a formula may call, by name.
const SBinaryFunctionName kTwoArgumentFunctions[] = {
    {"min", &CloneSharedBinary<&FunctionsLibrary::Min>},
    {"max", &CloneSharedBinary<&FunctionsLibrary::Max>},
};

// The binary operators, by token type name.
const SBinaryFunctionName kBinaryOperators[] = {
    {"OR", &CloneSharedBinary<&FunctionsLibrary::Or>},
    {"AND", &CloneSharedBinary<&FunctionsLibrary::And>},
    {"EQUALS", &CloneSharedBinary<&FunctionsLibrary::Equality>},
    {"NOTEQUALS", &CloneSharedBinary<&FunctionsLibrary::NotEqual>},
    {"LTH", &CloneSharedBinary<&FunctionsLibrary::LowerThan>},
    {"LTEQ", &CloneSharedBinary<&FunctionsLibrary::LowerThanEqual>},
    {"GT", &CloneSharedBinary<&FunctionsLibrary::GreaterThan>},
    {"GTEQ", &CloneSharedBinary<&FunctionsLibrary::GreaterThanEqual>},
    {"PLUS", &CloneSharedBinary<&FunctionsLibrary::Sum>},
    {"MINUS", &CloneSharedBinary<&FunctionsLibrary::Difference>},
    {"MULT", &CloneSharedBinary<&FunctionsLibrary::Product>},
    {"DIV", &CloneSharedBinary<&FunctionsLibrary::Division>},
    {"POW", &CloneSharedBinary<&FunctionsLibrary::Power>},
};

template <class Table, std::size_t N> const Table* FindByName(const Table (&table)[N], const char* name)
{
    for (const Table& entry : table)
    {
        if (std::strcmp(entry.name, name) == 0)
            return &entry;
    }
    return nullptr;
}

// Turns a syntax tree into an object of kind I. Build dispatches on the
// node's token type; the virtual operations are the points where the
// builders of each kind, and their parametrised variants, differ. Builders
// live on the stack of one entry point and are never deleted through this
// base.
template <class I> class TLocalFormulaBuilder
{
public:
    using Result = std::unique_ptr<I>;
    using Kind = TFormulaKind<I>;

    // A name other than "pi" used as a value (never null or empty).
    virtual Result BuildName(const char* name) = 0;
    // operation(argument) for a node with one child: a prefix operator or a
    // call of one argument.
    virtual Result BuildComposition(const CFormulaNode& node, std::unique_ptr<IFunction> operation)
    {
        if (node.GetChildCount() != 1)
            return nullptr;
        Result argument = Build(node.GetChild(0));
        if (argument == nullptr)
            return nullptr;
        return Kind::Composition(std::move(operation), std::move(argument));
    }
    // A call with one argument: one of the library functions by name.
    virtual Result BuildOneArgumentCall(const CFormulaNode& node)
    {
        const SFunctionName* function = FindByName(kOneArgumentFunctions, node.GetText());
        if (function == nullptr)
            return nullptr;
        return BuildComposition(node, function->clone());
    }
    // A call with two arguments: min or max.
    virtual Result BuildTwoArgumentCall(const CFormulaNode& node)
    {
        const SBinaryFunctionName* function = FindByName(kTwoArgumentFunctions, node.GetText());
        if (function == nullptr)
            return nullptr;
        return BuildCombination(node, function->clone());
    }

    Result Build(const CFormulaNode& node)
    {
        if (node.IsNull())
            return nullptr;
        if (node.IsType("INTEGER") || node.IsType("FLOAT"))
        {
            double value = 0.0;
            if (!CCharString(node.GetText()).ToDouble(value))
                return nullptr;
            return Kind::Constant(static_cast<float>(value));
        }
        if (node.IsType("BOOLEAN"))
        {
            const char* text = node.GetText();
            if (std::strcmp(text, "true") == 0)
                return Kind::Constant(1.0f);
            if (std::strcmp(text, "false") == 0)
                return Kind::Constant(0.0f);
            return nullptr;
        }
        if (node.IsType("PARAM"))
            return BuildParameter(node);
        if (node.IsType("NEGATE"))
            return BuildComposition(node, CloneShared<&FunctionsLibrary::Negate>());
        if (node.IsType("NOT"))
            return BuildComposition(node, CloneShared<&FunctionsLibrary::Not>());
        if (const SBinaryFunctionName* op = FindByName(kBinaryOperators, node.GetTypeName()))
            return BuildCombination(node, op->clone());
        if (node.IsType("IDENT"))
        {
            switch (node.GetChildCount())
            {
            case 1:
                return BuildOneArgumentCall(node);
            case 2:
                return BuildTwoArgumentCall(node);
            default:
                return nullptr;
            }
        }
        // MOD, STRING, DATETIME: accepted by the language, built by nobody.
        return nullptr;
    }

    // A name used as a value (a PARAM node): "pi" is always the float
    // nearest to pi; any other name is the builder's.
    Result BuildParameter(const CFormulaNode& node)
    {
        const char* name = ParameterName(node);
        if (name == nullptr)
            return nullptr;
        if (std::strcmp(name, "pi") == 0)
            return Kind::Constant(kPi);
        return BuildName(name);
    }

    // operation(left, right) for a node with two children. Both children
    // are built, even when the first one fails.
    Result BuildCombination(const CFormulaNode& node, std::unique_ptr<IBinaryFunction> operation)
    {
        if (node.GetChildCount() != 2)
            return nullptr;
        Result left = Build(node.GetChild(0));
        Result right = Build(node.GetChild(1));
        if (left == nullptr || right == nullptr)
            return nullptr;
        return Kind::Combination(std::move(left), std::move(right), std::move(operation));
    }

protected:
    TLocalFormulaBuilder() = default;
    ~TLocalFormulaBuilder() = default;
    TLocalFormulaBuilder(const TLocalFormulaBuilder&) = delete;
    TLocalFormulaBuilder& operator=(const TLocalFormulaBuilder&) = delete;

    // The name of a PARAM node: the text of its only child; null when the
    // node has another shape or the name is empty.
    static const char* ParameterName(const CFormulaNode& node)
    {
        if (node.GetChildCount() != 1)
            return nullptr;
        const char* name = node.GetChild(0).GetText();
        return *name != '\0' ? name : nullptr;
    }
};

// Formulas without variables: "pi" is the only name.
class CConstantFormulaBuilder : public TLocalFormulaBuilder<IConstant>
{
public:
    CConstantFormulaBuilder() = default;

    Result BuildName(const char*) override { return nullptr; }
};

// Formulas of one variable, named "x" unless given another name.
class CFunctionFormulaBuilder : public TLocalFormulaBuilder<IFunction>
{
public:
    explicit CFunctionFormulaBuilder(const char* variableName = "x") : m_variableName(variableName) {}

    // A null name is the empty name, which no identifier matches.
    void SetVariableName(const char* variableName) { m_variableName = variableName; }

    Result BuildName(const char* name) override
    {
        if (m_variableName == name)
            return CloneShared<&FunctionsLibrary::Identity>();
        return nullptr;
    }

private:
    CCharString m_variableName;
};

// Formulas of two variables, named "x" and "y" unless given other names.
class CBinaryFunctionFormulaBuilder : public TLocalFormulaBuilder<IBinaryFunction>
{
public:
    CBinaryFunctionFormulaBuilder(const char* firstName = "x", const char* secondName = "y")
        : m_firstName(firstName), m_secondName(secondName)
    {
    }

    void SetVariableNames(const char* firstName, const char* secondName)
    {
        m_firstName = firstName;
        m_secondName = secondName;
    }

    // When both names are equal, the first variable wins.
    Result BuildName(const char* name) override
    {
        if (m_firstName == name)
            return CloneSharedBinary<&FunctionsLibrary::X>();
        if (m_secondName == name)
            return CloneSharedBinary<&FunctionsLibrary::Y>();
        return nullptr;
    }

private:
    CCharString m_firstName;
    CCharString m_secondName;
};

template <class I> struct TPlainFormulaBuilder;
template <> struct TPlainFormulaBuilder<IConstant>
{
    using Type = CConstantFormulaBuilder;
};
template <> struct TPlainFormulaBuilder<IFunction>
{
    using Type = CFunctionFormulaBuilder;
};
template <> struct TPlainFormulaBuilder<IBinaryFunction>
{
    using Type = CBinaryFunctionFormulaBuilder;
};

// The builder of its kind, where a name that the plain rules do not know
// becomes a parameter registered in the target: a constant of value 0, a
// function proxy (the identity until bound) or a binary-function proxy (the
// average until bound). A null target registers nothing and builds nothing
// for such names.
//
// A parameter object is registered before the rest of its branch is built.
// When that branch fails, the object is deleted while the target still
// lists it; but a failed branch fails the whole build, and the entry point
// then deletes the target, which never touches the listed objects.
template <class I> class TParametrizedFunctionFormulaBuilder : protected TPlainFormulaBuilder<I>::Type
{
    using Base = typename TPlainFormulaBuilder<I>::Type;

public:
    using Result = std::unique_ptr<I>;
    using Base::Build;

    explicit TParametrizedFunctionFormulaBuilder(TParametrizedFunction<I>* target) : m_pTarget(target) {}

protected:
    Result BuildName(const char* name) override
    {
        if (Result known = Base::BuildName(name))
            return known;
        if (m_pTarget == nullptr)
            return nullptr;
        auto constant = std::make_unique<typename TParametrizedFunction<I>::Constant>(0.0f);
        m_pTarget->RegisterConstant(name, constant.get());
        return constant;
    }

    Result BuildOneArgumentCall(const CFormulaNode& node) override
    {
        if (Result known = Base::BuildOneArgumentCall(node))
            return known;
        const char* name = node.GetText();
        if (node.GetChildCount() != 1 || *name == '\0' || m_pTarget == nullptr)
            return nullptr;
        auto proxy = std::make_unique<CFunctionProxy>();
        m_pTarget->RegisterFunction(name, proxy.get());
        return this->BuildComposition(node, std::move(proxy));
    }

    Result BuildTwoArgumentCall(const CFormulaNode& node) override
    {
        // min or max whose arguments failed comes here too; its arguments
        // fail again below.
        if (Result known = Base::BuildTwoArgumentCall(node))
            return known;
        const char* name = node.GetText();
        if (node.GetChildCount() != 2 || *name == '\0' || m_pTarget == nullptr)
            return nullptr;
        auto proxy = std::make_unique<CBinaryFunctionProxy>();
        m_pTarget->RegisterBinaryFunction(name, proxy.get());
        return this->BuildCombination(node, std::move(proxy));
    }

private:
    TParametrizedFunction<I>* m_pTarget;
};

class CParametrizedFunctionFormulaBuilder : public TParametrizedFunctionFormulaBuilder<IFunction>
{
public:
    using CFunctionFormulaBuilder::SetVariableName;
    using TParametrizedFunctionFormulaBuilder::TParametrizedFunctionFormulaBuilder;
};

class CParametrizedBinaryFunctionFormulaBuilder : public TParametrizedFunctionFormulaBuilder<IBinaryFunction>
{
public:
    using CBinaryFunctionFormulaBuilder::SetVariableNames;
    using TParametrizedFunctionFormulaBuilder::TParametrizedFunctionFormulaBuilder;
};

// Parses the formula and builds its tree; the parse objects are released
// before the result is returned. A tree larger than kMaxFormulaSize fails
// the build (a text of a megabyte can make a million objects). An exception
// other than an allocation failure fails the build; an allocation failure
// propagates once every partial object has been deleted.
template <class Builder>
auto BuildFormula(const char* formula, Builder& builder, EFormulaBound* refusingBound) ->
    typename Builder::Result
{
    if (refusingBound != nullptr)
        *refusingBound = EFormulaBound::kNone;
    if (formula == nullptr)
        return nullptr;
    try
    {
        const CFormulaSyntaxTree tree(formula);
        if (!tree.IsValid())
        {
            if (refusingBound != nullptr)
                *refusingBound = tree.GetRefusingBound();
            return nullptr;
        }
        typename Builder::Result result = builder.Build(tree.GetRoot());
        if (result != nullptr && result->GetEvaluationSize() > kMaxFormulaSize)
        {
            std::fprintf(stderr, "%s: %s\n", FormulaExcerpt(formula).c_str(),
                         DescribeFormulaBound(EFormulaBound::kSize).c_str());
            if (refusingBound != nullptr)
                *refusingBound = EFormulaBound::kSize;
            return nullptr;
        }
        return result;
    }
    catch (const std::bad_alloc&)
    {
        throw;
    }
    catch (const std::exception&)
    {
        return nullptr;
    }
}

// Builds into `target` and hands it out when the build succeeds; on
// failure the target is deleted with everything registered in it.
template <class I, class Builder>
TIParametrizedFunction<I>* BuildParametrized(const char* formula, Builder& builder,
                                             std::unique_ptr<TParametrizedFunction<I>> target,
                                             EFormulaBound* refusingBound)
{
    std::unique_ptr<I> object = BuildFormula(formula, builder, refusingBound);
    if (object == nullptr)
        return nullptr;
    target->SetObject(object.release());
    return target.release();
}

} // namespace

IConstant* FormulaToConstant(const char* formula, EFormulaBound* refusingBound)
{
    CConstantFormulaBuilder builder;
    return BuildFormula(formula, builder, refusingBound).release();
}

IFunction* FormulaToFunction(const char* formula, const char* variableName, EFormulaBound* refusingBound)
{
    CFunctionFormulaBuilder builder(variableName);
    return BuildFormula(formula, builder, refusingBound).release();
}

TIParametrizedFunction<IConstant>* FormulaToParametrizedConstant(const char* formula,
                                                                 EFormulaBound* refusingBound)
{
    auto target = std::make_unique<TParametrizedFunction<IConstant>>();
    TParametrizedFunctionFormulaBuilder<IConstant> builder(target.get());
    return BuildParametrized(formula, builder, std::move(target), refusingBound);
}

TIParametrizedFunction<IFunction>*
FormulaToParametrizedFunction(const char* formula, const char* variableName, EFormulaBound* refusingBound)
{
    auto target = std::make_unique<TParametrizedFunction<IFunction>>();
    CParametrizedFunctionFormulaBuilder builder(target.get());
    builder.SetVariableName(variableName);
    return BuildParametrized(formula, builder, std::move(target), refusingBound);
}

TIParametrizedFunction<IBinaryFunction>* FormulaToParametrizedBinaryFunction(const char* formula,
                                                                             const char* firstVariableName,
                                                                             const char* secondVariableName,
                                                                             EFormulaBound* refusingBound)
{
    auto target = std::make_unique<TParametrizedFunction<IBinaryFunction>>();
    CParametrizedBinaryFunctionFormulaBuilder builder(target.get());
    builder.SetVariableNames(firstVariableName, secondVariableName);
    return BuildParametrized(formula, builder, std::move(target), refusingBound);
}

std::string DescribeFormulaBound(EFormulaBound bound)
{
    switch (bound)
    {
    case EFormulaBound::kNone:
        break;
    case EFormulaBound::kLength:
        return "formula longer than " + std::to_string(CFormulaSyntaxTree::kMaxTextLength) + " characters";
    case EFormulaBound::kParentheses:
        return "parentheses nested deeper than " + std::to_string(CFormulaSyntaxTree::kMaxParenthesesDepth);
    case EFormulaBound::kDepth:
        return "formula nested deeper than " + std::to_string(CFormulaSyntaxTree::kMaxTreeDepth) + " levels";
    case EFormulaBound::kSize:
        return "formula larger than " + std::to_string(static_cast<unsigned long long>(kMaxFormulaSize)) +
               " function objects";
    }
    return std::string();
}

} // namespace Math
} // namespace Zarvo
