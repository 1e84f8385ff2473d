#pragma once

#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/Core/Ownership.h"
#include "Zarvo/DataModel/CaptureValue.h"
#include "Zarvo/DataModel/ObjectInfo.h"
#include "Zarvo/DataModel/Objects/ParamValueToText.h"
#include "Zarvo/Runtime/ClassIds.h"
#include "Zarvo/Runtime/Identifier.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

// The description of one float parameter. Texts are C strings that may be
// null (readers that show them take null as empty).
class IConstParamInfo : public virtual IConstObjectInfo
{
public:
    // 0 boolean, 1 integer or enumeration, 2 real, 3 a two-state kind
    // (shown without decimals, viewed with two positions like a boolean).
    virtual int GetType() const = 0;
    virtual const char* GetUnit() const = 0;
    // The object that turns a value of this parameter into its display text.
    virtual const IParamValueToText& GetValueToText() const = 0;
    virtual float GetMin() const = 0;
    virtual float GetDefault() const = 0;
    virtual float GetMax() const = 0;
};

class IParamInfo : public virtual IConstParamInfo, public virtual IObjectInfo
{
public:
    virtual void SetType(int type) = 0;
    void SetName(const char* name) override = 0;
    virtual void SetUnit(const char* unit) = 0;
    void SetComment(const char* comment) override = 0;
    virtual void SetMin(float min) = 0;
    virtual void SetDefault(float value) = 0;
    virtual void SetMax(float max) = 0;
    // owned 1: the description deletes the object when it lets it go; any
    // other value: it only borrows it.
    virtual void SetValueToText(IParamValueToText* valueToText, int owned) = 0;
    virtual void CopyFrom(const IConstParamInfo& other) = 0;
};

// A parameter description. The texts are owned copies, null when no text
// was given. Min, max and default are stored as given: no relation between
// them is enforced.
//
// Numeric and type setters store and raise info-changed only on a change (a
// NaN argument is no change); text setters and SetValueToText always raise.
// Setting the type keeps the value-to-text object.
class CParamInfo : public virtual IParamInfo
{
public:
    // Without a value-to-text object the description makes and owns its own
    // (whatever `owned` says): "%.0f" for types 0, 1 and 3, "%.2f" for any
    // other type, no unit prefix, the template "{value}". Nothing fires.
    explicit CParamInfo(int type = 2, const char* name = "", const char* unit = "", const char* comment = "",
                        IParamValueToText* valueToText = nullptr, float min = 0.0f, float max = 0.0f,
                        float defaultValue = 0.0f, int owned = 1);
    // Copies every field; the value-to-text object is an owned clone of the
    // source's. The copy's event starts without listeners.
    CParamInfo(const CParamInfo& other);
    explicit CParamInfo(const IConstParamInfo& other);
    // CopyFrom of the other description.
    CParamInfo& operator=(const CParamInfo& other);
    ~CParamInfo() override;

    const char* GetName() const override;
    const char* GetComment() const override;
    Core::IEventProvider& GetInfoChangedEvent() const override;
    int GetType() const override;
    const char* GetUnit() const override;
    const IParamValueToText& GetValueToText() const override;
    float GetMin() const override;
    float GetDefault() const override;
    float GetMax() const override;

    void SetType(int type) override;
    void SetName(const char* name) override;
    void SetUnit(const char* unit) override;
    void SetComment(const char* comment) override;
    void SetMin(float min) override;
    void SetDefault(float value) override;
    void SetMax(float max) override;
    // A null object gives the description its own default display text
    // again, as at construction.
    void SetValueToText(IParamValueToText* valueToText, int owned) override;
    // Copies comment, default, max, min, name, type and unit, then holds an
    // owned clone of the other's value-to-text object, and raises
    // info-changed once. Copying a description onto itself changes nothing
    // (and raises once).
    void CopyFrom(const IConstParamInfo& other) override;
    void Assign(const CParamInfo& other) { CopyFrom(other); }

    // The display text that a description of `type` makes for itself.
    static IParamValueToText* CreateDefaultValueToText(int type);

private:
    void SetNumber(float& field, float value);
    void SetText(char*& field, const char* text);

    int m_nType;
    char* m_pName;
    char* m_pUnit;
    char* m_pComment;
    float m_fMin;
    float m_fMax;
    float m_fDefault;
    Core::TOwnership<IParamValueToText> m_valueToText;
    mutable Core::CEventProvider m_infoChangedEvent;
};

// A value brought into a description's range: below the lower bound it
// becomes that bound, above the upper one that one (either order of minimum
// and maximum), NaN becomes the default; a value inside comes back
// unchanged, bit for bit. Every path that hands a value from outside (a
// host, stored data, a mapping) to a consumer that assumes the range goes
// through here.
float ValueInRange(const IConstParamInfo& info, float value);

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo

ZARVO_DECLARE_IDENTIFIER(Zarvo::Runtime::IID_IConstParamInfo, Zarvo::DataModel::Objects::IConstParamInfo)
ZARVO_DECLARE_IDENTIFIER(
    Zarvo::Runtime::IID_TIConstCaptureObject_Param,
    Zarvo::DataModel::TIConstCaptureObject<float, Zarvo::DataModel::Objects::IConstParamInfo>)
ZARVO_DECLARE_IDENTIFIER(Zarvo::Runtime::IID_TICaptureObject_Param,
                         Zarvo::DataModel::TICaptureObject<float, Zarvo::DataModel::Objects::IConstParamInfo>)
