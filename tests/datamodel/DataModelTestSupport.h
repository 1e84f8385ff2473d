#pragma once

// Helpers shared by the data-model suites: type codes and special values, an
// event recorder, a display text
// and functions that count their deletions, and the text of a value.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/DataModel/Objects/ParamValueToText.h"
#include "Zarvo/Math/Function.h"

namespace ZarvoTest
{

// The type codes of a parameter description.
constexpr int kBoolean = 0;
constexpr int kInteger = 1;
constexpr int kReal = 2;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Counts the raises of an event it is never removed from.
class CRaiseCounter : public Zarvo::Core::ICommand
{
public:
    void Execute() override { ++count; }
    int count = 0;
};

// Records, in one shared journal, the name of each event it is listening to
// when that event is raised, and runs an optional action.
class CEventJournal
{
public:
    class CListener : public Zarvo::Core::ICommand
    {
    public:
        CListener(CEventJournal& journal, std::string name, std::function<void()> action)
            : m_journal(journal), m_name(std::move(name)), m_action(std::move(action))
        {
        }

        void Execute() override
        {
            m_journal.m_entries.push_back(m_name);
            if (m_action)
                m_action();
        }

    private:
        CEventJournal& m_journal;
        std::string m_name;
        std::function<void()> m_action;
    };

    ~CEventJournal()
    {
        for (auto& subscription : m_subscriptions)
            subscription.first->RemoveListener(
                static_cast<Zarvo::Core::ICommand*>(subscription.second.get()));
    }

    // Listens to `event` under `name` until the journal goes; the journal
    // must go before the event does.
    void Listen(Zarvo::Core::IEventProvider& event, const std::string& name,
                std::function<void()> action = {})
    {
        auto listener = std::make_unique<CListener>(*this, name, std::move(action));
        event.AddListener(listener.get());
        m_subscriptions.emplace_back(&event, std::move(listener));
    }

    const std::vector<std::string>& Entries() const { return m_entries; }
    int Count(const std::string& name) const
    {
        int count = 0;
        for (const std::string& entry : m_entries)
            count += entry == name ? 1 : 0;
        return count;
    }
    void Clear() { m_entries.clear(); }

private:
    std::vector<std::string> m_entries;
    std::vector<std::pair<Zarvo::Core::IEventProvider*, std::unique_ptr<CListener>>> m_subscriptions;
};

// The text that a value-to-text object gives, as a std::string; a null
// result reads as "".
inline std::string TextOf(const Zarvo::DataModel::Objects::IParamValueToText& valueToText, float value)
{
    char* text = nullptr;
    valueToText.ToText(text, value);
    std::string result = text != nullptr ? text : "";
    delete[] text;
    return result;
}

// A display text "<tag>" that counts the deletions of its objects.
class CCountingValueToText : public Zarvo::DataModel::Objects::IParamValueToText
{
public:
    CCountingValueToText(std::string tag, int* deletions) : m_tag(std::move(tag)), m_deletions(deletions) {}
    ~CCountingValueToText() override
    {
        if (m_deletions != nullptr)
            ++*m_deletions;
    }

    void ToText(char*& out, float) const override
    {
        out = new char[m_tag.size() + 1];
        std::copy(m_tag.c_str(), m_tag.c_str() + m_tag.size() + 1, out);
    }

    // Clones count nowhere.
    IParamValueToText* Clone() const override { return new CCountingValueToText(m_tag, nullptr); }

    void SetTag(const std::string& tag) { m_tag = tag; }

private:
    std::string m_tag;
    int* m_deletions;
};

// f(x) = slope * x, counting the deletions of the original (clones count
// nowhere).
class CCountingFunction : public Zarvo::Math::IFunction
{
public:
    CCountingFunction(float slope, int* deletions) : m_slope(slope), m_deletions(deletions) {}
    ~CCountingFunction() override
    {
        if (m_deletions != nullptr)
            ++*m_deletions;
    }

    bool Serialize(Zarvo::Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Zarvo::Serialization::IReadDataStream&) override { return true; }
    const char* GetTypeId() const override { return ""; }
    float GetValue(float x) const override { return m_slope * x; }
    IFunction* Clone() const override { return new CCountingFunction(m_slope, nullptr); }

private:
    float m_slope;
    int* m_deletions;
};

// f(x, y) = x * y, counting the deletions of the original.
class CCountingBinaryFunction : public Zarvo::Math::IBinaryFunction
{
public:
    explicit CCountingBinaryFunction(int* deletions) : m_deletions(deletions) {}
    ~CCountingBinaryFunction() override
    {
        if (m_deletions != nullptr)
            ++*m_deletions;
    }

    bool Serialize(Zarvo::Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Zarvo::Serialization::IReadDataStream&) override { return true; }
    const char* GetTypeId() const override { return ""; }
    float GetValue(float x, float y) const override { return x * y; }
    IBinaryFunction* Clone() const override { return new CCountingBinaryFunction(nullptr); }

private:
    int* m_deletions;
};

} // namespace ZarvoTest
