#pragma once

#include "Zarvo/Core/CharString.h"
#include "Zarvo/DataModel/CaptureValue.h"
#include "Zarvo/DataModel/ObjectInfo.h"
#include "Zarvo/Runtime/ClassIds.h"
#include "Zarvo/Runtime/Identifier.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

// The description of a string value: a name, a comment and a default text.
class IConstStringInfo : public virtual IConstObjectInfo
{
public:
    // "" when empty, never null.
    virtual const char* GetDefault() const = 0;
};

// A string description; every user builds it empty and fills it.
class CStringInfo : public CObjectInfo, public virtual IConstStringInfo
{
public:
    CStringInfo();
    CStringInfo(const CStringInfo&) = delete;
    CStringInfo& operator=(const CStringInfo&) = delete;
    ~CStringInfo() override;

    const char* GetName() const override;
    const char* GetComment() const override;
    Core::IEventProvider& GetInfoChangedEvent() const override;
    void SetName(const char* name) override;
    void SetComment(const char* comment) override;
    void CopyFrom(const IConstObjectInfo& other) override;
    const char* GetDefault() const override;

    // Replaces the default (null gives the empty text) and raises
    // info-changed, every time.
    void SetDefault(const char* text);
    // Takes the name, the comment and the default, then raises info-changed
    // once.
    void CopyFrom(const IConstStringInfo& other);

private:
    Core::CCharString m_default;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo

ZARVO_DECLARE_IDENTIFIER(
    Zarvo::Runtime::IID_TIConstCaptureObject_String,
    Zarvo::DataModel::TIConstCaptureObject<const char*, Zarvo::DataModel::Objects::IConstStringInfo>)
ZARVO_DECLARE_IDENTIFIER(
    Zarvo::Runtime::IID_TICaptureObject_String,
    Zarvo::DataModel::TICaptureObject<const char*, Zarvo::DataModel::Objects::IConstStringInfo>)
