#pragma once

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

// The response curve of a MIDI control-change mapping: the scale kinds of
// Math::GetScaleFunctions, which gives the functions of each kind.
enum EParamValueCurve : int
{
    kParamValueCurveLog3 = 0,
    kParamValueCurveLog2 = 1,
    kParamValueCurveLog1 = 2,
    kParamValueCurveLog0 = 3,
    kParamValueCurveSquareRoot = 4,
    kParamValueCurveLog = 5,
    kParamValueCurveLinear = 6,
    kParamValueCurveExp = 7,
    kParamValueCurveSquare = 8,
    kParamValueCurveExp0 = 9,
    kParamValueCurveExp1 = 10,
    kParamValueCurveExp2 = 11,
    kParamValueCurveExp3 = 12,
};

constexpr int kParamValueCurveCount = 13;

// The names under which the curves are stored, indexed by the curve.
extern const char* const kParamValueCurveNames[kParamValueCurveCount];

// The stored name of a curve; null for a value outside 0 to 12.
const char* GetParamValueCurveName(int curve);

// The curve of a stored name, compared exactly (letter case included);
// false and nothing written when no name matches.
bool FindParamValueCurve(const char* name, EParamValueCurve& curve);

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
