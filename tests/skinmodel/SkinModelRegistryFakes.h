#pragma once

// Test doubles of the skin model registry tests: a proxy over a stored
// object that counts its updates, a collection, a link and a parameter that
// note what is done to them, and a description of the interfaces that a
// registered identifier offers.

#include "SkinModelTestSupport.h"

#include "Zarvo/DataModel/CaptureObjectProxy.h"
#include "Zarvo/DataModel/Collection.h"
#include "Zarvo/DataModel/DisconnectAndPause.h"
#include "Zarvo/Runtime/ClassIds.h"
#include "Zarvo/SkinEngine/Model/SkinModel.h"

#include <string>
#include <vector>

namespace SkinModelTest
{

// A writable proxy that shows a stored object of its own (Stored) and counts
// the calls of UpdateValue.
template <class ConstObject, class Object, class Stored>
class TFakeProxy : public virtual Zarvo::DataModel::TICaptureObjectProxy<ConstObject, Object>
{
public:
    using Value = decltype(std::declval<const Stored&>().GetValue());
    using Info = std::remove_reference_t<decltype(std::declval<const Stored&>().GetInfo())>;

    Zarvo::Core::IEventProvider& GetValueChangedEvent() override { return stored.GetValueChangedEvent(); }
    Value GetValue() const override { return stored.GetValue(); }
    const Zarvo::DataModel::IConstObjectInfo& GetObjectInfo() const override
    {
        return stored.GetObjectInfo();
    }
    const Info& GetInfo() const override { return stored.GetInfo(); }
    Zarvo::Core::IEventProvider& GetCaptureStartedEvent() override { return stored.GetCaptureStartedEvent(); }
    Zarvo::Core::IEventProvider& GetCaptureEndedEvent() override { return stored.GetCaptureEndedEvent(); }
    bool IsCapturing() const override { return stored.IsCapturing(); }
    void SetValue(Value value) override { stored.SetValue(value); }
    void StartCapture() override { stored.StartCapture(); }
    void StopCapture() override { stored.StopCapture(); }
    void UpdateValue() override { ++updates; }

    Stored stored;
    int updates = 0;
};

using CFakeParamProxy =
    TFakeProxy<Zarvo::SkinEngine::ModelTypes::ConstParam, Zarvo::SkinEngine::ModelTypes::Param,
               Zarvo::DataModel::Objects::CCaptureParam>;
using CFakeSurfaceProxy =
    TFakeProxy<Zarvo::SkinEngine::ModelTypes::ConstSurface, Zarvo::SkinEngine::ModelTypes::Surface,
               Zarvo::DataModel::Objects::CCaptureSurface>;

// A collection with a plain count.
class CFakeCollection : public virtual Zarvo::DataModel::ICollection
{
public:
    explicit CFakeCollection(int count = 0) : m_nCount(count) {}

    int GetCount() const override { return m_nCount; }
    void SetCount(int count) override
    {
        ++setCountCalls;
        if (count == m_nCount)
            return;
        countChanging.Notify(count);
        m_nCount = count;
        countChanged.Notify();
    }
    void Disconnect() override { ++disconnects; }
    Zarvo::Core::TIArgEventProvider<int>& GetCountChangingEvent() override { return countChanging; }
    Zarvo::Core::IEventProvider& GetCountChangedEvent() override { return countChanged; }

    Zarvo::Core::TArgEventProvider<int> countChanging;
    Zarvo::Core::CEventProvider countChanged;
    int disconnects = 0;
    int setCountCalls = 0;

private:
    int m_nCount;
};

// A link that notes its paused state and its disconnections.
class CFakeLink : public virtual Zarvo::DataModel::IDisconnectAndPause
{
public:
    void Disconnect() override { ++disconnects; }
    void SetPaused(bool value) override
    {
        paused = value;
        pauseCalls.push_back(value);
    }

    bool paused = false;
    std::vector<bool> pauseCalls;
    int disconnects = 0;
};

// A read-only parameter that writes its name into a list when destroyed.
class CTrackedParam : public CFakeParam
{
public:
    CTrackedParam(const char* name, std::vector<std::string>& deleted) : m_name(name), m_pDeleted(&deleted) {}
    ~CTrackedParam() override { m_pDeleted->push_back(m_name); }

private:
    std::string m_name;
    std::vector<std::string>* m_pDeleted;
};

// The interfaces that the object registered under `id` offers, as short
// words in a fixed order ("-" when nothing is registered): V value-changed
// event, cP/P read-only/writable parameter, cC/C curve, cS/S surface, cT/T
// string, I parameter description, R refresh time, A action, cL/L
// collection.
inline std::string Offered(Zarvo::SkinEngine::ISkinDynamicObjectsDictionary& dictionary, const char* id)
{
    namespace R = Zarvo::Runtime;
    Zarvo::Runtime::IDynamicObject* object = dictionary.Find(id);
    if (object == nullptr)
        return "-";
    const std::pair<const char*, const char*> kinds[] = {
        {"V", R::IID_IValueChangedEventProvider},
        {"cP", R::IID_TIConstCaptureObject_Param},
        {"P", R::IID_TICaptureObject_Param},
        {"cC", R::IID_TIConstCaptureObject_Curve},
        {"C", R::IID_TICaptureObject_Curve},
        {"cS", R::IID_TIConstCaptureObject_Surface},
        {"S", R::IID_TICaptureObject_Surface},
        {"cT", R::IID_TIConstCaptureObject_String},
        {"T", R::IID_TICaptureObject_String},
        {"I", R::IID_IConstParamInfo},
        {"R", R::IID_IRefreshTime},
        {"A", R::IID_IConstAction},
        {"cL", R::IID_IConstCollection},
        {"L", R::IID_ICollection},
    };
    std::string words;
    for (const auto& kind : kinds)
    {
        if (object->GetInterface(kind.second) == nullptr)
            continue;
        if (!words.empty())
            words += ' ';
        words += kind.first;
    }
    return words;
}

// Every identifier of a dictionary, sorted.
inline std::vector<std::string> Ids(const Zarvo::SkinEngine::ISkinDynamicObjectsDictionary& dictionary)
{
    std::vector<std::string> ids;
    std::unique_ptr<Zarvo::Containers::TIConstValueIterator<const char*>> it(dictionary.CreateIdsIterator());
    for (it->First(); !it->IsEnd(); it->Next())
        ids.emplace_back(it->Get());
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace SkinModelTest
