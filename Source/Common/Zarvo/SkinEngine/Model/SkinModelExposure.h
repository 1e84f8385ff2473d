#pragma once

#include "Zarvo/Containers/HashMap.h"
#include "Zarvo/Core/CharString.h"

#include <set>

namespace Zarvo
{
namespace SkinEngine
{

// The object filter of a skin model: the identifiers that something outside
// the model section refers to. The model builder asks it, for every object
// it is about to create, which of the object's names are wanted, and passes
// the answer as the exposure flags of the model's Add operations.
//
// Flag bits: 1 the object itself, 2 its descriptions (".info", ".x_info",
// ".y_info", ".z_info"), 4 ".default", 8 ".min", 16 ".max".
class ISkinModelExposure
{
public:
    // Enters a name; a name that contains '*' is a pattern in which '*'
    // stands for any run of characters. A null name is the empty name.
    virtual void ExposeName(const char* name) = 0;
    // Flags of a parameter (all five bits asked).
    virtual int GetParamFlags(const char* id) const = 0;
    // 1 when the identifier is exposed, else 0.
    virtual int GetObjectFlags(const char* id) const = 0;
    // 1 for the identifier; 2 when ".x_info" or ".y_info" is exposed.
    virtual int GetCurveFlags(const char* id) const = 0;
    // 1 for the identifier; 2 when ".x_info", ".y_info" or ".z_info" is.
    virtual int GetSurfaceFlags(const char* id) const = 0;
    // Whether the name is an exact name or matches one of the patterns
    // (case-sensitive).
    virtual bool IsExposed(const char* name) const = 0;
    virtual ~ISkinModelExposure() = default;
};

class CSkinModelExposure : public ISkinModelExposure
{
public:
    CSkinModelExposure() = default;
    CSkinModelExposure(const CSkinModelExposure&) = delete;
    CSkinModelExposure& operator=(const CSkinModelExposure&) = delete;

    void ExposeName(const char* name) override;
    int GetParamFlags(const char* id) const override;
    int GetObjectFlags(const char* id) const override;
    int GetCurveFlags(const char* id) const override;
    int GetSurfaceFlags(const char* id) const override;
    bool IsExposed(const char* name) const override;

private:
    // Whether the identifier followed by the suffix is exposed.
    bool IsSuffixExposed(const char* id, const char* suffix) const;

    // A hash set: only the keys matter.
    Containers::TStringHashMap<bool> m_exactNames;
    std::set<Core::CCharString> m_patterns;
};

} // namespace SkinEngine
} // namespace Zarvo
