#pragma once

// Test doubles of the skin model tests: an event provider that keeps count
// of its registrations, a read-only parameter whose events are such
// providers, and a counter of an event's raises.

#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/DataModel/CaptureValue.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"

#include <algorithm>
#include <vector>

namespace SkinModelTest
{

class CCountingProvider : public Zarvo::Core::CEventProvider
{
public:
    using Zarvo::Core::CEventProvider::AddListener;
    using Zarvo::Core::CEventProvider::RemoveListener;

    void AddListener(Zarvo::Core::ICommand* listener) override
    {
        Zarvo::Core::CEventProvider::AddListener(listener);
        m_registered.push_back(listener);
    }

    void RemoveListener(Zarvo::Core::ICommand* listener) override
    {
        Zarvo::Core::CEventProvider::RemoveListener(listener);
        m_registered.erase(std::remove(m_registered.begin(), m_registered.end(), listener),
                           m_registered.end());
    }

    int GetListenerCount() const { return static_cast<int>(m_registered.size()); }

private:
    std::vector<const void*> m_registered;
};

// A read-only parameter that announces every Set, and whose gesture is
// driven from outside with Start and Stop (its events only; IsCapturing
// follows them).
class CFakeParam
    : public virtual Zarvo::DataModel::TIConstCaptureObject<float, Zarvo::DataModel::Objects::IConstParamInfo>
{
public:
    explicit CFakeParam(float value = 0.0f) : m_fValue(value) {}

    Zarvo::Core::IEventProvider& GetValueChangedEvent() override { return valueChanged; }
    float GetValue() const override { return m_fValue; }
    const Zarvo::DataModel::IConstObjectInfo& GetObjectInfo() const override { return m_info; }
    const Zarvo::DataModel::Objects::IConstParamInfo& GetInfo() const override { return m_info; }
    Zarvo::Core::IEventProvider& GetCaptureStartedEvent() override { return captureStarted; }
    Zarvo::Core::IEventProvider& GetCaptureEndedEvent() override { return captureEnded; }
    bool IsCapturing() const override { return m_bCapturing; }

    void Set(float value)
    {
        m_fValue = value;
        valueChanged.Notify();
    }
    void Start()
    {
        m_bCapturing = true;
        captureStarted.Notify();
    }
    void Stop()
    {
        m_bCapturing = false;
        captureEnded.Notify();
    }

    int GetListenerCount() const
    {
        return valueChanged.GetListenerCount() + captureStarted.GetListenerCount() +
               captureEnded.GetListenerCount();
    }

    CCountingProvider valueChanged;
    CCountingProvider captureStarted;
    CCountingProvider captureEnded;

private:
    Zarvo::DataModel::Objects::CParamInfo m_info;
    float m_fValue;
    bool m_bCapturing = false;
};

// Counts the raises of the events it is attached to, until destroyed.
class CRaiseCounter : public Zarvo::Core::ICommand
{
public:
    CRaiseCounter() = default;
    explicit CRaiseCounter(Zarvo::Core::IEventProvider& event) : m_pEvent(&event) { event.AddListener(this); }
    ~CRaiseCounter() override { Detach(); }
    // Stops listening; needed before the event goes.
    void Detach()
    {
        if (m_pEvent != nullptr)
            m_pEvent->RemoveListener(static_cast<Zarvo::Core::ICommand*>(this));
        m_pEvent = nullptr;
    }
    CRaiseCounter(const CRaiseCounter&) = delete;
    CRaiseCounter& operator=(const CRaiseCounter&) = delete;

    void Execute() override { ++count; }

    int count = 0;

private:
    Zarvo::Core::IEventProvider* m_pEvent = nullptr;
};

} // namespace SkinModelTest

#include "Zarvo/SkinEngine/Parser/SkinCollection.h"

#include <memory>

namespace SkinModelTest
{

// An item factory whose items do nothing, so that a collection announces
// its count changes.
class CPlainItemFactory : public Zarvo::SkinEngine::ISkinCollectionItemFactory
{
public:
    class CItem : public Zarvo::SkinEngine::ISkinCollectionItem
    {
    public:
        void Disconnect() override {}
    };

    int GetCount() const override { return static_cast<int>(m_items.size()); }
    void BeginResize(int delta) override
    {
        if (delta > 0)
            m_items.resize(m_items.size() + delta);
    }
    void CreateItem(int index, const Zarvo::Containers::IConstNamedAttributes&) override
    {
        m_items.at(index) = std::make_unique<CItem>();
    }
    void DestroyItem(int index) override { m_items.at(index).reset(); }
    Zarvo::SkinEngine::ISkinCollectionItem* GetItem(int index) override { return m_items.at(index).get(); }
    void EndResize(int delta) override
    {
        if (delta < 0)
            m_items.resize(m_items.size() + delta);
    }

private:
    std::vector<std::unique_ptr<CItem>> m_items;
};

} // namespace SkinModelTest
