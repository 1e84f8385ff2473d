#pragma once

#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/DataModel/ObjectInfo.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

// The description of a product: its name and comment (the maker's web
// address) as an object description, its version and its copyright text.
class IConstProductInfo : public virtual IConstObjectInfo
{
public:
    virtual const char* GetVersion() const = 0;
    virtual const char* GetCopyright() const = 0;
};

// A product description built once and never changed: the four texts are
// owned copies, null when not given; nothing raises its info-changed event.
class CProductInfo : public virtual IConstProductInfo
{
public:
    CProductInfo(const char* name, const char* version, const char* copyright, const char* comment);
    explicit CProductInfo(const IConstProductInfo& other);
    CProductInfo(const CProductInfo& other);
    CProductInfo& operator=(const CProductInfo&) = delete;
    ~CProductInfo() override;

    const char* GetName() const override;
    const char* GetComment() const override;
    Core::IEventProvider& GetInfoChangedEvent() const override;
    const char* GetVersion() const override;
    const char* GetCopyright() const override;

private:
    char* m_pName;
    char* m_pVersion;
    char* m_pCopyright;
    char* m_pComment;
    mutable Core::CEventProvider m_infoChangedEvent;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
