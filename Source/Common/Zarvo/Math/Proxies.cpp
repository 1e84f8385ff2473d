#include "Zarvo/Math/Proxies.h"

#include "Zarvo/Math/FunctionMember.h"
#include "Zarvo/Math/SharedDefaults.h"

#include <utility>

namespace Zarvo
{
namespace Math
{

namespace
{

const char kTargetName[] = "value";

} // namespace

CFunctionProxy::CFunctionProxy() : m_target(Detail::SharedIdentity()) {}

CFunctionProxy::CFunctionProxy(const IFunction* target, int owned) : m_target(Detail::SharedIdentity())
{
    SetTarget(target, owned);
}

bool CFunctionProxy::Serialize(Serialization::IWriteDataStream& stream) const
{
    return Detail::WriteFunctionMember(stream, kTargetName, m_target.Get());
}

bool CFunctionProxy::DeSerialize(const Serialization::IReadDataStream& stream)
{
    const IFunction* target = Detail::ReadFunctionMember<IFunction>(stream, kTargetName);
    SetTarget(target, 1);
    return target != nullptr;
}

const char* CFunctionProxy::GetTypeId() const
{
    return Runtime::TIdentifier<CFunctionProxy>::Get();
}

IFunction* CFunctionProxy::Clone() const
{
    return new CFunctionProxy(*this);
}

EvaluationSize CFunctionProxy::GetEvaluationSize() const
{
    return AddEvaluationSizes(1, m_target.GetSize());
}

void CFunctionProxy::SetTarget(const IFunction* target, int owned)
{
    m_target.Set(target, owned);
}

void CFunctionProxy::SetSharedTarget(std::shared_ptr<const IFunction> target)
{
    m_target.Share(std::move(target));
}

CBinaryFunctionProxy::CBinaryFunctionProxy() : m_target(Detail::SharedAverage()) {}

CBinaryFunctionProxy::CBinaryFunctionProxy(const IBinaryFunction* target, int owned)
    : m_target(Detail::SharedAverage())
{
    SetTarget(target, owned);
}

bool CBinaryFunctionProxy::Serialize(Serialization::IWriteDataStream& stream) const
{
    return Detail::WriteFunctionMember(stream, kTargetName, m_target.Get());
}

bool CBinaryFunctionProxy::DeSerialize(const Serialization::IReadDataStream& stream)
{
    const IBinaryFunction* target = Detail::ReadFunctionMember<IBinaryFunction>(stream, kTargetName);
    SetTarget(target, 1);
    return target != nullptr;
}

const char* CBinaryFunctionProxy::GetTypeId() const
{
    return Runtime::TIdentifier<CBinaryFunctionProxy>::Get();
}

IBinaryFunction* CBinaryFunctionProxy::Clone() const
{
    return new CBinaryFunctionProxy(*this);
}

EvaluationSize CBinaryFunctionProxy::GetEvaluationSize() const
{
    return AddEvaluationSizes(1, m_target.GetSize());
}

void CBinaryFunctionProxy::SetTarget(const IBinaryFunction* target, int owned)
{
    m_target.Set(target, owned);
}

void CBinaryFunctionProxy::SetSharedTarget(std::shared_ptr<const IBinaryFunction> target)
{
    m_target.Share(std::move(target));
}

} // namespace Math
} // namespace Zarvo
