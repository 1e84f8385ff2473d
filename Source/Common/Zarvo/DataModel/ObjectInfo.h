#pragma once

#include "Zarvo/Core/CharString.h"
#include "Zarvo/Core/EventProvider.h"

namespace Zarvo
{
namespace DataModel
{

// The description that every observable value carries: a name, a comment
// and an event raised after any change of the description.
//
// Descriptions are read through const references; subscribing to their
// info-changed event does not change them, so the event is reached from a
// const description too.
class IConstObjectInfo
{
public:
    virtual const char* GetName() const = 0;
    virtual const char* GetComment() const = 0;
    virtual Core::IEventProvider& GetInfoChangedEvent() const = 0;
    virtual ~IConstObjectInfo() = default;
};

class IObjectInfo : public virtual IConstObjectInfo
{
public:
    virtual void SetName(const char* name) = 0;
    virtual void SetComment(const char* comment) = 0;
};

// A name and a comment kept as framework strings: a null text is stored as
// the empty text and read as "". The setters raise info-changed on every
// call, also when the text is unchanged.
class CObjectInfo : public virtual IObjectInfo
{
public:
    explicit CObjectInfo(const char* name = nullptr, const char* comment = nullptr);
    // Copies the texts; the copy's event starts without listeners.
    CObjectInfo(const CObjectInfo& other);
    // CopyFrom of the other description.
    CObjectInfo& operator=(const CObjectInfo& other);
    ~CObjectInfo() override;

    const char* GetName() const override;
    const char* GetComment() const override;
    Core::IEventProvider& GetInfoChangedEvent() const override;
    void SetName(const char* name) override;
    void SetComment(const char* comment) override;

    // Takes the other description's name, then its comment, and raises
    // info-changed once.
    virtual void CopyFrom(const IConstObjectInfo& other);

protected:
    // Takes the name and the comment of the other description without
    // raising anything; derived descriptions raise once at the end of their
    // own copy.
    void CopyTextsFrom(const IConstObjectInfo& other);
    void NotifyInfoChanged();

private:
    mutable Core::CEventProvider m_infoChangedEvent;
    Core::CCharString m_name;
    Core::CCharString m_comment;
};

} // namespace DataModel
} // namespace Zarvo
