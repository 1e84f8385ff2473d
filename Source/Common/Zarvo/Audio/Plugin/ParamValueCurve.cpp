#include "Zarvo/Audio/Plugin/ParamValueCurve.h"

#include <cstring>

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

const char* const kParamValueCurveNames[kParamValueCurveCount] = {
    "Log3", "Log2",   "Log1", "Log0", "Square Root", "Log",  "Linear",
    "Exp",  "Square", "Exp0", "Exp1", "Exp2",        "Exp3",
};

const char* GetParamValueCurveName(int curve)
{
    if (curve < 0 || curve >= kParamValueCurveCount)
        return nullptr;
    return kParamValueCurveNames[curve];
}

bool FindParamValueCurve(const char* name, EParamValueCurve& curve)
{
    if (name == nullptr)
        return false;
    for (int i = 0; i < kParamValueCurveCount; ++i)
    {
        if (std::strcmp(name, kParamValueCurveNames[i]) == 0)
        {
            curve = static_cast<EParamValueCurve>(i);
            return true;
        }
    }
    return false;
}

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
