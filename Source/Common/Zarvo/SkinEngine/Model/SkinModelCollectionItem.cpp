#include "Zarvo/SkinEngine/Model/SkinModelCollectionItem.h"

#include "Zarvo/Core/Ownership.h"
#include "Zarvo/CoreUtilities/MemMessageLog.h"
#include "Zarvo/SkinEngine/Model/SkinModel.h"
#include "Zarvo/SkinEngine/Model/SkinModelFactory.h"
#include "Zarvo/SkinEngine/Parser/SkinParser.h"
#include "Zarvo/SkinEngine/Parser/TemplateParser.h"

#include <string>

namespace Zarvo
{
namespace SkinEngine
{

void ForEachModelObject(ISkinModel& target, ISkinModel& source)
{
    ISkinDynamicObjectsDictionary& from = source.GetAllObjects();
    ISkinDynamicObjectsDictionary& into = target.GetAllObjects();
    if (&from == &into)
        return;
    // The identifiers are copied first: the removals may run listeners.
    std::vector<std::string> ids;
    {
        std::unique_ptr<Containers::TIConstValueIterator<const char*>> it(from.CreateIdsIterator());
        if (it != nullptr)
        {
            for (it->First(); !it->IsEnd(); it->Next())
                ids.emplace_back(it->Get() != nullptr ? it->Get() : "");
        }
    }
    for (const std::string& id : ids)
    {
        Runtime::IDynamicObject* held = into.Find(id.c_str());
        if (held != nullptr && held == from.Find(id.c_str()))
            target.RemoveObject(id.c_str());
    }
}

// ---------------------------------------------------------------------------
// CSkinModelCollectionItem

CSkinModelCollectionItem::CSkinModelCollectionItem(ISkinModel& parentModel)
    : m_parentModel(parentModel),
      m_pModel(new CSkinModel(parentModel.GetTimerProvider(), parentModel.GetThreadInvoker(), nullptr))
{
}

CSkinModelCollectionItem::~CSkinModelCollectionItem()
{
    Disconnect();
    // Objects of the parent model may still be bound to the item's objects
    // (a link of the file whose source was an item's parameter): the item's
    // model, withdrawn and disconnected, is handed to the parent, which
    // destroys it once it has disconnected its own objects.
    m_parentModel.KeepOwnedObject(new CoreUtilities::TDestroyAdapter<CSkinModel>(m_pModel.release()));
}

void CSkinModelCollectionItem::Disconnect()
{
    ForEachModelObject(m_parentModel, *m_pModel);
    m_pModel->DisconnectObjects();
}

// ---------------------------------------------------------------------------
// CSkinModelCollectionItemFactory

CSkinModelCollectionItemFactory::CSkinModelCollectionItemFactory(ISkinModel& parentModel,
                                                                 IParsedTemplate* body,
                                                                 const CSkinParser::CPublicState& parserState)
    : m_parentModel(parentModel), m_pBody(body), m_budget(parserState.GetBudget())
{
    parserState.Serialize(m_parserState);
}

CSkinModelCollectionItemFactory::~CSkinModelCollectionItemFactory() = default;

int CSkinModelCollectionItemFactory::GetCount() const
{
    return static_cast<int>(m_items.size());
}

void CSkinModelCollectionItemFactory::BeginResize(int delta)
{
    m_budget.BeginResize();
    if (delta > 0)
        m_items.resize(m_items.size() + static_cast<size_t>(delta));
}

void CSkinModelCollectionItemFactory::EndResize(int delta)
{
    if (delta < 0)
    {
        const size_t drop = static_cast<size_t>(-static_cast<long long>(delta));
        m_items.resize(drop < m_items.size() ? m_items.size() - drop : 0);
    }
    m_budget.EndResize();
}

void CSkinModelCollectionItemFactory::CreateItem(int index,
                                                 const Containers::IConstNamedAttributes& attributes)
{
    if (index < 0 || static_cast<size_t>(index) >= m_items.size())
        return;
    const CSkinItemBudget::CItemScope budget(m_budget);
    // Past the item budget the slot stays empty, at no cost.
    if (m_budget.GetBudget()->AreItemsSpent())
        return;
    auto item = std::make_unique<CSkinModelCollectionItem>(m_parentModel);
    {
        CoreUtilities::CMemMessageLog log;
        CSkinParser parser(&log);
        parser.GetPublicState().DeSerialize(m_parserState);
        parser.ShareBudget(m_budget.GetBudget());
        // The limit's error goes to the parse that spends the budget.
        if (!parser.SpendItemBudget())
            return;
        CSkinModelFactory builder(&log, &parser, &item->GetModel(), &m_parentModel);
        const Containers::CNamedAttributes none;
        builder.OnModelStart(none);
        // A recorded body has no placeholder: the replay is complete on
        // return.
        if (m_pBody != nullptr)
            parser.ReplayRecordedContent(*m_pBody, attributes);
        builder.OnModelEnd();
    }
    m_items[static_cast<size_t>(index)] = std::move(item);
}

void CSkinModelCollectionItemFactory::DestroyItem(int index)
{
    if (index >= 0 && static_cast<size_t>(index) < m_items.size())
        m_items[static_cast<size_t>(index)].reset();
}

ISkinCollectionItem* CSkinModelCollectionItemFactory::GetItem(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_items.size())
        return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

} // namespace SkinEngine
} // namespace Zarvo
