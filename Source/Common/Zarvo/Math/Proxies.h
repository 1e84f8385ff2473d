#pragma once

#include <memory>

#include "Zarvo/Math/Function.h"

namespace Zarvo
{
namespace Math
{

namespace Detail
{

// The target of a proxy, and who keeps it alive.
//
// An owned target (given with the flag 1, or shared) is held by a shared
// pointer and never changed again: copies of the proxy share it instead of
// copying it, so that a tree of proxies that call each other (a formula
// calling a formula calling a formula) costs memory in proportion to its
// objects, not to the number of paths through them. Its size is taken once,
// when it is set. The last holder deletes it, on whichever thread lets it
// go last; the count is atomic, so copies may live on several threads.
//
// A borrowed target (the flag 0) belongs to someone who may change or delete
// it: its size is asked at each call, and a copy of the proxy holds a clone
// of it, shared from then on. The fallback (a shared default that is never
// deleted) is borrowed by copies as it is.
template <class I> class TProxyTarget
{
public:
    explicit TProxyTarget(const I* fallback) : m_pTarget(fallback), m_pFallback(fallback) {}

    TProxyTarget(const TProxyTarget& other)
        : m_pTarget(other.m_pTarget), m_pFallback(other.m_pFallback), m_shared(other.m_shared),
          m_size(other.m_size)
    {
        if (m_shared == nullptr && m_pTarget != m_pFallback)
            Share(std::shared_ptr<const I>(m_pTarget->Clone()));
    }

    TProxyTarget& operator=(const TProxyTarget&) = delete;

    const I* Get() const { return m_pTarget; }

    // A null target puts the fallback in its place, always borrowed. The target
    // held set again is taken over when it was borrowed and is now owned;
    // otherwise nothing changes (an owned target may be shared and stays
    // owned).
    void Set(const I* target, int owned)
    {
        if (target == nullptr || target == m_pFallback)
        {
            target = m_pFallback;
            owned = 0;
        }
        if (target == m_pTarget && (owned != 1 || m_shared != nullptr))
            return;
        if (owned == 1)
        {
            Share(std::shared_ptr<const I>(target));
            return;
        }
        m_pTarget = target;
        m_shared.reset();
        m_size = 0;
    }

    // A null target puts the fallback in its place.
    void Share(std::shared_ptr<const I> target)
    {
        if (target == nullptr)
        {
            Set(nullptr, 0);
            return;
        }
        const EvaluationSize size = target->GetEvaluationSize();
        m_pTarget = target.get();
        m_shared = std::move(target);
        m_size = size;
    }

    EvaluationSize GetSize() const { return m_shared != nullptr ? m_size : m_pTarget->GetEvaluationSize(); }

private:
    const I* m_pTarget;
    const I* m_pFallback;
    std::shared_ptr<const I> m_shared;
    EvaluationSize m_size = 0;
};

} // namespace Detail

// Stands in for a function of x that is bound later: evaluates its target.
// The target is never absent: without one the proxy points, without owning
// it, to the shared Identity function. Stored as "value" (the target as a
// polymorphic member).
//
// A target given with the flag 1 (or shared) must not be changed afterwards:
// clones of the proxy share it (see Detail::TProxyTarget). A borrowed target
// (flag 0) must outlive the proxy; clones of the proxy hold a clone of it.
class CFunctionProxy : public virtual IFunction
{
public:
    // Target: the shared Identity function, not owned.
    CFunctionProxy();
    // A null target is replaced by the shared Identity function, not owned.
    CFunctionProxy(const IFunction* target, int owned);
    // Shares the other proxy's owned target; holds a clone of a borrowed one.
    CFunctionProxy(const CFunctionProxy& other) = default;
    CFunctionProxy& operator=(const CFunctionProxy&) = delete;
    ~CFunctionProxy() override = default;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // On success the target read becomes the target (owned); on failure, and
    // for a target stored as null, the shared Identity function (not owned)
    // and false. An owned former target is let go in both cases.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    const char* GetTypeId() const override;
    float GetValue(float x) const override { return m_target.Get()->GetValue(x); }
    IFunction* Clone() const override;
    // 1 and the target's size.
    EvaluationSize GetEvaluationSize() const override;

    // Replaces the target, letting go of an owned former one (deleted when
    // no copy shares it). A null target puts the shared Identity function in
    // its place (not owned).
    void SetTarget(const IFunction* target, int owned);
    // Makes the target one that others share too; none of them may change
    // it. Null puts the shared Identity function in its place.
    void SetSharedTarget(std::shared_ptr<const IFunction> target);

private:
    Detail::TProxyTarget<IFunction> m_target;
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
    EvaluationSize GetEvaluationSize() const override;

    void SetTarget(const IBinaryFunction* target, int owned);
    void SetSharedTarget(std::shared_ptr<const IBinaryFunction> target);

private:
    Detail::TProxyTarget<IBinaryFunction> m_target;
};

} // namespace Math
} // namespace Zarvo

ZARVO_DECLARE_IDENTIFIER(Zarvo::Runtime::CLSID_CFunctionProxy, Zarvo::Math::CFunctionProxy)
ZARVO_DECLARE_IDENTIFIER(Zarvo::Runtime::CLSID_CBinaryFunctionProxy, Zarvo::Math::CBinaryFunctionProxy)
