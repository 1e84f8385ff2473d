#include "Zarvo/Math/Combinations.h"

#include "Zarvo/Math/Constants.h"

namespace Zarvo
{
namespace Math
{

CConstantsCombination::CConstantsCombination()
    : TNFunctionsCombination<IConstant>(new CConstant(0.0f), new CConstant(0.0f),
                                        Detail::SharedAverage()->Clone(), 1)
{
}

CConstantsCombination::CConstantsCombination(const IConstant* first, const IConstant* second,
                                             const IBinaryFunction* combine, int owned)
    : TNFunctionsCombination<IConstant>(first, second, combine, owned)
{
    FillMissing();
}

const char* CConstantsCombination::GetTypeId() const
{
    return Runtime::TIdentifier<CConstantsCombination>::Get();
}

float CConstantsCombination::GetValue() const
{
    const float a = GetFirst().GetValue();
    const float b = GetSecond().GetValue();
    return GetCombine().GetValue(a, b);
}

IConstant* CConstantsCombination::Clone() const
{
    const IConstant* first = GetFirst().Clone();
    const IConstant* second = GetSecond().Clone();
    const IBinaryFunction* combine = GetCombine().Clone();
    return new CConstantsCombination(first, second, combine, 1);
}

IConstant* CConstantsCombination::CreateDefaultFunction() const
{
    return new CConstant(0.0f);
}

CFunctionsCombination::CFunctionsCombination()
    : TNFunctionsCombination<IFunction>(Detail::SharedIdentity(), Detail::SharedIdentity(),
                                        Detail::SharedAverage(), 0)
{
}

CFunctionsCombination::CFunctionsCombination(const IFunction* first, const IFunction* second,
                                             const IBinaryFunction* combine, int owned)
    : TNFunctionsCombination<IFunction>(first, second, combine, owned)
{
    FillMissing();
}

const char* CFunctionsCombination::GetTypeId() const
{
    return Runtime::TIdentifier<CFunctionsCombination>::Get();
}

float CFunctionsCombination::GetValue(float x) const
{
    const float a = GetFirst().GetValue(x);
    const float b = GetSecond().GetValue(x);
    return GetCombine().GetValue(a, b);
}

IFunction* CFunctionsCombination::Clone() const
{
    const IFunction* first = GetFirst().Clone();
    const IFunction* second = GetSecond().Clone();
    const IBinaryFunction* combine = GetCombine().Clone();
    return new CFunctionsCombination(first, second, combine, 1);
}

IFunction* CFunctionsCombination::CreateDefaultFunction() const
{
    return Detail::SharedIdentity()->Clone();
}

CBinaryFunctionsCombination::CBinaryFunctionsCombination()
    : TNFunctionsCombination<IBinaryFunction>(Detail::SharedAverage(), Detail::SharedAverage(),
                                              Detail::SharedAverage(), 0)
{
}

CBinaryFunctionsCombination::CBinaryFunctionsCombination(const IBinaryFunction* first,
                                                         const IBinaryFunction* second,
                                                         const IBinaryFunction* combine, int owned)
    : TNFunctionsCombination<IBinaryFunction>(first, second, combine, owned)
{
    FillMissing();
}

const char* CBinaryFunctionsCombination::GetTypeId() const
{
    return Runtime::TIdentifier<CBinaryFunctionsCombination>::Get();
}

float CBinaryFunctionsCombination::GetValue(float x, float y) const
{
    const float a = GetFirst().GetValue(x, y);
    const float b = GetSecond().GetValue(x, y);
    return GetCombine().GetValue(a, b);
}

IBinaryFunction* CBinaryFunctionsCombination::Clone() const
{
    const IBinaryFunction* first = GetFirst().Clone();
    const IBinaryFunction* second = GetSecond().Clone();
    const IBinaryFunction* combine = GetCombine().Clone();
    return new CBinaryFunctionsCombination(first, second, combine, 1);
}

IBinaryFunction* CBinaryFunctionsCombination::CreateDefaultFunction() const
{
    return Detail::SharedAverage()->Clone();
}

} // namespace Math
} // namespace Zarvo
