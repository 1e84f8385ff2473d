#include "Zarvo/Audio/Plugin/MTCaptureCurveFactory.h"

#include "Zarvo/Math/AssignableFunction.h"
#include "Zarvo/Math/Constants.h"

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

namespace
{

const DataModel::Objects::IConstCurveInfo& BlankCurveInfo()
{
    static const DataModel::Objects::CCurveInfo blank;
    return blank;
}

int SmallerCount(int a, int b)
{
    return a < b ? a : b;
}

} // namespace

CFunctionContainer::CFunctionContainer() : m_pFunction(nullptr) {}

CFunctionContainer::~CFunctionContainer()
{
    delete m_pFunction;
}

const Math::IFunction* CFunctionContainer::GetFunction() const
{
    return m_pFunction;
}

void CFunctionContainer::SetFunction(Math::IFunction* function)
{
    Math::IFunction* previous = m_pFunction;
    m_pFunction = function;
    delete previous;
}

bool CFunctionContainer::AssignFunction(const Math::IFunction& function)
{
    return m_pFunction != nullptr && Math::AssignFunction(*m_pFunction, function);
}

CMTCaptureCurveFactory::CMTCaptureCurveFactory()
    : m_pExternalLock(nullptr), m_pInfo(nullptr), m_bCapturing(false)
{
}

CMTCaptureCurveFactory::CMTCaptureCurveFactory(const CMTCaptureCurveFactory& other) : CMTCaptureCurveFactory()
{
    *this = other;
}

CMTCaptureCurveFactory& CMTCaptureCurveFactory::operator=(const CMTCaptureCurveFactory& other)
{
    if (this == &other)
        return *this;
    m_pInfo = other.m_pInfo;
    m_pExternalLock = other.m_pExternalLock;
    const Math::IFunction* function = other.m_function.GetFunction();
    m_function.SetFunction(function != nullptr ? function->Clone() : nullptr);
    return *this;
}

CMTCaptureCurveFactory::~CMTCaptureCurveFactory() = default;

const DataModel::IConstObjectInfo& CMTCaptureCurveFactory::GetObjectInfo() const
{
    return GetInfo();
}

const DataModel::Objects::IConstCurveInfo& CMTCaptureCurveFactory::GetInfo() const
{
    return m_pInfo != nullptr ? *m_pInfo : BlankCurveInfo();
}

Math::IFunction* CMTCaptureCurveFactory::CreateFunction() const
{
    Math::IFunction* copy = nullptr;
    if (m_pExternalLock != nullptr)
        m_pExternalLock->Lock();
    const Math::IFunction* function = m_function.GetFunction();
    if (function != nullptr)
        copy = function->Clone();
    if (m_pExternalLock != nullptr)
        m_pExternalLock->Unlock();
    // Readers keep what they get, so a factory that holds nothing still
    // answers a function: the constant 0.
    if (copy == nullptr)
        copy = new Math::CConstantFunction(0.0f);
    return copy;
}

Core::IEventProvider& CMTCaptureCurveFactory::GetFunctionChangedEvent()
{
    return m_functionChangedEvent;
}

void CMTCaptureCurveFactory::Lock()
{
    if (m_pExternalLock != nullptr)
        m_pExternalLock->Lock();
}

void CMTCaptureCurveFactory::Unlock()
{
    if (m_pExternalLock != nullptr)
        m_pExternalLock->Unlock();
}

void CMTCaptureCurveFactory::SetFunction(const Math::IFunction& function)
{
    {
        Core::CAutoLock lock(*this);
        ReplaceFunction(function);
    }
    NotifyValueChanged();
}

void CMTCaptureCurveFactory::ReplaceFunction(const Math::IFunction& function)
{
    if (m_function.AssignFunction(function))
        return;
    m_function.SetFunction(function.Clone());
}

void CMTCaptureCurveFactory::NotifyValueChanged()
{
    m_functionChangedEvent.Notify();
}

void CMTCaptureCurveFactory::StartCapture()
{
    if (!m_bCapturing.exchange(true))
        m_captureStartedEvent.Notify();
}

void CMTCaptureCurveFactory::StopCapture()
{
    if (m_bCapturing.exchange(false))
        m_captureEndedEvent.Notify();
}

