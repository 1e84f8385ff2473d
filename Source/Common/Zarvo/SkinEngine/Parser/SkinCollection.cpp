#include "Zarvo/SkinEngine/Parser/SkinCollection.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "Zarvo/System/ThreadLocal.h"

namespace Zarvo
{
namespace SkinEngine
{

namespace
{

// "<id>[<index>]", the name of one item.
Core::CCharString ItemName(const Core::CCharString& id, int index)
{
    char number[16];
    std::snprintf(number, sizeof number, "[%d]", index);
    Core::CCharString name(id);
    name.Append(number, false);
    return name;
}

// Clears a flag when the scope ends, also by an exception.
class CFlagReset
{
public:
    explicit CFlagReset(bool& flag) : m_flag(flag) {}
    ~CFlagReset() { m_flag = false; }

    CFlagReset(const CFlagReset&) = delete;
    CFlagReset& operator=(const CFlagReset&) = delete;

private:
    bool& m_flag;
};

} // namespace

// ---------------------------------------------------------------------------
// CSkinCollectionBase

CSkinCollectionBase::CSkinCollectionBase(const char* id)
    : m_nCount(0), m_id(id), m_itemName("item_id"), m_pItemFactory(nullptr), m_bSynchronizing(false),
      m_bResyncPending(false)
{
}

CSkinCollectionBase::~CSkinCollectionBase()
{
    m_nCount = 0;
    SynchronizeItems();
    delete m_pItemFactory;
    m_pItemFactory = nullptr;
}

int CSkinCollectionBase::GetCount() const
{
    return m_nCount;
}

Core::TIArgEventProvider<int>& CSkinCollectionBase::GetCountChangingEvent()
{
    return m_countChangingEvent;
}

Core::IEventProvider& CSkinCollectionBase::GetCountChangedEvent()
{
    return m_countChangedEvent;
}

void CSkinCollectionBase::Disconnect()
{
    DisconnectItems(0, m_pItemFactory != nullptr ? m_pItemFactory->GetCount() : 0);
}

void CSkinCollectionBase::AddItemAttributes(Containers::INamedAttributes& /*attributes*/, int /*index*/) {}

const char* CSkinCollectionBase::GetId() const
{
    return m_id.GetString();
}

const char* CSkinCollectionBase::GetItemName() const
{
    return m_itemName.GetString();
}

void CSkinCollectionBase::SetItemName(const char* name)
{
    m_itemName = name;
}

void CSkinCollectionBase::SetItemFactory(ISkinCollectionItemFactory* factory)
{
    if (factory == m_pItemFactory)
        return;
    // Called once per collection; a replaced factory takes its items along.
    delete m_pItemFactory;
    m_pItemFactory = factory;
    SynchronizeItems();
}

void CSkinCollectionBase::DisconnectItems(int first, int end)
{
    if (m_pItemFactory == nullptr)
        return;
    end = std::min(end, m_pItemFactory->GetCount());
    for (int index = std::max(first, 0); index < end; ++index)
    {
        ISkinCollectionItem* item = m_pItemFactory->GetItem(index);
        if (item != nullptr)
            item->Disconnect();
    }
}

void CSkinCollectionBase::SynchronizeItems()
{
    if (m_pItemFactory == nullptr)
        return;
    if (m_bSynchronizing)
    {
        // The running pass takes the new count up when it is done.
        m_bResyncPending = true;
        return;
    }
    m_bSynchronizing = true;
    CFlagReset reset(m_bSynchronizing);
    do
    {
        m_bResyncPending = false;
        ResizeOnce();
    } while (m_bResyncPending);
}

void CSkinCollectionBase::ResizeOnce()
{
    const int built = m_pItemFactory->GetCount();
    const int wanted = m_nCount;
    if (built == wanted)
        return;

    m_countChangingEvent.Notify(wanted);
    // A listener changed the count again: announce that one instead.
    if (m_nCount != wanted)
        return;

    const int delta = wanted - built;
    m_pItemFactory->BeginResize(delta);
    if (wanted > built)
    {
        for (int index = built; index < wanted; ++index)
        {
            Containers::CNamedAttributes attributes;
            attributes.SetValue(m_itemName.GetString(), ItemName(m_id, index).GetString());
            AddItemAttributes(attributes, index);
            m_pItemFactory->CreateItem(index, attributes);
        }
    }
    else
    {
        DisconnectItems(wanted, built);
        for (int index = wanted; index < built; ++index)
            m_pItemFactory->DestroyItem(index);
    }
    m_pItemFactory->EndResize(delta);

    m_countChangedEvent.Notify();
}

// ---------------------------------------------------------------------------
// CSkinCollection

namespace
{

int BoundCount(int count)
{
    // No item is ever looked up below index 0.
    return std::min(std::max(count, 0), CSkinCollection::kMaxCount);
}

CSkinCollection::StepClock g_stepClock = nullptr;

double StepNow()
{
    if (g_stepClock != nullptr)
        return g_stepClock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

constexpr double kFullStepBudget = CSkinCollection::kStepMs * 1e-3;

// The time that the steps of the calling thread's collections may still
// spend, in seconds (below 0: a debt), and when it was last topped up.
// Plain data without a destructor: a thread-local with one would keep the
// library mapped after the host unloads it.
struct SStepBudget
{
    double left;
    double toppedUpAt;
    bool started;
};
ZARVO_THREAD_LOCAL SStepBudget t_stepBudget = {0.0, 0.0, false};

// Adds the share of the time passed since the last top-up, up to a full
// budget; a thread starts with a full one.
double TopUpStepBudget(double now)
{
    SStepBudget& budget = t_stepBudget;
    if (!budget.started)
    {
        budget.left = kFullStepBudget;
        budget.started = true;
    }
    else if (now > budget.toppedUpAt)
        budget.left = std::min(kFullStepBudget, budget.left + (now - budget.toppedUpAt) * CSkinCollection::kStepShare);
    budget.toppedUpAt = now;
    return budget.left;
}

} // namespace

void CSkinCollection::SetStepClock(StepClock clock)
{
    g_stepClock = clock;
    t_stepBudget.started = false;
}

CSkinCollection::CSkinCollection(const char* id)
    : CSkinCollectionBase(id), m_stepCommand(&CSkinCollection::RunStep, this)
{
}

CSkinCollection::~CSkinCollection()
{
    StopSteps();
}

void CSkinCollection::SetCount(int count)
{
    count = BoundCount(count);
    m_nRequested = count;
    if (count == m_nCount)
        return;
    m_nCount = count;
    SynchronizeItems();
}

void CSkinCollection::RequestCount(int count)
{
    count = BoundCount(count);
    System::ITimerProvider* timers = m_pItemFactory != nullptr ? m_pItemFactory->GetStepTimers() : nullptr;
    if (timers == nullptr)
    {
        SetCount(count);
        return;
    }
    // The last count asked wins: steps already under way work towards it.
    m_nRequested = count;
    if (count == m_nCount || m_pStepTimers != nullptr)
        return;
    m_pStepTimers = timers;
    timers->StartTimer(kStepPeriodMs, &m_stepCommand);
}

void CSkinCollection::StopSteps()
{
    if (m_pStepTimers == nullptr)
        return;
    Core::ICommand* command = &m_stepCommand;
    m_pStepTimers->StopTimer(command, false);
    m_pStepTimers = nullptr;
}

void CSkinCollection::RunStep()
{
    const int wanted = m_nRequested;
    if (wanted == m_nCount || m_pItemFactory == nullptr)
    {
        StopSteps();
        return;
    }
    // As many items as the thread's budget left allows at the cost per item
    // that the last step of the same direction measured; none while the
    // budget pays a debt back, one when a full budget does not cover one.
    const bool grow = wanted > m_nCount;
    double& cost = grow ? m_fGrowCost : m_fShrinkCost;
    const double start = StepNow();
    const double left = TopUpStepBudget(start);
    int items = 0;
    if (cost <= 0.0)
        items = left > 0.0 ? kFirstStepItems : 0;
    else if (left > 0.0)
        items = static_cast<int>(std::min(left / cost, static_cast<double>(kMaxCount)));
    if (items < 1 && left >= kFullStepBudget)
        items = 1;
    if (items < 1)
        return;
    items = std::min(items, grow ? wanted - m_nCount : m_nCount - wanted);

    // Not through SetCount, which would drop the request.
    m_nCount += grow ? items : -items;
    SynchronizeItems();
    const double spent = std::max(StepNow() - start, 0.0);
    t_stepBudget.left -= spent;
    cost = std::max(spent / items, 1e-9);
    // A listener may have set the count meanwhile (SetCount drops the
    // request): nothing is left to do then.
    if (m_nRequested == m_nCount)
        StopSteps();
}

void CSkinCollection::SetCountRange(int minCount, int maxCount)
{
    m_nMinCount = minCount;
    m_nMaxCount = std::max(minCount, maxCount);
}

void CSkinCollection::RestoreCount(int count)
{
    SetCount(std::min(std::max(count, m_nMinCount), m_nMaxCount));
}

// ---------------------------------------------------------------------------
// CForEachSkinCollection

CForEachSkinCollection::CForEachSkinCollection(const char* id)
    : CSkinCollectionBase(id), m_changingCommand(&CForEachSkinCollection::OnFollowedCountChanging, this),
      m_changedCommand(&CForEachSkinCollection::OnFollowedCountChanged, this)
{
}

CForEachSkinCollection::~CForEachSkinCollection()
{
    Disconnect();
}

void CForEachSkinCollection::Disconnect()
{
    CSkinCollectionBase::Disconnect();
    for (CFollowed& followed : m_followed)
    {
        followed.collection->GetCountChangedEvent().RemoveListener(&m_changedCommand);
        followed.collection->GetCountChangingEvent().RemoveListener(&m_changingCommand);
    }
    m_followed.clear();
}

void CForEachSkinCollection::AddItemAttributes(Containers::INamedAttributes& attributes, int index)
{
    for (const CFollowed& followed : m_followed)
    {
        Core::CCharString name(followed.id);
        name.Append("_", false);
        name.Append(m_itemName, false);
        attributes.SetValue(name.GetString(), ItemName(followed.id, index).GetString());
    }
}

void CForEachSkinCollection::Connect(const char* id, DataModel::IConstCollection& collection)
{
    m_followed.push_back(CFollowed{Core::CCharString(id), &collection});
    collection.GetCountChangedEvent().AddListener(&m_changedCommand);
    collection.GetCountChangingEvent().AddListener(&m_changingCommand);
    UpdateCount();
}

void CForEachSkinCollection::OnFollowedCountChanging(int newCount)
{
    if (m_pItemFactory != nullptr && newCount < m_nCount)
        DisconnectItems(newCount, m_nCount);
}

void CForEachSkinCollection::OnFollowedCountChanged()
{
    UpdateCount();
}

int CForEachSkinCollection::ComputeCount() const
{
    if (m_followed.empty())
        return 0;
    int smallest = m_followed.front().collection->GetCount();
    for (const CFollowed& followed : m_followed)
        smallest = std::min(smallest, followed.collection->GetCount());
    return smallest < 1 ? 0 : smallest;
}

void CForEachSkinCollection::UpdateCount()
{
    const int count = ComputeCount();
    if (count == m_nCount)
        return;
    m_nCount = count;
    SynchronizeItems();
}

} // namespace SkinEngine
} // namespace Zarvo
