#pragma once

#include <mutex>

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

// The description of a curve, a function of one variable: a name, a
// comment, one parameter description per axis (X the input, Y the output)
// and a default function. GetXInfo and GetXParamInfo answer the same object,
// as do the two Y accessors.
class IConstCurveInfo : public virtual IConstObjectInfo
{
public:
    virtual const IConstParamInfo& GetXInfo() const = 0;
    virtual const IConstParamInfo& GetXParamInfo() const = 0;
    virtual const IConstParamInfo& GetYInfo() const = 0;
    virtual const IConstParamInfo& GetYParamInfo() const = 0;
    // Owned by the description, never null.
    virtual const Math::IFunction& GetDefaultFunction() const = 0;
};

// A curve description. Texts are owned copies, null when not given. The
// default function is explicit (given, or taken by CopyFrom: kept until the
// next CopyFrom) or, without one, a constant at the Y axis's default, made
// on the first request and dropped by any change of either axis.
//
// Any change of an axis description raises the curve's info-changed once.
// GetDefaultFunction may be called from several threads at once; changes
// of the description are made by one thread while nobody reads it.
class CCurveInfo : public virtual IConstCurveInfo
{
public:
    // Blank axes (type 2, empty texts, zeros), no explicit default.
    explicit CCurveInfo(const char* name = "", const char* comment = "");
    // The axes are copies of the given descriptions; the default function,
    // when given, is cloned and becomes the explicit default.
    CCurveInfo(const char* name, const char* comment, const IConstParamInfo& xInfo,
               const IConstParamInfo& yInfo, const Math::IFunction* defaultFunction);
    // Copies the axes and texts and clones the explicit default, if any
    // (not the constant made on demand).
    CCurveInfo(const CCurveInfo& other);
    // Copies the axes and texts; the explicit default is a clone of the
    // source's default function.
    explicit CCurveInfo(const IConstCurveInfo& other);
    // CopyFrom of the other description.
    CCurveInfo& operator=(const CCurveInfo& other);
    ~CCurveInfo() override;

    const char* GetName() const override;
    const char* GetComment() const override;
    Core::IEventProvider& GetInfoChangedEvent() const override;
    const IConstParamInfo& GetXInfo() const override;
    const IConstParamInfo& GetXParamInfo() const override;
    const IConstParamInfo& GetYInfo() const override;
    const IConstParamInfo& GetYParamInfo() const override;
    const Math::IFunction& GetDefaultFunction() const override;

    // Replace the text (null leaves none) and raise info-changed, every time.
    void SetName(const char* name);
    void SetComment(const char* comment);
    // Copy into the axis description; the curve raises info-changed once.
    void SetXInfo(const IConstParamInfo& info);
    void SetYInfo(const IConstParamInfo& info);
    // The axis descriptions themselves, for an owner that fills them in
    // place; a change raises the curve's info-changed as above.
    CParamInfo& GetEditableXInfo() { return m_xInfo; }
    CParamInfo& GetEditableYInfo() { return m_yInfo; }
    // Copies the axes, the comment and the name, makes a clone of the other
    // description's default function the explicit default, and raises
    // info-changed once. Copying a description onto itself changes nothing
    // (and raises once).
    void CopyFrom(const IConstCurveInfo& other);

private:
    void RegisterAxisListener();
    void UnregisterAxisListener();
    void OnAxisChanged();
    void DropCachedDefault();

    CParamInfo m_xInfo;
    CParamInfo m_yInfo;
    char* m_pName;
    char* m_pComment;
    mutable Core::CEventProvider m_infoChangedEvent;
    Core::TCommand<CCurveInfo> m_axisListener;
    Math::IFunction* m_pExplicitDefault;
    // Made under the lock by the first GetDefaultFunction after a change.
    mutable Math::IFunction* m_pCachedDefault;
    mutable std::mutex m_cacheLock;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo

ZARVO_DECLARE_IDENTIFIER(Zarvo::Runtime::IID_TIConstCaptureObject_Curve,
                         Zarvo::DataModel::TIConstCaptureObject<const Zarvo::Math::IFunction&,
                                                                Zarvo::DataModel::Objects::IConstCurveInfo>)
ZARVO_DECLARE_IDENTIFIER(Zarvo::Runtime::IID_TICaptureObject_Curve,
                         Zarvo::DataModel::TICaptureObject<const Zarvo::Math::IFunction&,
                                                           Zarvo::DataModel::Objects::IConstCurveInfo>)
