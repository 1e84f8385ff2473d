#include "Zarvo/Math/Proxies.h"

#include "Zarvo/Math/FunctionMember.h"
#include "Zarvo/Math/SharedDefaults.h"

namespace Zarvo
{
namespace Math
{

namespace
{

const char kTargetName[] = "value";

} // namespace

CFunctionProxy::CFunctionProxy() : m_target(Detail::SharedIdentity(), 0) {}

CFunctionProxy::CFunctionProxy(const IFunction* target, int owned)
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

void CFunctionProxy::SetTarget(const IFunction* target, int owned)
{
    if (target == nullptr)
        m_target.Set(Detail::SharedIdentity(), 0);
    else
        m_target.Set(target, owned);
}

CBinaryFunctionProxy::CBinaryFunctionProxy() : m_target(Detail::SharedAverage(), 0) {}

CBinaryFunctionProxy::CBinaryFunctionProxy(const IBinaryFunction* target, int owned)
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

void CBinaryFunctionProxy::SetTarget(const IBinaryFunction* target, int owned)
{
    if (target == nullptr)
        m_target.Set(Detail::SharedAverage(), 0);
    else
        m_target.Set(target, owned);
}

} // namespace Math
} // namespace Zarvo
