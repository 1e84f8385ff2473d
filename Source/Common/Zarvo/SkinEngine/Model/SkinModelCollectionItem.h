#pragma once

#include "Zarvo/Containers/NamedAttributes.h"
#include "Zarvo/Serialization/MemDataObject.h"
#include "Zarvo/Serialization/Serializable.h"
#include "Zarvo/SkinEngine/Parser/SkinCollection.h"
#include "Zarvo/SkinEngine/Parser/SkinParser.h"
#include "Zarvo/SkinEngine/Parser/XercesSupport.h"

#include <memory>
#include <vector>

namespace Zarvo
{
namespace SkinEngine
{

class CSkinModel;
class ISkinModel;
class IParsedTemplate;

// Removes from `target` every identifier of `source`'s dictionary of all
// objects under which `target` holds the very same registered object as
// `source`. An identifier that `target` holds for another object (one that
// only shares the name) stays, and so does one that `target` lacks.
void ForEachModelObject(ISkinModel& target, ISkinModel& source);

// One item of a COLLECTION or FOREACH of a model file: a model of its own,
// whose objects are also entered in the parent model (the collection's
// model) under their identifiers. The item's model uses the parent's timer
// provider and thread invoker and has no message log.
class CSkinModelCollectionItem : public ISkinCollectionItem
{
public:
    explicit CSkinModelCollectionItem(ISkinModel& parentModel);
    // Disconnect; the item's model then passes to the parent model, which
    // destroys it when it is cleared, after its own objects let go of the
    // item's objects.
    ~CSkinModelCollectionItem() override;

    CSkinModelCollectionItem(const CSkinModelCollectionItem&) = delete;
    CSkinModelCollectionItem& operator=(const CSkinModelCollectionItem&) = delete;

    // Withdraws the item's objects from the parent model, then disconnects
    // the item's model. A second call changes nothing more.
    void Disconnect() override;

    CSkinModel& GetModel() { return *m_pModel; }

private:
    ISkinModel& m_parentModel;
    std::unique_ptr<CSkinModel> m_pModel;
};

// Builds each item of a model collection by replaying the collection's
// recorded body through a fresh parser and model builder into the item's
// model, with the parent model as the builder's parent: identifiers are
// looked up in the parent, the parent's filter decides what is wanted, and
// the item's objects are published in the parent. What is logged while an
// item is built is dropped with the item's log; the item is kept anyway.
// The items' parsers read files and replay elements within the budget of
// the file's parse while it runs (a limit reached there is logged by that
// parse), else within one budget per resize (see CSkinItemBudget); past its
// item budget an item's slot stays empty.
class CSkinModelCollectionItemFactory : public ISkinCollectionItemFactory
{
public:
    // Takes the body over; the parser state (root folder and current file of
    // the parser that read the collection) is copied, so that each item's
    // parser resolves file paths as that parser did, and its budget taken.
    CSkinModelCollectionItemFactory(ISkinModel& parentModel, IParsedTemplate* body,
                                    const CSkinParser::CPublicState& parserState);
    ~CSkinModelCollectionItemFactory() override;

    CSkinModelCollectionItemFactory(const CSkinModelCollectionItemFactory&) = delete;
    CSkinModelCollectionItemFactory& operator=(const CSkinModelCollectionItemFactory&) = delete;

    int GetCount() const override;
    void BeginResize(int delta) override;
    void CreateItem(int index, const Containers::IConstNamedAttributes& attributes) override;
    void DestroyItem(int index) override;
    ISkinCollectionItem* GetItem(int index) override;
    void EndResize(int delta) override;

private:
    // Each item is built by a parser of its own: the XML library stays
    // initialised while the factory lives, so that a resize by thousands of
    // items does not initialise and terminate it once per item.
    CXMLLibraryHolder m_xmlLibrary;
    std::vector<std::unique_ptr<CSkinModelCollectionItem>> m_items;
    ISkinModel& m_parentModel;
    std::unique_ptr<IParsedTemplate> m_pBody;
    Serialization::CMemDataObject m_parserState;
    CSkinItemBudget m_budget;
};

} // namespace SkinEngine
} // namespace Zarvo
