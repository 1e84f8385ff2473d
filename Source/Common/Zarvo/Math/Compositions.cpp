#include "Zarvo/Math/Compositions.h"

#include "Zarvo/Math/Constants.h"
#include "Zarvo/Math/FunctionMember.h"
#include "Zarvo/Math/SharedDefaults.h"

namespace Zarvo
{
namespace Math
{

namespace
{

const char kFunctionName[] = "function";
const char kConstantName[] = "constFunction";
const char kBinaryFunctionName[] = "binaryFunction";

} // namespace

CConstantComposition::CConstantComposition()
    : m_function(Detail::SharedIdentity()->Clone(), 1), m_constant(new CConstant(0.0f), 1)
{
}

CConstantComposition::CConstantComposition(const IFunction* function, const IConstant* constant, int owned)
{
    SetFunction(function, owned);
    SetConstant(constant, owned);
}

bool CConstantComposition::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = Detail::WriteFunctionMember(stream, kFunctionName, m_function.Get());
    result = Detail::WriteFunctionMember(stream, kConstantName, m_constant.Get()) && result;
    return result;
}

bool CConstantComposition::DeSerialize(const Serialization::IReadDataStream& stream)
{
    const IFunction* function = Detail::ReadFunctionMember<IFunction>(stream, kFunctionName);
    SetFunction(function, 1);
    const IConstant* constant = Detail::ReadFunctionMember<IConstant>(stream, kConstantName);
    SetConstant(constant, 1);
    return function != nullptr && constant != nullptr;
}

const char* CConstantComposition::GetTypeId() const
{
    return Runtime::TIdentifier<CConstantComposition>::Get();
}

float CConstantComposition::GetValue() const
{
    const float c = m_constant.Get()->GetValue();
    return m_function.Get()->GetValue(c);
}

EvaluationSize CConstantComposition::GetEvaluationSize() const
{
    return AddEvaluationSizes(AddEvaluationSizes(1, m_function.Get()->GetEvaluationSize()),
                              m_constant.Get()->GetEvaluationSize());
}

IConstant* CConstantComposition::Clone() const
{
    return new CConstantComposition(*this);
}

void CConstantComposition::SetFunction(const IFunction* function, int owned)
{
    if (function == nullptr)
        m_function.Set(Detail::SharedIdentity(), 0);
    else
        m_function.Set(function, owned);
}

void CConstantComposition::SetConstant(const IConstant* constant, int owned)
{
    if (constant == nullptr)
        m_constant.Set(new CConstant(0.0f), 1);
    else
        m_constant.Set(constant, owned);
}

CBinaryFunctionComposition::CBinaryFunctionComposition()
    : m_function(Detail::SharedIdentity(), 0), m_binaryFunction(Detail::SharedAverage(), 0)
{
}

CBinaryFunctionComposition::CBinaryFunctionComposition(const IFunction* function,
                                                       const IBinaryFunction* binaryFunction, int owned)
{
    SetFunction(function, owned);
    SetBinaryFunction(binaryFunction, owned);
}

bool CBinaryFunctionComposition::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = Detail::WriteFunctionMember(stream, kFunctionName, m_function.Get());
    result = Detail::WriteFunctionMember(stream, kBinaryFunctionName, m_binaryFunction.Get()) && result;
    return result;
}

bool CBinaryFunctionComposition::DeSerialize(const Serialization::IReadDataStream& stream)
{
    const IFunction* function = Detail::ReadFunctionMember<IFunction>(stream, kFunctionName);
    SetFunction(function, 1);
    const IBinaryFunction* binaryFunction =
        Detail::ReadFunctionMember<IBinaryFunction>(stream, kBinaryFunctionName);
    SetBinaryFunction(binaryFunction, 1);
    return function != nullptr && binaryFunction != nullptr;
}

const char* CBinaryFunctionComposition::GetTypeId() const
{
    return Runtime::TIdentifier<CBinaryFunctionComposition>::Get();
}

float CBinaryFunctionComposition::GetValue(float x, float y) const
{
    const float b = m_binaryFunction.Get()->GetValue(x, y);
    return m_function.Get()->GetValue(b);
}

EvaluationSize CBinaryFunctionComposition::GetEvaluationSize() const
{
    return AddEvaluationSizes(AddEvaluationSizes(1, m_function.Get()->GetEvaluationSize()),
                              m_binaryFunction.Get()->GetEvaluationSize());
}

IBinaryFunction* CBinaryFunctionComposition::Clone() const
{
    return new CBinaryFunctionComposition(*this);
}

void CBinaryFunctionComposition::SetFunction(const IFunction* function, int owned)
{
    if (function == nullptr)
        m_function.Set(Detail::SharedIdentity(), 0);
    else
        m_function.Set(function, owned);
}

void CBinaryFunctionComposition::SetBinaryFunction(const IBinaryFunction* binaryFunction, int owned)
{
    if (binaryFunction == nullptr)
        m_binaryFunction.Set(Detail::SharedAverage(), 0);
    else
        m_binaryFunction.Set(binaryFunction, owned);
}

} // namespace Math
} // namespace Zarvo
