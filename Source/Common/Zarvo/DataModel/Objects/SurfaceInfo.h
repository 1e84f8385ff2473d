#pragma once

#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/DataModel/CaptureValue.h"
#include "Zarvo/DataModel/ObjectInfo.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/Math/Function.h"
#include "Zarvo/Runtime/ClassIds.h"
#include "Zarvo/Runtime/Identifier.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

// The description of a surface, a function of two variables: a name, a
// comment and three axis descriptions (X, Y and the value Z). Each pair of
// accessors answers the same object.
class IConstSurfaceInfo : public virtual IConstObjectInfo
{
public:
    virtual const IConstParamInfo& GetXInfo() const = 0;
    virtual const IConstParamInfo& GetXParamInfo() const = 0;
    virtual const IConstParamInfo& GetYInfo() const = 0;
    virtual const IConstParamInfo& GetYParamInfo() const = 0;
    virtual const IConstParamInfo& GetZInfo() const = 0;
    virtual const IConstParamInfo& GetZParamInfo() const = 0;
};

// A surface description: texts are owned copies, null when not given; any
// change of an axis description raises the surface's info-changed once.
class CSurfaceInfo : public virtual IConstSurfaceInfo
{
public:
    // Three blank axes (type 2, empty texts, zeros).
    explicit CSurfaceInfo(const char* name = "", const char* comment = "");
    CSurfaceInfo(const CSurfaceInfo&) = delete;
    CSurfaceInfo& operator=(const CSurfaceInfo&) = delete;
    ~CSurfaceInfo() override;

    const char* GetName() const override;
    const char* GetComment() const override;
    Core::IEventProvider& GetInfoChangedEvent() const override;
    const IConstParamInfo& GetXInfo() const override;
    const IConstParamInfo& GetXParamInfo() const override;
    const IConstParamInfo& GetYInfo() const override;
    const IConstParamInfo& GetYParamInfo() const override;
    const IConstParamInfo& GetZInfo() const override;
    const IConstParamInfo& GetZParamInfo() const override;

    // Replace the text (null leaves none) and raise info-changed, every time.
    void SetName(const char* name);
    void SetComment(const char* comment);
    // Copy into the axis description; the surface raises info-changed once.
    void SetXInfo(const IConstParamInfo& info);
    void SetYInfo(const IConstParamInfo& info);
    void SetZInfo(const IConstParamInfo& info);
    // The axis descriptions themselves, for an owner that fills them in
    // place; a change raises the surface's info-changed as above.
    CParamInfo& GetEditableXInfo() { return m_xInfo; }
    CParamInfo& GetEditableYInfo() { return m_yInfo; }
    CParamInfo& GetEditableZInfo() { return m_zInfo; }

private:
    void RegisterAxisListener();
    void UnregisterAxisListener();
    void OnAxisChanged();

    CParamInfo m_xInfo;
    CParamInfo m_yInfo;
    CParamInfo m_zInfo;
    char* m_pName;
    char* m_pComment;
    mutable Core::CEventProvider m_infoChangedEvent;
    Core::TCommand<CSurfaceInfo> m_axisListener;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo

ZARVO_DECLARE_IDENTIFIER(Zarvo::Runtime::IID_TIConstCaptureObject_Surface,
                         Zarvo::DataModel::TIConstCaptureObject<const Zarvo::Math::IBinaryFunction&,
                                                                Zarvo::DataModel::Objects::IConstSurfaceInfo>)
ZARVO_DECLARE_IDENTIFIER(Zarvo::Runtime::IID_TICaptureObject_Surface,
                         Zarvo::DataModel::TICaptureObject<const Zarvo::Math::IBinaryFunction&,
                                                           Zarvo::DataModel::Objects::IConstSurfaceInfo>)
