// The formula parser and builders on arbitrary text. The first byte picks
// the reader (each parse is costly under the sanitizers, so one per input):
// the syntax tree, or one of the builders (constant, function of x, and the
// parametrised constant, function and binary function with their
// parameters bound), whose result is evaluated at a few points, cloned,
// written into a stream and released. The rest is the formula.

#include "FuzzSupport.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "Zarvo/Math/Formula/FormulaBuilders.h"
#include "Zarvo/Math/Formula/FormulaSyntaxTree.h"
#include "Zarvo/Math/FunctionsLibrary.h"
#include "Zarvo/Math/UnaryFunctions.h"
#include "Zarvo/Math/BinaryFunctions.h"
#include "Zarvo/Serialization/MemDataObject.h"

using namespace Zarvo::Math;

namespace
{

const float kPoints[] = {0.0f, 1.0f, -2.5f, 1e30f, NAN, INFINITY};

template <class I> void Store(const I& object)
{
    Zarvo::Serialization::CMemDataObject stream;
    object.Serialize(stream);
}

void Use(const IConstant& constant)
{
    (void)constant.GetValue();
    std::unique_ptr<IConstant> copy(constant.Clone());
    Store(*copy);
}

void Use(const IFunction& function)
{
    for (float x : kPoints)
        (void)function.GetValue(x);
    std::unique_ptr<IFunction> copy(function.Clone());
    Store(*copy);
}

void Use(const IBinaryFunction& function)
{
    for (float x : kPoints)
        (void)function.GetValue(x, 0.5f);
    std::unique_ptr<IBinaryFunction> copy(function.Clone());
    Store(*copy);
}

template <class I> void BindAndUse(TIParametrizedFunction<I>* built)
{
    std::unique_ptr<TIParametrizedFunction<I>> owned(built);
    if (!owned)
        return;
    ZARVO_FUZZ_CHECK(owned->GetObject() != nullptr, "a parametrised build holds its object");
    Use(*owned->GetObject());
    {
        std::unique_ptr<Zarvo::Containers::TIConstValueIterator<const char*>> names(
            owned->CreateConstantNamesIterator());
        for (names->First(); !names->IsEnd(); names->Next())
            owned->SetConstantParameter(names->Get(), 3.0f);
    }
    {
        std::unique_ptr<Zarvo::Containers::TIConstValueIterator<const char*>> names(
            owned->CreateFunctionNamesIterator());
        for (names->First(); !names->IsEnd(); names->Next())
            owned->SetFunctionParameter(names->Get(), TFunction<&FunctionsLibrary::Exp>::Instance());
    }
    {
        std::unique_ptr<Zarvo::Containers::TIConstValueIterator<const char*>> names(
            owned->CreateBinaryFunctionNamesIterator());
        for (names->First(); !names->IsEnd(); names->Next())
            owned->SetBinaryFunctionParameter(names->Get(), TBinaryFunction<&FunctionsLibrary::Max>::Instance());
    }
    Use(*owned->GetObject());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string formula(reinterpret_cast<const char*>(data) + 1, size - 1);
    const char* text = formula.c_str();

    switch (data[0] % 6)
    {
    case 0:
    {
        CFormulaSyntaxTree tree(text);
        if (tree.IsValid())
            (void)tree.GetRoot().ToStringTree();
        break;
    }
    case 1:
        if (std::unique_ptr<IConstant> constant{FormulaToConstant(text)})
            Use(*constant);
        break;
    case 2:
        if (std::unique_ptr<IFunction> function{FormulaToFunction(text, "x")})
            Use(*function);
        break;
    case 3:
        BindAndUse(FormulaToParametrizedConstant(text));
        break;
    case 4:
        BindAndUse(FormulaToParametrizedFunction(text, "x"));
        break;
    default:
        BindAndUse(FormulaToParametrizedBinaryFunction(text, "x", "y"));
        break;
    }
    return 0;
}
