#pragma once

#include "Zarvo/Core/Capabilities.h"
#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/DataModel/DisconnectAndPause.h"

#include <cstddef>
#include <list>
#include <vector>

namespace Zarvo
{
namespace DataModel
{

// Binds any number of sources (ConstObject, a TIConstCaptureObject) to any
// number of targets (Object, the matching TICaptureObject). Whenever it is
// triggered it combines the sources' current values into one value and
// writes it into the targets (Update, left to the derived link), and it
// forwards the sources' gestures to the targets.
//
// Created disabled with empty lists; the owner adds sources and targets and
// then enables it. Switching on (and resuming) starts a gesture on the
// targets when a source is in one and, unless modify-only, writes the
// targets. Adding a source or a target to an active link writes the targets
// unless modify-only. Three plain flags stop re-entrant updates and
// gesture forwarding, so that a target that is also a source, or an object
// that feeds a target back into a source, does not loop.
//
// The link keeps track of the gestures that it started on targets and ends
// those still running when it is switched off, disconnected or destroyed.
// It owns neither its sources nor its targets. One thread.
template <class ConstObject, class Object>
class TMultipleCaptureObjectLink : public virtual Core::IEnable, public virtual IDisconnectAndPause
{
public:
    TMultipleCaptureObjectLink(const TMultipleCaptureObjectLink&) = delete;
    TMultipleCaptureObjectLink& operator=(const TMultipleCaptureObjectLink&) = delete;

    ~TMultipleCaptureObjectLink() override
    {
        SetEnabled(false);
        EndStartedGestures();
        m_targets.clear();
        RemoveSources();
    }

    bool IsEnabled() const override { return m_bEnabled; }
    Core::IEventProvider& GetEnableChangedEvent() override { return m_enableChangedEvent; }

    void SetEnabled(bool enabled) override
    {
        if (enabled == m_bEnabled)
            return;
        m_bEnabled = enabled;
        if (enabled)
        {
            if (!m_bPaused && IsAnySourceCapturing())
            {
                CGuard guard(m_bStarting);
                for (size_t i = 0; i < m_targets.size(); ++i)
                    StartTargetCapture(i);
            }
            if (!m_bModifyOnly && !m_bPaused && !m_bUpdating)
            {
                CGuard guard(m_bUpdating);
                Update(nullptr);
            }
        }
        else
        {
            EndStartedGestures();
        }
        m_enableChangedEvent.Notify();
    }

    // Resuming an enabled link switches it off and on again (two
    // enable-changed events), which brings the targets up to date.
    void SetPaused(bool paused) override
    {
        if (paused == m_bPaused)
            return;
        m_bPaused = paused;
        if (!paused && m_bEnabled)
        {
            SetEnabled(false);
            SetEnabled(true);
        }
    }

    // Ends the gestures that the link started, forgets every target, removes
    // its listeners from every source and forgets the sources.
    void Disconnect() override
    {
        EndStartedGestures();
        m_targets.clear();
        RemoveSources();
        OnDisconnected();
    }

    // A null source is ignored.
    void AddSource(ConstObject* source)
    {
        if (source == nullptr)
            return;
        CItem item;
        item.source = source;
        item.captureStarted =
            new SourceCommand(&TMultipleCaptureObjectLink::OnSourceCaptureStarted, this, source);
        source->GetCaptureStartedEvent().AddListener(item.captureStarted);
        item.captureEnded =
            new SourceCommand(&TMultipleCaptureObjectLink::OnSourceCaptureEnded, this, source);
        source->GetCaptureEndedEvent().AddListener(item.captureEnded);
        item.valueChanged =
            new SourceCommand(&TMultipleCaptureObjectLink::OnSourceValueChanged, this, source);
        source->GetValueChangedEvent().AddListener(item.valueChanged);
        m_sources.push_back(item);
        OnSourceAdded();
        if (CanWrite())
        {
            CGuard guard(m_bUpdating);
            Update(source);
        }
    }

    // A null target is ignored.
    void AddTarget(Object* target)
    {
        if (target == nullptr)
            return;
        m_targets.push_back(CTarget{target, false});
        if (CanWrite())
        {
            CGuard guard(m_bUpdating);
            Update(nullptr);
        }
    }

    // Stores the flag and nothing else.
    void SetModifyOnly(bool modifyOnly) { m_bModifyOnly = modifyOnly; }

