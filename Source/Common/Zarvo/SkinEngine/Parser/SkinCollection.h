#pragma once

#include "Zarvo/Containers/NamedAttributes.h"
#include "Zarvo/Core/CharString.h"
#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/DataModel/Collection.h"
#include "Zarvo/System/TimerProvider.h"

#include <vector>

namespace Zarvo
{
namespace SkinEngine
{

// One built item of a skin collection: the objects or widgets made from one
// replay of the collection's body. Disconnect unbinds them from everything
// outside the item; the item itself is destroyed only through its factory.
class ISkinCollectionItem : public virtual Core::IDisconnect
{
public:
    ~ISkinCollectionItem() override = default;
};

// Builds, hands out and destroys the items of one collection. Its count is
// the number of item slots. A resize is bracketed by BeginResize and
// EndResize with the same delta: a positive delta makes room for that many
// empty slots at the end before the items are created, a negative delta
// drops that many slots at the end after the items were destroyed.
class ISkinCollectionItemFactory : public virtual Containers::IConstCount
{
public:
    ~ISkinCollectionItemFactory() override = default;
    virtual void BeginResize(int delta) = 0;
    // Builds item `index` into its (empty) slot; the attributes hold the
    // item's name and are valid during the call only.
    virtual void CreateItem(int index, const Containers::IConstNamedAttributes& attributes) = 0;
    virtual void DestroyItem(int index) = 0;
    // The item in slot `index`, or null when the slot is empty.
    virtual ISkinCollectionItem* GetItem(int index) = 0;
    virtual void EndResize(int delta) = 0;
    // The timers of the thread whose turns (a host's idle calls) bring about
    // a count asked with CSkinCollection::RequestCount, a part per turn;
    // null while every count is built at once (the skin still being built).
    virtual System::ITimerProvider* GetStepTimers() { return nullptr; }
};

// What COLLECTION and FOREACH have in common: a wanted count, the item name
// under which every item receives its own name, and the item factory that
// keeps the built items equal in number to the count.
//
// Items are created and destroyed only at the high end: growing from 2 to 4
// builds items 2 and 3, shrinking from 4 to 1 disconnects items 1, 2 and 3
// and then destroys them, in ascending order. Each change is announced by
// count-changing (with the new count) before any item changes and by
// count-changed after. Without a factory the count changes silently; the
// factory, once attached, builds every item at once.
//
// A collection is used on the thread that owns its model and takes no lock.
// A count change requested while the items are being brought in line (from
// a listener or from an item being built) is not nested into that work: it
// is taken up once the running change is complete.
class CSkinCollectionBase : public virtual DataModel::IConstCollection
{
public:
    explicit CSkinCollectionBase(const char* id);
    // Sets the count to 0 (destroying every item with both events when a
    // factory has built any), then deletes the factory.
    ~CSkinCollectionBase() override;

    CSkinCollectionBase(const CSkinCollectionBase&) = delete;
    CSkinCollectionBase& operator=(const CSkinCollectionBase&) = delete;

    // The wanted count, not the number of items built.
    int GetCount() const override;
    Core::TIArgEventProvider<int>& GetCountChangingEvent() override;
    Core::IEventProvider& GetCountChangedEvent() override;
    // Disconnects every built item; the count and the items stay.
    void Disconnect() override;
    // Adds attributes of item `index` besides its name; nothing here.
    virtual void AddItemAttributes(Containers::INamedAttributes& attributes, int index);

    const char* GetId() const;
    const char* GetItemName() const;
    void SetItemName(const char* name);
    // Takes ownership of the factory (once per collection) and builds the
    // items that the count asks for. A null factory leaves none.
    void SetItemFactory(ISkinCollectionItemFactory* factory);

protected:
    // Creates or destroys items at the high end until the factory's count
    // equals the wanted count; see the class comment.
    void SynchronizeItems();
    // Disconnects the built items from index `first` up to, not including,
    // `end`, in ascending order; empty slots are skipped.
    void DisconnectItems(int first, int end);

    int m_nCount;
    Core::CCharString m_id;
    Core::CCharString m_itemName;
    ISkinCollectionItemFactory* m_pItemFactory;
    Core::TArgEventProvider<int> m_countChangingEvent;
    Core::CEventProvider m_countChangedEvent;

private:
    // One pass from the factory's count to the wanted one. It stops right
    // after the count-changing event when a listener changed the count
    // again; the pending flag then brings another pass.
    void ResizeOnce();

