#pragma once

#include "Zarvo/Core/Capabilities.h"
#include "Zarvo/Core/CharString.h"
#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/Connect.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/DataModel/CaptureValue.h"
#include "Zarvo/DataModel/Objects/ParamDataToText.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"

namespace Zarvo
{
namespace DataModel
{
namespace Controls
{

// The display text of a live parameter's value, as an observable string
// whose gesture state is the parameter's.
class IParamTextViewer : public virtual TIConstCaptureValue<const char*>
{
public:
    virtual TIConstCaptureObject<float, Objects::IConstParamInfo>& GetParam() = 0;
};

// A text viewer whose text can be set: a leading number of the text is
// written to the parameter, bounded to its range.
class IParamTextControl : public virtual IParamTextViewer, public virtual TICaptureValue<const char*>
{
public:
    virtual TICaptureObject<float, Objects::IConstParamInfo>& GetEditedParam() = 0;
};

// The viewer part: a formatter holding a copy of the parameter's
// description (template "{text_value} {unit}", numbers "%.1f", or "%.0f"
// for boolean, integer and two-state parameters), and the text it gives for
// the current value, refreshed on every value, description or format
// change. The parameter is not owned and must outlive the viewer;
// single-threaded.
class CBaseParamTextViewer : public virtual IParamTextViewer, public virtual Core::IUpdate
{
public:
    explicit CBaseParamTextViewer(TIConstCaptureObject<float, Objects::IConstParamInfo>& param);
    ~CBaseParamTextViewer() override;

    CBaseParamTextViewer(const CBaseParamTextViewer&) = delete;
    CBaseParamTextViewer& operator=(const CBaseParamTextViewer&) = delete;

    Core::IEventProvider& GetValueChangedEvent() override;
    // The current text, "" when empty; valid until the next change.
    const char* GetValue() const override;
    TIConstCaptureObject<float, Objects::IConstParamInfo>& GetParam() override;
    // The parameter's own gesture, repeated.
    Core::IEventProvider& GetCaptureStartedEvent() override;
    Core::IEventProvider& GetCaptureEndedEvent() override;
    bool IsCapturing() const override;
    // Takes the formatter's text of the parameter's value; raises
    // value-changed when the text changed.
    void Update() override;

    // The formatter, for its owner to reconfigure; every change of its
    // settings refreshes the text.
    Objects::CParamDataToText& GetValueToText() { return m_formatter; }

protected:
    // Moves the listeners to `param`, copies its description into the
    // formatter and refreshes the text.
    virtual void BindParam(TIConstCaptureObject<float, Objects::IConstParamInfo>& param);

    Objects::CParamDataToText m_formatter;
    Core::CCharString m_text;
    TIConstCaptureObject<float, Objects::IConstParamInfo>* m_pParam = nullptr;
    Core::CEventProvider m_valueChangedEvent;
    Core::CEventProvider m_captureStartedEvent;
    Core::CEventProvider m_captureEndedEvent;

private:
    void OnParamCaptureStarted();
    void OnParamCaptureEnded();
    void OnParamInfoChanged();
    void UnhookParam();

    Core::TCommand<CBaseParamTextViewer> m_updateListener;
    Core::TCommand<CBaseParamTextViewer> m_captureStartedListener;
    Core::TCommand<CBaseParamTextViewer> m_captureEndedListener;
    Core::TCommand<CBaseParamTextViewer> m_infoListener;
};

// The read-only text viewer.
class CParamTextViewer : public CBaseParamTextViewer,
                         public virtual Core::TIConnect<TIConstCaptureObject<float, Objects::IConstParamInfo>>
{
public:
    explicit CParamTextViewer(TIConstCaptureObject<float, Objects::IConstParamInfo>& param);
    ~CParamTextViewer() override;

    void Connect(TIConstCaptureObject<float, Objects::IConstParamInfo>& param) override;
};

// The text control: SetValue parses the text's leading number in the
// classic "C" locale ("7.25 dB" gives 7.25; a text without a number, or
// "nan", gives none), shows the typed text, writes the number bounded to the
// parameter's range, then shows the value's text again. Gestures go straight
// to the parameter.
class CParamTextControl : public CBaseParamTextViewer,
                          public virtual IParamTextControl,
                          public virtual Core::TIConnect<TICaptureObject<float, Objects::IConstParamInfo>>
{
public:
    explicit CParamTextControl(TICaptureObject<float, Objects::IConstParamInfo>& param);
    ~CParamTextControl() override;

    // Edits and follows `param`.
    void Connect(TICaptureObject<float, Objects::IConstParamInfo>& param) override;
    void StartCapture() override;
    void SetValue(const char* text) override;
    void StopCapture() override;
    TICaptureObject<float, Objects::IConstParamInfo>& GetEditedParam() override;

private:
    TICaptureObject<float, Objects::IConstParamInfo>* m_pEditedParam;
};

} // namespace Controls
} // namespace DataModel
} // namespace Zarvo
