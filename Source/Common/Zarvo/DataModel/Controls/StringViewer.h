#pragma once

#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/Connect.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/DataModel/CaptureValue.h"
#include "Zarvo/DataModel/Objects/StringInfo.h"

namespace Zarvo
{
namespace DataModel
{
namespace Controls
{

// The viewer part of the widgets that show an observable string. It keeps no
// copy: reads go to the bound string, whose change event it relays. Its
// gesture state is only that of edits made through its own control; the
// string's own gestures are not relayed. The string is not owned and must
// outlive the viewer; single-threaded.
class CBaseStringViewer : public virtual TIConstCaptureObject<const char*, Objects::IConstStringInfo>
{
public:
    explicit CBaseStringViewer(TIConstCaptureObject<const char*, Objects::IConstStringInfo>& string);
    ~CBaseStringViewer() override;

    CBaseStringViewer(const CBaseStringViewer&) = delete;
    CBaseStringViewer& operator=(const CBaseStringViewer&) = delete;

    Core::IEventProvider& GetValueChangedEvent() override;
    // The bound string's text.
    const char* GetValue() const override;
    const IConstObjectInfo& GetObjectInfo() const override;
    const Objects::IConstStringInfo& GetInfo() const override;
    Core::IEventProvider& GetCaptureStartedEvent() override;
    Core::IEventProvider& GetCaptureEndedEvent() override;
    bool IsCapturing() const override;

protected:
    // Moves the listener to `string`; raises value-changed when its text
    // differs from the former string's.
    void BindString(TIConstCaptureObject<const char*, Objects::IConstStringInfo>& string);
    // Removes the listener from the bound string.
    void UnhookString();

    bool m_bCapturing = false;
    Core::CEventProvider m_captureStartedEvent;
    Core::CEventProvider m_captureEndedEvent;
    Core::CEventProvider m_valueChangedEvent;
    TIConstCaptureObject<const char*, Objects::IConstStringInfo>* m_pString;

private:
    void OnStringChanged();

    Core::TCommand<CBaseStringViewer> m_stringListener;
};

// The read-only string viewer.
class CStringViewer
    : public CBaseStringViewer,
      public virtual Core::TIConnect<TIConstCaptureObject<const char*, Objects::IConstStringInfo>>
{
public:
    explicit CStringViewer(TIConstCaptureObject<const char*, Objects::IConstStringInfo>& string);
    ~CStringViewer() override;

    void Connect(TIConstCaptureObject<const char*, Objects::IConstStringInfo>& string) override;
};

// The string control: writes go to the string, and its gesture brackets
// them. A gesture of its own that is still open when it is rebound is ended
// first; one still open when it is destroyed is ended on the string without
// raising anything.
class CStringControl : public CBaseStringViewer,
                       public virtual TICaptureObject<const char*, Objects::IConstStringInfo>,
                       public virtual Core::TIConnect<TICaptureObject<const char*, Objects::IConstStringInfo>>
{
public:
    explicit CStringControl(TICaptureObject<const char*, Objects::IConstStringInfo>& string);
    ~CStringControl() override;

    // Passes the text to the string; the viewer's value-changed event
    // follows when the string reports a change.
    void SetValue(const char* text) override;
    // Opens the control's own gesture, then the string's (once).
    void StartCapture() override;
    // Ends the control's own gesture, then the string's (once).
    void StopCapture() override;
    // Ends an open gesture of its own, then edits and follows `string`.
    void Connect(TICaptureObject<const char*, Objects::IConstStringInfo>& string) override;

private:
    TICaptureObject<const char*, Objects::IConstStringInfo>* m_pEditedString;
};

} // namespace Controls
} // namespace DataModel
} // namespace Zarvo
