#include "Zarvo/SkinEngine/UI/SkinUICollectionItem.h"

#include "Zarvo/CoreUtilities/MemMessageLog.h"
#include "Zarvo/SkinEngine/Model/SkinModelCollectionItem.h"
#include "Zarvo/SkinEngine/Parser/SkinParser.h"
#include "Zarvo/SkinEngine/Parser/TemplateParser.h"

namespace Zarvo
{
namespace SkinEngine
{

// ---------------------------------------------------------------------------
// CSkinUICollectionItem

CSkinUICollectionItem::CSkinUICollectionItem(ISkinUI& owner)
    : m_owner(owner), m_pSkinData(new CGUISkinData(owner.GetSkinModel().GetTimerProvider(),
                                                   owner.GetSkinModel().GetThreadInvoker(), nullptr))
{
    m_owner.AddChildSkinUI(m_pSkinData.get());
    m_bRegistered = true;
}

CSkinUICollectionItem::~CSkinUICollectionItem()
{
    Disconnect();
}

void CSkinUICollectionItem::Disconnect()
{
    if (m_bRegistered)
    {
        m_owner.RemoveChildSkinUI(m_pSkinData.get());
        m_bRegistered = false;
    }
    // Only the objects that the owner's model holds as the item's very own
    // leave it: one that merely shares an identifier stays.
    ForEachModelObject(m_owner.GetSkinModel(), m_pSkinData->GetSkinModel());
    m_pSkinData->DisconnectAll();
}

// ---------------------------------------------------------------------------
// CSkinUICollectionItemFactory

CSkinUICollectionItemFactory::CSkinUICollectionItemFactory(ISkinUI& owner, IParsedTemplate* body,
                                                           GUI::CResourcesManager* resources,
                                                           const CSkinUIElementsHandler::CHandlerState& state,
                                                           const CSkinParser::CPublicState& parserState)
    : m_owner(owner), m_pBody(body), m_pResources(resources), m_budget(parserState.GetBudget())
{
    parserState.Serialize(m_parserState);
    m_states.push_back(state);
}

CSkinUICollectionItemFactory::~CSkinUICollectionItemFactory() = default;

int CSkinUICollectionItemFactory::GetCount() const
{
    return static_cast<int>(m_items.size());
}

Layout::IGroupLayoutCell* CSkinUICollectionItemFactory::GetCollectionCell() const
{
    return m_states.empty() ? nullptr : m_states.front().cell;
}

void CSkinUICollectionItemFactory::BeginResize(int delta)
{
    m_budget.BeginResize();
    if (Layout::IGroupLayoutCell* cell = GetCollectionCell())
    {
        // Detaching passes down the whole tree of the cell: a cell that is
        // not attached (the skin still being built, or a resize of an
        // enclosing collection running) is left as it is, so that nested
        // collections do not walk the tree once per resize.
        m_bSavedAttached = cell->IsAttached();
        if (m_bSavedAttached)
            cell->SetAttached(false);
    }
    if (delta > 0)
    {
        m_states.resize(m_states.size() + static_cast<size_t>(delta));
        m_items.resize(m_items.size() + static_cast<size_t>(delta));
    }
}

void CSkinUICollectionItemFactory::EndResize(int delta)
{
    // Attaching lays the tree out once, for every item of the resize.
    if (Layout::IGroupLayoutCell* cell = GetCollectionCell(); cell != nullptr && m_bSavedAttached)
        cell->SetAttached(true);
    if (delta < 0)
    {
        const size_t drop = static_cast<size_t>(-static_cast<long long>(delta));
        // Entry 0, the state at the collection element, always stays.
        m_states.resize(drop < m_states.size() ? std::max<size_t>(m_states.size() - drop, 1) : 1);
        m_items.resize(drop < m_items.size() ? m_items.size() - drop : 0);
    }
    m_budget.EndResize();
}

void CSkinUICollectionItemFactory::CreateItem(int index, const Containers::IConstNamedAttributes& attributes)
{
    if (index < 0 || static_cast<size_t>(index) >= m_items.size())
        return;
    const CSkinItemBudget::CItemScope budget(m_budget);
    if (m_budget.GetBudget()->AreItemsSpent())
    {
        // Past the item budget the slot stays empty, at no cost; the next
        // item, when a later resize builds it, starts where this one would.
        KeepStateForNextItem(index);
        return;
    }
    auto item = std::make_unique<CSkinUICollectionItem>(m_owner);
    {
        CoreUtilities::CMemMessageLog log;
        CSkinParser parser(&log);
        parser.GetPublicState().DeSerialize(m_parserState);
        parser.ShareBudget(m_budget.GetBudget());
        if (!parser.SpendItemBudget())
        {
            // The limit's error went to the parse that spends the budget,
            // else to this item's log.
            if (log.GetCodeCount(0) > 0)
                ShowSkinParsingReport(log, nullptr, true, true);
            KeepStateForNextItem(index);
            return;
        }
        CSkinUIElementsHandler handler(&log, &parser, &item->GetSkinData(), m_pResources, &m_owner);
        handler.SetOpenList(m_pOpenList);
        if (static_cast<size_t>(index) < m_states.size())
            handler.RestoreState(m_states[static_cast<size_t>(index)]);
        handler.SetCollectionState(false);
        const Containers::CNamedAttributes none;
        handler.StartItemModel(none);
        // A recorded body has no placeholder: the replay is complete on
        // return.
        if (m_pBody != nullptr)
            parser.ReplayRecordedContent(*m_pBody, attributes);
        handler.EndSkin();
        if (static_cast<size_t>(index) + 1 < m_states.size())
            m_states[static_cast<size_t>(index) + 1].Assign(handler);
        if (log.GetCodeCount(0) > 0 && parser.TakeItemReport())
            ShowSkinParsingReport(log, nullptr, true, true);
    }
    m_items[static_cast<size_t>(index)] = std::move(item);
}

void CSkinUICollectionItemFactory::DestroyItem(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_items.size() || m_items[static_cast<size_t>(index)] == nullptr)
        return;
    // While the skin is still being built, the item's widgets wait in the
    // skin's open list: they leave it before they go.
    if (m_pOpenList != nullptr)
        m_items[static_cast<size_t>(index)]->GetSkinData().CancelPendingOpens(*m_pOpenList);
    m_items[static_cast<size_t>(index)].reset();
}

void CSkinUICollectionItemFactory::KeepStateForNextItem(int index)
{
    const size_t next = static_cast<size_t>(index) + 1;
    if (next < m_states.size())
        m_states[next] = m_states[next - 1];
}

System::ITimerProvider* CSkinUICollectionItemFactory::GetStepTimers()
{
    // While the skin is being built, what it asks is built at once, within
    // that build.
    return m_pOpenList == nullptr ? m_owner.GetSkinModel().GetTimerProvider() : nullptr;
}

ISkinCollectionItem* CSkinUICollectionItemFactory::GetItem(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_items.size())
        return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

} // namespace SkinEngine
} // namespace Zarvo
