#include "Zarvo/DataModel/Objects/MultipleCaptureLinks.h"

#include "Zarvo/Containers/StdConstIterator.h"
#include "Zarvo/Math/FunctionsLibrary.h"

#include <list>

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

namespace
{

using Math::FunctionsLibrary::Denormalize;
using Math::FunctionsLibrary::Normalize;

// Folds the values with `pick`, which answers whether the new value replaces
// the kept one; 0 without values.
template <class Pick> float Select(IMuxValues& values, Pick pick)
{
    values.First();
    if (values.IsEnd())
        return 0.0f;
    float result = values.Get().GetValue();
    for (values.Next(); !values.IsEnd(); values.Next())
    {
        const float value = values.Get().GetValue();
        if (pick(value, result))
            result = value;
    }
    return result;
}

// 1 when every value stands in `order` to the next one, else 0; stops at the
// first pair that fails.
template <class Order> float Ordered(IMuxValues& values, Order order)
{
    values.First();
    if (values.IsEnd())
        return 1.0f;
    float previous = values.Get().GetValue();
    for (values.Next(); !values.IsEnd(); values.Next())
    {
        const float value = values.Get().GetValue();
        if (!order(previous, value))
            return 0.0f;
        previous = value;
    }
    return 1.0f;
}

// Presents a stored float as its value face.
struct CStoredToValue
{
    const Core::TIConstValue<float>& operator()(const Core::TValue<float>& value) const { return value; }
};

} // namespace

float MuxMax(IMuxValues& values)
{
    return Select(values, [](float value, float kept) { return value > kept; });
}

float MuxMin(IMuxValues& values)
{
    return Select(values, [](float value, float kept) { return value < kept; });
}

float MuxMean(IMuxValues& values)
{
    float sum = 0.0f;
    int count = 0;
    for (values.First(); !values.IsEnd(); values.Next())
    {
        sum += values.Get().GetValue();
        ++count;
    }
    return count > 0 ? sum / static_cast<float>(count) : 0.0f;
}

float MuxNegMax(IMuxValues& values)
{
    return -MuxMax(values);
}

float MuxNegMin(IMuxValues& values)
{
    return -MuxMin(values);
}

float MuxNegMean(IMuxValues& values)
{
    return -MuxMean(values);
}

float MuxIncreasing(IMuxValues& values)
{
    return Ordered(values, [](float a, float b) { return a < b; });
}

float MuxNonDecreasing(IMuxValues& values)
{
    return Ordered(values, [](float a, float b) { return a <= b; });
}

float MuxDecreasing(IMuxValues& values)
{
    return Ordered(values, [](float a, float b) { return a > b; });
}

float MuxNonIncreasing(IMuxValues& values)
{
    return Ordered(values, [](float a, float b) { return a >= b; });
}

float MuxEqual(IMuxValues& values)
{
    return Ordered(values, [](float a, float b) { return a == b; });
}

// CMultipleCaptureParamLink

CMultipleCaptureParamLink::CMultipleCaptureParamLink() : m_pMuxFunction(&MuxMax) {}

CMultipleCaptureParamLink::~CMultipleCaptureParamLink() = default;

void CMultipleCaptureParamLink::SetMuxFunction(MuxFunction function)
{
    m_pMuxFunction = function;
    UpdateSettings();
}

void CMultipleCaptureParamLink::SetNormalized(bool normalized)
{
    if (normalized == m_bNormalized)
        return;
    m_bNormalized = normalized;
    UpdateSettings();
}

void CMultipleCaptureParamLink::SetReverse(bool reverse)
{
    if (reverse == m_bReversed)
        return;
    m_bReversed = reverse;
    UpdateSettings();
    m_reverseChangedEvent.Notify();
}

bool CMultipleCaptureParamLink::IsReversed() const
{
    return m_bReversed;
}

Core::IEventProvider& CMultipleCaptureParamLink::GetReverseChangedEvent()
{
    return m_reverseChangedEvent;
}

void CMultipleCaptureParamLink::SetTriggerMin(float min)
{
    m_fTriggerMin = min;
}

void CMultipleCaptureParamLink::SetTriggerMax(float max)
{
    m_fTriggerMax = max;
}

void CMultipleCaptureParamLink::SetTriggerMinEnabled(bool enabled)
{
    m_bTriggerMinEnabled = enabled;
}

void CMultipleCaptureParamLink::SetTriggerMaxEnabled(bool enabled)
{
    m_bTriggerMaxEnabled = enabled;
}

// The settings rewrite the targets also while paused.
void CMultipleCaptureParamLink::UpdateSettings()
{
    if (m_bEnabled && !m_bModifyOnly)
        Update(nullptr);
}

