#include "FakeCurveFactory.h"

namespace ZarvoTest
{

CFakeCurveFactory::CFakeCurveFactory(const Zarvo::Math::IFunction* function,
                                     const Zarvo::DataModel::Objects::IConstCurveInfo& info)
    : m_info(info), m_pFunction(function != nullptr ? function->Clone() : nullptr)
{
}

CFakeCurveFactory::~CFakeCurveFactory()
{
    delete m_pFunction;
}

const Zarvo::DataModel::IConstObjectInfo& CFakeCurveFactory::GetObjectInfo() const
{
    return m_info;
}

const Zarvo::DataModel::Objects::IConstCurveInfo& CFakeCurveFactory::GetInfo() const
{
    return m_info;
}

Zarvo::Math::IFunction* CFakeCurveFactory::CreateFunction() const
{
    ++m_creates;
    std::lock_guard<std::mutex> guard(m_lock);
    return m_pFunction != nullptr ? m_pFunction->Clone() : nullptr;
}

Zarvo::Core::IEventProvider& CFakeCurveFactory::GetFunctionChangedEvent()
{
    return m_functionChangedEvent;
}

void CFakeCurveFactory::SetFunction(const Zarvo::Math::IFunction& function)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        Zarvo::Math::IFunction* copy = function.Clone();
        delete m_pFunction;
        m_pFunction = copy;
    }
    m_functionChangedEvent.Notify();
}

void CFakeCurveFactory::ClearFunction()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        delete m_pFunction;
        m_pFunction = nullptr;
    }
    m_functionChangedEvent.Notify();
}

Zarvo::Core::IEventProvider& CFakeCurveFactory::GetCaptureStartedEvent()
{
    return m_captureStartedEvent;
}

Zarvo::Core::IEventProvider& CFakeCurveFactory::GetCaptureEndedEvent()
{
    return m_captureEndedEvent;
}

bool CFakeCurveFactory::IsCapturing() const
{
    return m_capturing.load();
}

void CFakeCurveFactory::StartCapture()
{
    if (!m_capturing.exchange(true))
        m_captureStartedEvent.Notify();
}

void CFakeCurveFactory::StopCapture()
{
    if (m_capturing.exchange(false))
        m_captureEndedEvent.Notify();
}

int CFakeCurveFactory::GetListenerCount() const
{
    return m_functionChangedEvent.GetListenerCount() + m_captureStartedEvent.GetListenerCount() +
           m_captureEndedEvent.GetListenerCount();
}

} // namespace ZarvoTest
