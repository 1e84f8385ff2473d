#pragma once

#include "Zarvo/Core/CharString.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/DataModel/CaptureValue.h"
#include "Zarvo/DataModel/Objects/StringInfo.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

// A stored string, read-only. GetValue answers the text ("" when empty,
// never null), valid until the next change. The description is a member
// that the owner fills through GetEditableInfo.
class CConstCaptureString : public virtual TIConstCaptureObject<const char*, IConstStringInfo>
{
public:
    CConstCaptureString();
    ~CConstCaptureString() override;

    CConstCaptureString(const CConstCaptureString&) = delete;
    CConstCaptureString& operator=(const CConstCaptureString&) = delete;

    Core::IEventProvider& GetValueChangedEvent() override;
    const char* GetValue() const override;
    const IConstObjectInfo& GetObjectInfo() const override;
    const IConstStringInfo& GetInfo() const override;
    Core::IEventProvider& GetCaptureStartedEvent() override;
    Core::IEventProvider& GetCaptureEndedEvent() override;
    bool IsCapturing() const override;

    CStringInfo& GetEditableInfo();

protected:
    CStringInfo m_info;
    Core::CCharString m_value;
    Core::CEventProvider m_valueChangedEvent;
    Core::CEventProvider m_captureStartedEvent;
    Core::CEventProvider m_captureEndedEvent;
    bool m_bCaptured = false;
};

// A stored string that can be set: SetValue stores a copy of a text that
// differs from the stored one (null reads as "") and raises value-changed;
// an equal text changes nothing.
class CCaptureString : public CConstCaptureString,
                       public virtual TICaptureObject<const char*, IConstStringInfo>
{
public:
    CCaptureString();
    ~CCaptureString() override;

    Core::IEventProvider& GetValueChangedEvent() override;
    const char* GetValue() const override;
    const IConstObjectInfo& GetObjectInfo() const override;
    const IConstStringInfo& GetInfo() const override;
    Core::IEventProvider& GetCaptureStartedEvent() override;
    Core::IEventProvider& GetCaptureEndedEvent() override;
    bool IsCapturing() const override;
    void SetValue(const char* text) override;
    void StartCapture() override;
    void StopCapture() override;

protected:
    // Stores the text (null gives the empty text) and raises nothing;
    // SetValue calls it for a text that differs, before value-changed.
    virtual void StoreValue(const char* text);
};

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
