#pragma once

// A skin collection item factory that records every call, with items that
// record their disconnection, and a listener that records a collection's
// two events, all into one shared journal so that tests can check the order
// across several collections.

#include "Zarvo/SkinEngine/Parser/SkinCollection.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace ZarvoTest
{

using Journal = std::vector<std::string>;

class CRecordingItem : public Zarvo::SkinEngine::ISkinCollectionItem
{
public:
    CRecordingItem(std::string name, Journal& journal) : m_name(std::move(name)), m_journal(journal) {}
    void Disconnect() override
    {
        ++disconnects;
        m_journal.push_back(m_name + " disconnect");
    }

    int disconnects = 0;

private:
    std::string m_name;
    Journal& m_journal;
};

// Writes "<prefix> begin <delta>", "<prefix> create <index> <name=value ...>"
// (attributes sorted), "<prefix> destroy <index>", "<prefix> end <delta>",
// and its items write "<prefix> <index> disconnect".
class CRecordingItemFactory : public Zarvo::SkinEngine::ISkinCollectionItemFactory
{
public:
    CRecordingItemFactory(std::string prefix, Journal& journal, bool* deleted = nullptr)
        : m_prefix(std::move(prefix)), m_journal(journal), m_pDeleted(deleted)
    {
    }
    ~CRecordingItemFactory() override
    {
        if (m_pDeleted != nullptr)
            *m_pDeleted = true;
        m_journal.push_back(m_prefix + " deleted");
    }

    int GetCount() const override { return static_cast<int>(m_slots.size()); }

    void BeginResize(int delta) override
    {
        m_journal.push_back(m_prefix + " begin " + std::to_string(delta));
        if (delta > 0)
            m_slots.resize(m_slots.size() + delta);
    }

    void CreateItem(int index, const Zarvo::Containers::IConstNamedAttributes& attributes) override
    {
        std::vector<std::string> pairs;
        std::unique_ptr<Zarvo::Containers::TIConstValueIterator<const char*>> names(
            attributes.CreateNamesIterator());
        std::unique_ptr<Zarvo::Containers::TIConstValueIterator<const char*>> values(
            attributes.CreateValuesIterator());
        for (names->First(), values->First(); !names->IsEnd(); names->Next(), values->Next())
            pairs.push_back(std::string(names->Get()) + "=" + values->Get());
        std::sort(pairs.begin(), pairs.end());
        std::string line = m_prefix + " create " + std::to_string(index);
        for (const std::string& pair : pairs)
            line += " " + pair;
        m_journal.push_back(line);
        if (index < 0 || index >= GetCount() || m_slots[index] != nullptr)
        {
            m_journal.push_back(m_prefix + " BAD SLOT " + std::to_string(index));
            return;
        }
        m_slots[index] = std::make_unique<CRecordingItem>(m_prefix + " " + std::to_string(index), m_journal);
    }

    void DestroyItem(int index) override
    {
        m_journal.push_back(m_prefix + " destroy " + std::to_string(index));
        if (index < 0 || index >= GetCount() || m_slots[index] == nullptr)
        {
            m_journal.push_back(m_prefix + " BAD SLOT " + std::to_string(index));
            return;
        }
        m_slots[index].reset();
    }

    Zarvo::SkinEngine::ISkinCollectionItem* GetItem(int index) override
    {
        if (index < 0 || index >= GetCount())
        {
            m_journal.push_back(m_prefix + " BAD INDEX " + std::to_string(index));
            return nullptr;
        }
        return m_slots[index].get();
    }

    void EndResize(int delta) override
    {
        m_journal.push_back(m_prefix + " end " + std::to_string(delta));
        if (delta < 0)
            m_slots.resize(m_slots.size() - std::min<size_t>(m_slots.size(), -delta));
    }

    CRecordingItem* Item(int index) { return m_slots.at(index).get(); }

    // The number of slots that hold an item.
    int BuiltItems() const
    {
        return static_cast<int>(std::count_if(m_slots.begin(), m_slots.end(),
                                              [](const std::unique_ptr<CRecordingItem>& item)
                                              { return item != nullptr; }));
    }

private:
    std::string m_prefix;
    Journal& m_journal;
    bool* m_pDeleted;
    std::vector<std::unique_ptr<CRecordingItem>> m_slots;
};

// Writes "<prefix> changing <count>" and "<prefix> changed" while attached.
class CCountEventsRecorder
{
public:
    CCountEventsRecorder(std::string prefix, Journal& journal)
        : m_prefix(std::move(prefix)), m_journal(journal),
          m_changing(&CCountEventsRecorder::OnChanging, this),
          m_changed(&CCountEventsRecorder::OnChanged, this)
    {
    }

    void Attach(Zarvo::DataModel::IConstCollection& collection)
    {
        collection.GetCountChangingEvent().AddListener(&m_changing);
        collection.GetCountChangedEvent().AddListener(&m_changed);
    }

    void Detach(Zarvo::DataModel::IConstCollection& collection)
    {
        collection.GetCountChangingEvent().RemoveListener(&m_changing);
        collection.GetCountChangedEvent().RemoveListener(&m_changed);
    }

private:
    void OnChanging(int count) { m_journal.push_back(m_prefix + " changing " + std::to_string(count)); }
    void OnChanged() { m_journal.push_back(m_prefix + " changed"); }

    std::string m_prefix;
    Journal& m_journal;
    Zarvo::Core::TArgCommand<CCountEventsRecorder, int> m_changing;
    Zarvo::Core::TCommand<CCountEventsRecorder> m_changed;
};

} // namespace ZarvoTest