bool CMTCaptureCurveFactory::IsCapturing() const
{
    return m_bCapturing.load();
}

Core::IEventProvider& CMTCaptureCurveFactory::GetCaptureStartedEvent()
{
    return m_captureStartedEvent;
}

Core::IEventProvider& CMTCaptureCurveFactory::GetCaptureEndedEvent()
{
    return m_captureEndedEvent;
}

void CMTCaptureCurveFactory::SetInfo(const DataModel::Objects::IConstCurveInfo* info)
{
    m_pInfo = info;
}

void CMTCaptureCurveFactory::SetExternalLock(Core::ILock* lock)
{
    m_pExternalLock = lock;
}

CConstMTCaptureCurveFactories::CConstMTCaptureCurveFactories(const DSP::IConstCurveInfos& infos,
                                                             const DSP::IConstCurveFunctions& functions,
                                                             Core::ILock& coreLock)
    : m_pCoreLock(&coreLock), m_pCoreTryLock(dynamic_cast<Core::ITryLock*>(&coreLock))
{
    const int count = infos.GetCount();
    GetVector().SetSize(count, true);
    const int withFunction = SmallerCount(count, functions.GetCount());
    for (int i = 0; i < count; ++i)
    {
        CMTCaptureCurveFactory& factory = GetFactory(i);
        factory.SetInfo(&infos.GetAt(i));
        // No lock yet and no listener yet: nothing is locked or notified.
        if (i < withFunction)
            factory.SetFunction(functions.GetValue(i));
        factory.SetExternalLock(&coreLock);
    }
}

CConstMTCaptureCurveFactories::~CConstMTCaptureCurveFactories() = default;

CMTCaptureCurveFactory& CConstMTCaptureCurveFactories::GetFactory(int index)
{
    return GetVector()[index];
}

int CConstMTCaptureCurveFactories::CountToPublish(const DSP::IConstCurveFunctions& functions,
                                                  DSP::IDirtyFlags& dirtyFlags, bool all) const
{
    const int count = SmallerCount(GetCount(), SmallerCount(functions.GetCount(), dirtyFlags.GetCount()));
    if (all)
        return count;
    for (int i = 0; i < count; ++i)
    {
        if (dirtyFlags.GetAt(i).IsDirty())
            return count;
    }
    return 0;
}

void CConstMTCaptureCurveFactories::Publish(const DSP::IConstCurveFunctions& functions,
                                            DSP::IDirtyFlags& dirtyFlags, bool all)
{
    const int count = CountToPublish(functions, dirtyFlags, all);
    if (count == 0)
        return;
    Core::CAutoLock lock(*m_pCoreLock);
    PublishLocked(functions, dirtyFlags, count, all);
}

bool CConstMTCaptureCurveFactories::TryPublish(const DSP::IConstCurveFunctions& functions,
                                               DSP::IDirtyFlags& dirtyFlags, bool all)
{
    const int count = CountToPublish(functions, dirtyFlags, all);
    if (count == 0)
        return true;
    if (m_pCoreTryLock == nullptr)
    {
        Core::CAutoLock lock(*m_pCoreLock);
        PublishLocked(functions, dirtyFlags, count, all);
        return true;
    }
    if (!m_pCoreTryLock->TryLock())
        return false;
    try
    {
        PublishLocked(functions, dirtyFlags, count, all);
    }
    catch (...)
    {
        m_pCoreTryLock->Unlock();
        throw;
    }
    m_pCoreTryLock->Unlock();
    return true;
}

void CConstMTCaptureCurveFactories::PublishLocked(const DSP::IConstCurveFunctions& functions,
                                                  DSP::IDirtyFlags& dirtyFlags, int count, bool all)
{
    for (int i = 0; i < count; ++i)
    {
        if (all || dirtyFlags.GetAt(i).IsDirty())
            GetFactory(i).ReplaceFunction(functions.GetValue(i));
    }
    for (int i = 0; i < count; ++i)
    {
        Core::IDirty& dirty = dirtyFlags.GetAt(i);
        if (all || dirty.IsDirty())
        {
            dirty.ClearDirty();
            GetFactory(i).NotifyValueChanged();
        }
    }
}

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
