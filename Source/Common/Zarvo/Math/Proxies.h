#pragma once

#include "Zarvo/Core/Ownership.h"
#include "Zarvo/Math/Function.h"

namespace Zarvo
{
namespace Math
{

// Stands in for a function of x that is bound later: evaluates its target.
// The target is never absent: without one the proxy points, without owning
// it, to the shared Identity function. Stored as "value" (the target as a
// polymorphic member).
class CFunctionProxy : public virtual IFunction
{
public:
    // Target: the shared Identity function, not owned.
    CFunctionProxy();
    // A null target is replaced by the shared Identity function, not owned.
    CFunctionProxy(const IFunction* target, int owned);
    // Holds a clone of the other proxy's target (owned).
    CFunctionProxy(const CFunctionProxy& other) = default;
    CFunctionProxy& operator=(const CFunctionProxy&) = delete;
    ~CFunctionProxy() override = default;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // On success the target read becomes the target (owned); on failure, and
    // for a target stored as null, the shared Identity function (not owned)
    // and false. An owned former target is deleted in both cases.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    const char* GetTypeId() const override;
    float GetValue(float x) const override { return m_target.Get()->GetValue(x); }
    IFunction* Clone() const override;

    // Replaces the target, deleting an owned former one. A null target puts
    // the shared Identity function in its place (not owned).
    void SetTarget(const IFunction* target, int owned);

private:
    Core::TOwnershipWithClone<const IFunction> m_target;
};

// The same for a function of x and y; its default target is the shared
// Average function.
class CBinaryFunctionProxy : public virtual IBinaryFunction
{
public:
    CBinaryFunctionProxy();
    CBinaryFunctionProxy(const IBinaryFunction* target, int owned);
    CBinaryFunctionProxy(const CBinaryFunctionProxy& other) = default;
    CBinaryFunctionProxy& operator=(const CBinaryFunctionProxy&) = delete;
    ~CBinaryFunctionProxy() override = default;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    const char* GetTypeId() const override;
    float GetValue(float x, float y) const override { return m_target.Get()->GetValue(x, y); }
    IBinaryFunction* Clone() const override;

    void SetTarget(const IBinaryFunction* target, int owned);

private:
    Core::TOwnershipWithClone<const IBinaryFunction> m_target;
};

} // namespace Math
} // namespace Zarvo

ZARVO_DECLARE_IDENTIFIER(Zarvo::Runtime::CLSID_CFunctionProxy, Zarvo::Math::CFunctionProxy)
ZARVO_DECLARE_IDENTIFIER(Zarvo::Runtime::CLSID_CBinaryFunctionProxy, Zarvo::Math::CBinaryFunctionProxy)