    // True between a source's capture-started and capture-ended events as
    // the link saw them (while enabled and not paused).
    bool IsInGesture() const { return m_bGesture; }

protected:
    // One source and the three listeners that the link registered at it.
    struct CItem
    {
        ConstObject* source = nullptr;
        Core::ICommand* captureStarted = nullptr;
        Core::ICommand* captureEnded = nullptr;
        Core::ICommand* valueChanged = nullptr;
    };

    // One target, and whether the link started the gesture running on it.
    struct CTarget
    {
        Object* object;
        bool started;
    };

    TMultipleCaptureObjectLink() = default;

    // Writes the combination of the sources into the targets; `source` is
    // the source whose change caused it, or null.
    virtual void Update(ConstObject* source) = 0;
    // Run after a source was added.
    virtual void OnSourceAdded() {}
    // Run at the end of Disconnect.
    virtual void OnDisconnected() {}

    static bool IsSameObject(const Object* target, const ConstObject* source)
    {
        return static_cast<const ConstObject*>(target) == source;
    }

    std::list<CItem> m_sources;
    std::vector<CTarget> m_targets;
    bool m_bEnabled = false;
    bool m_bPaused = false;
    bool m_bModifyOnly = false;

private:
    using SourceCommand =
        Core::TArgCommandWrapper<Core::TArgCommand<TMultipleCaptureObjectLink, ConstObject*>>;

    // Sets a flag for the lifetime of a scope.
    class CGuard
    {
    public:
        explicit CGuard(bool& flag) : m_flag(flag), m_previous(flag) { m_flag = true; }
        ~CGuard() { m_flag = m_previous; }
        CGuard(const CGuard&) = delete;
        CGuard& operator=(const CGuard&) = delete;

    private:
        bool& m_flag;
        bool m_previous;
    };

    bool CanWrite() const { return m_bEnabled && !m_bModifyOnly && !m_bPaused && !m_bUpdating; }

    bool IsAnySourceCapturing() const
    {
        for (const CItem& item : m_sources)
        {
            if (item.source->IsCapturing())
                return true;
        }
        return false;
    }

    // Targets are addressed by index: a listener reached through a gesture
    // may add targets.
    void StartTargetCapture(size_t index)
    {
        Object* object = m_targets[index].object;
        if (object->IsCapturing())
            return;
        m_targets[index].started = true;
        object->StartCapture();
    }

    void OnSourceValueChanged(ConstObject* source)
    {
        if (m_bPaused || !m_bEnabled || m_bUpdating)
            return;
        CGuard guard(m_bUpdating);
        Update(source);
    }

    // The gesture flag follows every gesture event the link takes, also one
    // that reaches it while it is already starting or ending gestures.
    void OnSourceCaptureStarted(ConstObject* source)
    {
        if (m_bPaused || !m_bEnabled)
            return;
        m_bGesture = true;
        if (m_bStarting)
            return;
        CGuard guard(m_bStarting);
        for (size_t i = 0; i < m_targets.size(); ++i)
        {
            if (!IsSameObject(m_targets[i].object, source))
                StartTargetCapture(i);
        }
    }

    void OnSourceCaptureEnded(ConstObject* source)
    {
        if (m_bPaused || !m_bEnabled)
            return;
        m_bGesture = false;
        if (m_bEnding)
            return;
        CGuard guard(m_bEnding);
        for (size_t i = 0; i < m_targets.size(); ++i)
        {
            Object* object = m_targets[i].object;
            if (IsSameObject(object, source) || !object->IsCapturing())
                continue;
            m_targets[i].started = false;
            object->StopCapture();
        }
    }

    // Ends the gestures that this link started and that still run.
    void EndStartedGestures()
    {
        CGuard guard(m_bEnding);
        for (size_t i = 0; i < m_targets.size(); ++i)
        {
            if (!m_targets[i].started)
                continue;
            m_targets[i].started = false;
            Object* object = m_targets[i].object;
            if (object->IsCapturing())
                object->StopCapture();
        }
    }

    void RemoveSources()
    {
        for (CItem& item : m_sources)
        {
            item.source->GetCaptureStartedEvent().RemoveListener(item.captureStarted, true);
            item.source->GetCaptureEndedEvent().RemoveListener(item.captureEnded, true);
            item.source->GetValueChangedEvent().RemoveListener(item.valueChanged, true);
        }
        m_sources.clear();
    }

    bool m_bUpdating = false;
    bool m_bStarting = false;
    bool m_bEnding = false;
    bool m_bGesture = false;
    Core::CEventProvider m_enableChangedEvent;
};

} // namespace DataModel
} // namespace Zarvo
