#include "Zarvo/Math/Constants.h"

#include "Zarvo/Serialization/DataStream.h"

namespace Zarvo
{
namespace Math
{

namespace
{

const char kValueName[] = "value";

} // namespace

bool CConstant::Serialize(Serialization::IWriteDataStream& stream) const
{
    return stream.WriteFloat(kValueName, m_fValue);
}

bool CConstant::DeSerialize(const Serialization::IReadDataStream& stream)
{
    return stream.ReadFloat(kValueName, m_fValue);
}

const char* CConstant::GetTypeId() const
{
    return Runtime::TIdentifier<CConstant>::Get();
}

IConstant* CConstant::Clone() const
{
    return new CConstant(m_fValue);
}

bool CConstantFunction::Serialize(Serialization::IWriteDataStream& stream) const
{
    return stream.WriteFloat(kValueName, m_fValue);
}

bool CConstantFunction::DeSerialize(const Serialization::IReadDataStream& stream)
{
    return stream.ReadFloat(kValueName, m_fValue);
}

const char* CConstantFunction::GetTypeId() const
{
    return Runtime::TIdentifier<CConstantFunction>::Get();
}

IFunction* CConstantFunction::Clone() const
{
    return new CConstantFunction(m_fValue);
}

bool CConstantFunction::AssignFrom(const IFunction& source)
{
    const CConstantFunction* other = AsExactClass(source, *this);
    if (other == nullptr)
        return false;
    m_fValue = other->m_fValue;
    return true;
}

bool CConstantBinaryFunction::Serialize(Serialization::IWriteDataStream& stream) const
{
    return stream.WriteFloat(kValueName, m_fValue);
}

bool CConstantBinaryFunction::DeSerialize(const Serialization::IReadDataStream& stream)
{
    return stream.ReadFloat(kValueName, m_fValue);
}

const char* CConstantBinaryFunction::GetTypeId() const
{
    return Runtime::TIdentifier<CConstantBinaryFunction>::Get();
}

IBinaryFunction* CConstantBinaryFunction::Clone() const
{
    return new CConstantBinaryFunction(m_fValue);
}

} // namespace Math
} // namespace Zarvo