    bool m_bSynchronizing;
    bool m_bResyncPending;
};

// A COLLECTION: a collection whose count is set from outside (its initial
// count, its "count" parameter, a link, a restored state).
//
// Every count is bounded to 0..kMaxCount, so that no file, link or saved
// state can make a collection build more items than a skin could ever show
// (a count of billions would hold the thread that builds them for hours).
// The element's own range ("min_count".."max_count") describes the count
// for the controls that edit it; a count restored from a saved state is
// brought into that range as well (RestoreCount).
//
// A count asked through the count parameter (a link, a control, a host
// automating the parameter that a link follows) is RequestCount's: while
// the factory names the timers of a thread, the items follow it on that
// thread's timer ticks, at most one resize per tick (one tick per idle call
// of a host at most), always towards the last count asked; items below both
// counts are never rebuilt. GetCount answers the count that the items have
// reached; the state of the model records the count asked
// (GetRequestedCount), which a state restored builds at once.
//
// The steps of every collection of a thread share one budget of that
// thread's time: a fifth of the time that passes (kStepShare), whatever
// the rate of the host's idle calls, of which one idle call spends at most
// kStepMs. A step builds or destroys as many items as the budget left
// allows at the cost per item that the last step of the same direction
// measured (kFirstStepItems for the first); a step that ran over its plan
// leaves a debt that later turns pay back before building again.
class CSkinCollection : public CSkinCollectionBase, public virtual DataModel::ICollection
{
public:
    // The largest count of any collection.
    static constexpr int kMaxCount = 4096;
    // The share of a thread's time that the steps of its collections may
    // take, and the most work that one idle call plans for, in
    // milliseconds: the budget saved while nothing is asked, and one step
    // at a host that calls rarely. A step makes at least one item when the
    // budget is full, however much one item costs. The ticks come every
    // kStepPeriodMs at most (a host's idle calls are usually further apart).
    // The share counts the steps only: laying out and painting the items
    // they made comes on top in the same idle call (up to a third more at
    // 100 idle calls a second), so a fifth keeps the whole under a quarter.
    static constexpr double kStepShare = 0.2;
    static constexpr int kStepMs = 20;
    static constexpr int kFirstStepItems = 4;
    static constexpr int kStepPeriodMs = 10;

    // The clock that steps are budgeted and timed by, in seconds; null
    // restores the monotonic clock. For tests, which set it while no step
    // runs.
    using StepClock = double (*)();
    static void SetStepClock(StepClock clock);

    explicit CSkinCollection(const char* id);
    ~CSkinCollection() override;

    // Stores the count, bounded to 0..kMaxCount, and synchronises the items
    // at once; an unchanged count does nothing. A count requested before
    // and not reached yet is dropped. The one place that bounds the count.
    void SetCount(int count) override;
    // Asks for a count (bounded as SetCount does); see the class comment.
    // Without timers to defer to, SetCount.
    void RequestCount(int count);
    // The last count asked that the items have not reached yet, else the
    // count: what a saved state records.
    int GetRequestedCount() const { return m_nRequested; }

    // The element's range (0..INT_MAX until set); a maximum below the
    // minimum is taken as the minimum.
    void SetCountRange(int minCount, int maxCount);
    int GetMinCount() const { return m_nMinCount; }
    int GetMaxCount() const { return m_nMaxCount; }
    // SetCount of the count brought into the element's range.
    void RestoreCount(int count);

private:
    // One tick's step towards the requested count; the timer stops once it
    // is reached.
    void RunStep();
    void StopSteps();

    int m_nMinCount = 0;
    int m_nMaxCount = 2147483647;
    int m_nRequested = 0;
    // What one item cost to build or to destroy in the last step, in
    // seconds (0: not measured yet).
    double m_fGrowCost = 0.0;
    double m_fShrinkCost = 0.0;
    Core::TCommand<CSkinCollection> m_stepCommand;
    // The timers that run the steps, while they run.
    System::ITimerProvider* m_pStepTimers = nullptr;
};

// A FOREACH: a collection that follows others. Its count is the smallest
// count among the followed collections, or 0 when that is below 1 or
// nothing is followed. Each item receives, besides its own name, one
// attribute per followed collection, named after that collection's id, "_"
// and the item name, whose value is that collection's id and the index in
// brackets: the FOREACH "leds" with the item name "item_id" following
// "bands" gives its item 2 "item_id" = "leds[2]" and "bands_item_id" =
// "bands[2]".
//
// Before a followed collection shrinks, the FOREACH disconnects the items
// that are about to lose their counterparts; it destroys them once the
// followed collection is done. The followed collections are not owned: they
// must outlive the FOREACH or be let go by Disconnect first.
class CForEachSkinCollection : public CSkinCollectionBase
{
public:
    explicit CForEachSkinCollection(const char* id);
    // Disconnect, then the base's teardown.
    ~CForEachSkinCollection() override;

    // Disconnects every built item, then stops following every collection;
    // the count and the items stay.
    void Disconnect() override;
    void AddItemAttributes(Containers::INamedAttributes& attributes, int index) override;

    // Follows one more collection, known under `id`, and takes its count
    // into account at once.
    void Connect(const char* id, DataModel::IConstCollection& collection);

    // Run by the commands registered at the followed collections' events.
    void OnFollowedCountChanging(int newCount);
    void OnFollowedCountChanged();

private:
    struct CFollowed
    {
        Core::CCharString id;
        DataModel::IConstCollection* collection;
    };

    int ComputeCount() const;
    void UpdateCount();

    std::vector<CFollowed> m_followed;
    Core::TArgCommand<CForEachSkinCollection, int> m_changingCommand;
    Core::TCommand<CForEachSkinCollection> m_changedCommand;
};

} // namespace SkinEngine
} // namespace Zarvo
