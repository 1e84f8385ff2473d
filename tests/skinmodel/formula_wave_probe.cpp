// A small shared library for the unload test of formula change waves: it
// links the skin model and runs formula changes on the calling thread.

#include "SkinModelTestSupport.h"

#include "Zarvo/Math/Formula/FormulaBuilders.h"
#include "Zarvo/SkinEngine/Model/ParametrizedCaptureObject.h"

// Binds a formula parameter "a * 2" to a parameter and moves the parameter
// to `value`: two change waves on the calling thread. Answers the formula
// parameter's value after the second.
extern "C" __attribute__((visibility("default"))) float ZarvoProbeRunFormulaWaves(float value)
{
    SkinModelTest::CFakeParam input(1.0f);
    Zarvo::DataModel::Objects::CFormulaParam doubled(Zarvo::Math::FormulaToParametrizedConstant("a * 2"));
    doubled.ConnectParam("a", input);
    input.Set(value);
    const float result = doubled.GetValue();
    doubled.Disconnect();
    return result;
}