void CMultipleCaptureParamLink::Update(IConstCaptureParam* source)
{
    if (!IsTriggered(source))
        return;
    if (m_sources.empty() || m_pMuxFunction == nullptr)
        return;
    const float value = ComputeValue();
    const bool triggerRange = m_bTriggerMinEnabled || m_bTriggerMaxEnabled;
    for (size_t i = 0; i < m_targets.size(); ++i)
    {
        ICaptureParam* target = m_targets[i].object;
        if (source != nullptr && IsSameObject(target, source))
            continue;
        // Without a causing source, only the targets outside the trigger
        // range are brought to the value.
        if (source == nullptr && triggerRange && IsTriggered(target))
            continue;
        if (m_bNormalized)
        {
            const IConstParamInfo& info = target->GetInfo();
            target->SetValue(Denormalize(value, info.GetMin(), info.GetMax()));
        }
        else
        {
            target->SetValue(value);
        }
    }
}

bool CMultipleCaptureParamLink::IsTriggered(const IConstCaptureParam* object) const
{
    if (object == nullptr)
        return true;
    float x = object->GetValue();
    if (m_bNormalized)
    {
        const IConstParamInfo& info = object->GetInfo();
        x = Normalize(x, info.GetMin(), info.GetMax());
    }
    // NaN fails an enabled minimum and passes an enabled maximum.
    return (!m_bTriggerMinEnabled || x >= m_fTriggerMin) && (!m_bTriggerMaxEnabled || !(x > m_fTriggerMax));
}

float CMultipleCaptureParamLink::ComputeValue() const
{
    float result;
    if (!m_bNormalized)
    {
        Containers::TStdConstIterator<Core::TIConstValue<float>, std::list<CItem>, CItemToValue> values(
            m_sources);
        result = m_pMuxFunction(values);
    }
    else
    {
        std::list<Core::TValue<float>> normalized;
        for (const CItem& item : m_sources)
        {
            const IConstParamInfo& info = item.source->GetInfo();
            normalized.emplace_back(Normalize(item.source->GetValue(), info.GetMin(), info.GetMax()));
        }
        Containers::TStdConstIterator<Core::TIConstValue<float>, std::list<Core::TValue<float>>,
                                      CStoredToValue>
            values(normalized);
        result = m_pMuxFunction(values);
        if (!(result <= 1.0f))
            result = 1.0f;
        if (result < 0.0f)
            result = 0.0f;
    }
    if (m_bReversed)
        result = 1.0f - result;
    return result;
}

// CMultipleCaptureCurveLink

CMultipleCaptureCurveLink::CMultipleCaptureCurveLink()
    : m_operation(new Math::TFunctionsOperation<&Math::FunctionsLibrary::Sum>(0, 1))
{
}

CMultipleCaptureCurveLink::~CMultipleCaptureCurveLink() = default;

void CMultipleCaptureCurveLink::SetMuxFunction(const Math::TNFunctionsAggregate<Math::IFunction>& prototype)
{
    // A clone owns its operands; emptied, it is an operation of the same kind.
    std::unique_ptr<Math::TNFunctionsAggregate<Math::IFunction>> operation(prototype.CloneAggregate());
    operation->SetCount(0);
    m_operation = std::move(operation);
    if (m_bEnabled && !m_bModifyOnly)
        Update(nullptr);
}

void CMultipleCaptureCurveLink::Update(IConstCaptureCurve* source)
{
    m_operation->SetCount(static_cast<int>(m_sources.size()));
    int index = 0;
    for (const CItem& item : m_sources)
        m_operation->SetOperand(index++, item.source->GetValue().Clone());
    for (size_t i = 0; i < m_targets.size(); ++i)
    {
        ICaptureCurve* target = m_targets[i].object;
        if (source == nullptr || !IsSameObject(target, source))
            target->SetValue(*m_operation);
    }
    // Drops the copies.
    m_operation->SetCount(0);
}

// CMultipleCaptureStringLink

CMultipleCaptureStringLink::CMultipleCaptureStringLink() = default;

CMultipleCaptureStringLink::~CMultipleCaptureStringLink() = default;

void CMultipleCaptureStringLink::SetSeparator(const char* separator)
{
    if (m_separator == (separator != nullptr ? separator : ""))
        return;
    m_separator = separator;
    if (m_bEnabled && !m_bModifyOnly)
        Update(nullptr);
}

void CMultipleCaptureStringLink::Update(IConstCaptureString* /*source*/)
{
    Core::CCharString text;
    bool first = true;
    for (const CItem& item : m_sources)
    {
        if (!first)
            text.Append(m_separator, false);
        first = false;
        text.Append(item.source->GetValue(), false);
    }
    for (size_t i = 0; i < m_targets.size(); ++i)
        m_targets[i].object->SetValue(text.GetString());
}

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
