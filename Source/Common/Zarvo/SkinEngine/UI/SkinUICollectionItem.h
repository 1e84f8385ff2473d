#pragma once

#include "Zarvo/Serialization/MemDataObject.h"
#include "Zarvo/Serialization/Serializable.h"
#include "Zarvo/SkinEngine/Parser/SkinCollection.h"
#include "Zarvo/SkinEngine/Parser/SkinParser.h"
#include "Zarvo/SkinEngine/Parser/XercesSupport.h"
#include "Zarvo/SkinEngine/UI/GUISkinData.h"
#include "Zarvo/SkinEngine/UI/SkinUIElementsHandler.h"

#include <memory>
#include <vector>

namespace Zarvo
{
namespace SkinEngine
{

class IParsedTemplate;

// One item of a COLLECTION or FOREACH of a skin: a skin data of its own
// (model, widgets, cells), whose objects are also published in the skin's
// model and whose gestures count as gestures of the skin.
class CSkinUICollectionItem : public ISkinCollectionItem
{
public:
    // The item's skin data uses the owner model's timer provider and thread
    // invoker and has no message log; it is registered with the owner.
    explicit CSkinUICollectionItem(ISkinUI& owner);
    // Disconnect, then the skin data with its model and widgets.
    ~CSkinUICollectionItem() override;

    CSkinUICollectionItem(const CSkinUICollectionItem&) = delete;
    CSkinUICollectionItem& operator=(const CSkinUICollectionItem&) = delete;

    // Unregisters the item's skin data from the owner, withdraws the item's
    // objects from the owner's model and disconnects everything bound in
    // the item. A second call changes nothing more.
    void Disconnect() override;

    CGUISkinData& GetSkinData() { return *m_pSkinData; }

private:
    ISkinUI& m_owner;
    std::unique_ptr<CGUISkinData> m_pSkinData;
    bool m_bRegistered = false;
};

// Builds each item of a skin collection by replaying the collection's
// recorded body through a fresh parser and user-interface builder, in the
// context captured at the collection element (item 0) or where the previous
// item ended (item i + 1). While the outer skin is still being built, the
// items queue their widgets' opening in the outer builder's open list (the
// build context); afterwards each item opens its own widgets at its end.
// The items' parsers read files and replay elements within the budget of
// the skin's parse while it runs, else within one budget per resize (see
// CSkinItemBudget); past its item budget an item's slot stays empty.
class CSkinUICollectionItemFactory : public ISkinCollectionItemFactory
{
public:
    // Takes the body over and copies the parser state (root folder and
    // current file of the parser that read the collection) and takes its
    // budget.
    CSkinUICollectionItemFactory(ISkinUI& owner, IParsedTemplate* body, GUI::CResourcesManager* resources,
                                 const CSkinUIElementsHandler::CHandlerState& state,
                                 const CSkinParser::CPublicState& parserState);
    ~CSkinUICollectionItemFactory() override;

    CSkinUICollectionItemFactory(const CSkinUICollectionItemFactory&) = delete;
    CSkinUICollectionItemFactory& operator=(const CSkinUICollectionItemFactory&) = delete;

    // The open list of the skin being built, or null once it is built.
    void SetBuildContext(ISkinWidgetOpenList* openList) { m_pOpenList = openList; }

    int GetCount() const override;
    // The collection's cell only notes layout requests while items change;
    // EndResize gives it back its attached flag (and so its relayout).
    void BeginResize(int delta) override;
    void CreateItem(int index, const Containers::IConstNamedAttributes& attributes) override;
    void DestroyItem(int index) override;
    ISkinCollectionItem* GetItem(int index) override;
    void EndResize(int delta) override;
    // The owner model's timers once the skin is built: a count asked later
    // through the count parameter is built a part per tick.
    System::ITimerProvider* GetStepTimers() override;

private:
    Layout::IGroupLayoutCell* GetCollectionCell() const;
    // The item `index` is not built: the next one starts in its context.
    void KeepStateForNextItem(int index);

    // Held while the factory lives: each item's parser would otherwise
    // initialise and terminate the XML library once per item.
    CXMLLibraryHolder m_xmlLibrary;
    ISkinUI& m_owner;
    std::unique_ptr<IParsedTemplate> m_pBody;
    GUI::CResourcesManager* m_pResources;
    Serialization::CMemDataObject m_parserState;
    CSkinItemBudget m_budget;
    bool m_bSavedAttached = false;
    ISkinWidgetOpenList* m_pOpenList = nullptr;
    std::vector<CSkinUIElementsHandler::CHandlerState> m_states;
    std::vector<std::unique_ptr<CSkinUICollectionItem>> m_items;
};

} // namespace SkinEngine
} // namespace Zarvo
