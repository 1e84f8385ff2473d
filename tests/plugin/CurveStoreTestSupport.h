#pragma once

// What a DSP object offers the curve store: curve descriptions, the current
// curve functions and one dirty flag per curve, and a core lock that counts.

#include <atomic>
#include <memory>
#include <vector>

#include "Zarvo/Audio/DSP/Filter.h"
#include "Zarvo/Core/Dirty.h"
#include "Zarvo/DataModel/Objects/CurveInfo.h"
#include "Zarvo/Math/Constants.h"
#include "Zarvo/System/CriticalSection.h"

namespace ZarvoTest
{

// Curves whose function i is the constant held for curve i.
class CCurveSource
{
public:
    explicit CCurveSource(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            m_infos.push_back(std::make_unique<Zarvo::DataModel::Objects::CCurveInfo>("curve"));
            m_functions.push_back(std::make_unique<Zarvo::Math::CConstantFunction>(static_cast<float>(i)));
            m_flags.push_back(std::make_unique<Zarvo::Core::CDirty>());
        }
    }

    // Gives curve i a new function (the constant `value`) and marks it.
    void Change(int i, float value)
    {
        m_functions[i] = std::make_unique<Zarvo::Math::CConstantFunction>(value);
        m_flags[i]->SetDirty();
    }

    const Zarvo::Audio::DSP::IConstCurveInfos& Infos() const { return m_infoList; }
    const Zarvo::Audio::DSP::IConstCurveFunctions& Functions() const { return m_functionList; }
    Zarvo::Audio::DSP::IDirtyFlags& Flags() { return m_flagList; }
    bool IsDirty(int i) const { return m_flags[i]->IsDirty(); }

private:
    class CInfoList : public Zarvo::Audio::DSP::IConstCurveInfos
    {
    public:
        explicit CInfoList(const CCurveSource& source) : m_source(source) {}
        int GetCount() const override { return static_cast<int>(m_source.m_infos.size()); }
        const Zarvo::DataModel::Objects::IConstCurveInfo& GetAt(int i) const override
        {
            return *m_source.m_infos[i];
        }

    private:
        const CCurveSource& m_source;
    };

    class CFunctionList : public Zarvo::Audio::DSP::IConstCurveFunctions
    {
    public:
        explicit CFunctionList(const CCurveSource& source) : m_source(source) {}
        int GetCount() const override { return static_cast<int>(m_source.m_functions.size()); }
        const Zarvo::Math::IFunction& GetValue(int i) const override { return *m_source.m_functions[i]; }

    private:
        const CCurveSource& m_source;
    };

    class CFlagList : public Zarvo::Audio::DSP::IDirtyFlags
    {
    public:
        explicit CFlagList(CCurveSource& source) : m_source(source) {}
        int GetCount() const override { return static_cast<int>(m_source.m_flags.size()); }
        const Zarvo::Core::IDirty& GetAt(int i) const override { return *m_source.m_flags[i]; }
        Zarvo::Core::IDirty& GetAt(int i) override { return *m_source.m_flags[i]; }

    private:
        CCurveSource& m_source;
    };

    std::vector<std::unique_ptr<Zarvo::DataModel::Objects::CCurveInfo>> m_infos;
    std::vector<std::unique_ptr<Zarvo::Math::CConstantFunction>> m_functions;
    std::vector<std::unique_ptr<Zarvo::Core::CDirty>> m_flags;
    CInfoList m_infoList{*this};
    CFunctionList m_functionList{*this};
    CFlagList m_flagList{*this};
};

// The core lock, counting how often it was taken and how deep the current
// holder holds it.
class CCountingLock : public Zarvo::System::CCriticalSection
{
public:
    void Lock() override
    {
        CCriticalSection::Lock();
        ++m_depth;
        ++m_locks;
    }

    bool TryLock() override
    {
        if (!CCriticalSection::TryLock())
            return false;
        ++m_depth;
        ++m_locks;
        return true;
    }

    void Unlock() override
    {
        --m_depth;
        CCriticalSection::Unlock();
    }

    // Only meaningful on the thread that holds the lock, or when nobody does.
    int Depth() const { return m_depth; }
    int Locks() const { return m_locks.load(); }

private:
    int m_depth = 0;
    std::atomic<int> m_locks{0};
};

} // namespace ZarvoTest
