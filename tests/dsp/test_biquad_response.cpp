// The biquad response functions: values, storage, registry; and the
// registrations of the DSP library checked against the identifier table.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <complex>
#include <map>
#include <memory>
#include <string>

#include "../math/FunctionTestSupport.h"
#include "IdentifierTable.h"
#include "Zarvo/Audio/DSP/Algorithm/BiquadFrequencyResponse.h"
#include "Zarvo/Audio/DSP/DSPRegistrations.h"
#include "Zarvo/Math/BinaryFunctions.h"
#include "Zarvo/Math/Combinations.h"
#include "Zarvo/Math/Compositions.h"
#include "Zarvo/Math/Constants.h"
#include "Zarvo/Math/FunctionsAggregate.h"
#include "Zarvo/Math/Proxies.h"
#include "Zarvo/Math/SweptCurvesFunction.h"
#include "Zarvo/Math/SweptValues.h"
#include "Zarvo/Math/UnaryFunctions.h"
#include "Zarvo/Runtime/ObjectsFactory.h"
#include "Zarvo/Serialization/DataBuffer.h"
#include "Zarvo/Serialization/MemDataObject.h"

using namespace Zarvo;
using namespace Zarvo::Math;
using namespace ZarvoTest;
using Zarvo::Audio::DSP::Algorithm::CBiquadFrequencyResponse;
using Zarvo::Audio::DSP::Algorithm::CBiquadGain;
using Zarvo::Audio::DSP::Algorithm::CBiquadPhaseShift;
namespace FL = Zarvo::Math::FunctionsLibrary;

namespace
{

struct SCoefficients
{
    double c0, c1, c2, f1, f2;
};

template <class R> R Response(const SCoefficients& c, double sampleRate)
{
    R response;
    response.SetCoefficients(c.c0, c.c1, c.c2, c.f1, c.f2);
    response.SetInvSampleRate(1.0 / sampleRate);
    return response;
}

const SCoefficients kSections[] = {
    {1.0, 0.0, 0.0, 0.0, 0.0},
    {0.5, -0.25, 0.125, 1.2, -0.5},
    {1.02, -1.9, 0.9, 1.91, -0.93},
    {0.2, 0.4, 0.2, -0.3, -0.1},
};

::testing::AssertionResult SameValues(const CBiquadFrequencyResponse& a, const CBiquadFrequencyResponse& b)
{
    if (a.GetInputCoeff0() == b.GetInputCoeff0() && a.GetInputCoeff1() == b.GetInputCoeff1() &&
        a.GetInputCoeff2() == b.GetInputCoeff2() && a.GetOutputCoeff1() == b.GetOutputCoeff1() &&
        a.GetOutputCoeff2() == b.GetOutputCoeff2() && a.GetInvSampleRate() == b.GetInvSampleRate())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the six values differ";
}

} // namespace

TEST(BiquadResponse, GainAtZeroHertzIsTheRatioOfTheCoefficientSums)
{
    for (const SCoefficients& c : kSections)
    {
        const CBiquadGain gain = Response<CBiquadGain>(c, 44100.0);
        const double expected = std::fabs(c.c0 + c.c1 + c.c2) / std::fabs(1.0 - c.f1 - c.f2);
        EXPECT_EQ(gain.GetValue(0.0f), static_cast<float>(expected));
    }
}

TEST(BiquadResponse, IsEvaluatedAtHalfTheSampleRateAndZeroAbove)
{
    // 65536 Hz makes half the rate exact: 32768 Hz is t = 0.5.
    const SCoefficients c = {0.5, -0.25, 0.125, 1.2, -0.5};
    const CBiquadGain gain = Response<CBiquadGain>(c, 65536.0);
    const CBiquadPhaseShift phase = Response<CBiquadPhaseShift>({0.0, 1.0, 0.0, 0.0, 0.0}, 65536.0);
    const float nyquist = 32768.0f;
    const float above = std::nextafter(nyquist, 1e9f);
    // At pi: |c0 - c1 + c2| / |1 + f1 - f2|.
    EXPECT_NEAR(gain.GetValue(nyquist), std::fabs(0.5 + 0.25 + 0.125) / std::fabs(1.0 + 1.2 + 0.5), 1e-6);
    EXPECT_EQ(gain.GetValue(above), 0.0f);
    EXPECT_EQ(gain.GetValue(1e6f), 0.0f);
    EXPECT_NEAR(phase.GetValue(nyquist), 0.5f, 1e-6);
    EXPECT_EQ(phase.GetValue(above), 0.0f);
}

TEST(BiquadResponse, PhaseIsTheLagInTurns)
{
    // c0 = 1: no phase anywhere.
    const CBiquadPhaseShift unity = Response<CBiquadPhaseShift>(kSections[0], 44100.0);
    for (float f : {0.0f, 20.0f, 1000.0f, 11025.0f, 22050.0f})
        EXPECT_EQ(unity.GetValue(f), 0.0f) << f;

    // A one-sample delay lags by f / rate turns.
    const CBiquadPhaseShift delay = Response<CBiquadPhaseShift>({0.0, 1.0, 0.0, 0.0, 0.0}, 44100.0);
    EXPECT_NEAR(delay.GetValue(11025.0f), 0.25f, 1e-6);
    EXPECT_NEAR(delay.GetValue(4410.0f), 0.1f, 1e-6);

    // A pole alone: 1 / (1 - 0.5 z^-1) at a quarter of the rate lags by
    // atan(0.5); the denominator's phase is taken in [0, 1), so the
    // difference comes out one turn lower.
    const CBiquadPhaseShift pole = Response<CBiquadPhaseShift>({1.0, 0.0, 0.0, 0.5, 0.0}, 44100.0);
    EXPECT_NEAR(pole.GetValue(11025.0f), std::atan(0.5) / 6.283185307179586 - 1.0, 1e-6);
    // An all-zero section has no phase: its numerator is the origin.
    const CBiquadPhaseShift zero = Response<CBiquadPhaseShift>({0.0, 0.0, 0.0, 0.0, 0.0}, 44100.0);
    EXPECT_EQ(zero.GetValue(1000.0f), 0.0f);
}

TEST(BiquadResponse, GainMatchesTheTransferFunctionEverywhere)
{
    const SCoefficients c = kSections[2];
    const CBiquadGain gain = Response<CBiquadGain>(c, 48000.0);
    for (double f = 10.0; f < 24000.0; f *= 1.7)
    {
        const double w = 6.283185307179586 * f / 48000.0;
        const std::complex<double> z1 = std::polar(1.0, -w);
        const std::complex<double> h =
            (c.c0 + c.c1 * z1 + c.c2 * z1 * z1) / (1.0 - c.f1 * z1 - c.f2 * z1 * z1);
        EXPECT_NEAR(gain.GetValue(static_cast<float>(f)) / std::abs(h), 1.0, 1e-6) << f;
    }
}

TEST(BiquadResponse, StoresItsSixValuesByNameAndReadsThemBack)
{
    CBiquadPhaseShift phase = Response<CBiquadPhaseShift>(kSections[1], 96000.0);
    Serialization::CMemDataObject stream;
    ASSERT_TRUE(phase.Serialize(stream));
    double value = 0.0;
    ASSERT_TRUE(stream.ReadDouble("outputCoeff1", value));
    EXPECT_EQ(value, 1.2);
    ASSERT_TRUE(stream.ReadDouble("invSampleRate", value));
    EXPECT_EQ(value, 1.0 / 96000.0);

    CBiquadPhaseShift copy;
    EXPECT_TRUE(copy.DeSerialize(stream));
    EXPECT_TRUE(SameValues(copy, phase));

    // A missing value fails the read and leaves that value unchanged; the
    // others are read.
    Serialization::CMemDataObject partial;
    partial.WriteDouble("inputCoeff0", 3.0);
    CBiquadGain gain = Response<CBiquadGain>(kSections[1], 44100.0);
    EXPECT_FALSE(gain.DeSerialize(partial));
    EXPECT_EQ(gain.GetInputCoeff0(), 3.0);
    EXPECT_EQ(gain.GetInputCoeff1(), -0.25);
    EXPECT_EQ(gain.GetInvSampleRate(), 1.0 / 44100.0);
}

TEST(BiquadResponse, ClonesAndPolymorphicCopiesKeepTheValues)
{
    Audio::DSP::RegisterDSPClasses();
    const CBiquadGain gain = Response<CBiquadGain>(kSections[2], 44100.0);
    const CBiquadPhaseShift phase = Response<CBiquadPhaseShift>(kSections[2], 44100.0);

    std::unique_ptr<IFunction> gainClone(gain.Clone());
    std::unique_ptr<IFunction> phaseClone(phase.Clone());
    EXPECT_STREQ(gainClone->GetTypeId(), "{F5A5C4CC-51D6-49ec-A269-A3B2B1E8037E}");
    EXPECT_STREQ(phaseClone->GetTypeId(), "{EAC674E4-4C25-46bd-8D83-F9BB83604BA7}");
    EXPECT_TRUE(SameValues(dynamic_cast<CBiquadGain&>(*gainClone), gain));
    EXPECT_TRUE(SameValues(dynamic_cast<CBiquadPhaseShift&>(*phaseClone), phase));

    const std::vector<float> frequencies = {0.0f, 50.0f, 1000.0f, 15000.0f, 22050.0f, 30000.0f};
    for (const IFunction* original :
         {static_cast<const IFunction*>(&gain), static_cast<const IFunction*>(&phase)})
    {
        std::unique_ptr<IFunction> copies[] = {RoundTrip<IFunction>(*original),
                                               XmlRoundTrip<IFunction>(*original)};
        for (const auto& copy : copies)
        {
            ASSERT_NE(copy, nullptr);
            EXPECT_STREQ(copy->GetTypeId(), original->GetTypeId());
            for (float f : frequencies)
                EXPECT_TRUE(SameFloat(copy->GetValue(f), original->GetValue(f))) << f;
        }
    }
}

TEST(BiquadResponse, TheRegistryMakesBothClassesUnderBothKeysWithSixZeros)
{
    Audio::DSP::RegisterDSPClasses();
    Runtime::CObjectsFactory& registry = Runtime::CObjectsFactory::Instance();
    for (const char* classId : {Runtime::CLSID_CBiquadGain, Runtime::CLSID_CBiquadPhaseShift})
    {
        std::unique_ptr<IFunction> asInterface(
            static_cast<IFunction*>(registry.Create(classId, Runtime::IID_IFunction)));
        ASSERT_NE(asInterface, nullptr) << classId;
        EXPECT_STREQ(asInterface->GetTypeId(), classId);
        const auto& values = dynamic_cast<const CBiquadFrequencyResponse&>(*asInterface);
        EXPECT_TRUE(SameValues(values, CBiquadGain()));
        EXPECT_EQ(values.GetInputCoeff0(), 0.0);
        EXPECT_EQ(values.GetInvSampleRate(), 0.0);
    }
    std::unique_ptr<CBiquadGain> gain(static_cast<CBiquadGain*>(registry.Create(Runtime::CLSID_CBiquadGain)));
    std::unique_ptr<CBiquadPhaseShift> phase(
        static_cast<CBiquadPhaseShift*>(registry.Create(Runtime::CLSID_CBiquadPhaseShift)));
    ASSERT_NE(gain, nullptr);
    ASSERT_NE(phase, nullptr);
    EXPECT_TRUE(SameValues(*gain, CBiquadGain()));
    EXPECT_TRUE(SameValues(*phase, CBiquadGain()));
    for (float f : {0.0f, 100.0f, 20000.0f})
        EXPECT_EQ(gain->GetValue(f), 0.0f);
}

namespace
{

// How to delete what the registry made as a class itself, for every class
// that the math and DSP registrations create.
template <class C> void DeleteAs(void* object)
{
    delete static_cast<C*>(object);
}

const std::map<std::string, void (*)(void*)>& ClassDeleters()
{
#define ZARVO_TEST_UNARY(f)                                                                                  \
    {                                                                                                        \
        Runtime::CLSID_TFunction_##f, &DeleteAs<TFunction<&FL::f>>                                           \
    }
#define ZARVO_TEST_BINARY(f)                                                                                 \
    {                                                                                                        \
        Runtime::CLSID_TBinaryFunction_##f, &DeleteAs<TBinaryFunction<&FL::f>>                               \
    }
    static const std::map<std::string, void (*)(void*)> deleters = {
        {Runtime::CLSID_CDataBuffer, &DeleteAs<Serialization::CDataBuffer>},
        {Runtime::CLSID_CConstant, &DeleteAs<CConstant>},
        {Runtime::CLSID_CConstantFunction, &DeleteAs<CConstantFunction>},
        {Runtime::CLSID_CConstantBinaryFunction, &DeleteAs<CConstantBinaryFunction>},
        {Runtime::CLSID_CFunctionProxy, &DeleteAs<CFunctionProxy>},
        {Runtime::CLSID_CBinaryFunctionProxy, &DeleteAs<CBinaryFunctionProxy>},
        {Runtime::CLSID_CConstantComposition, &DeleteAs<CConstantComposition>},
        {Runtime::CLSID_CBinaryFunctionComposition, &DeleteAs<CBinaryFunctionComposition>},
        {Runtime::CLSID_CConstantsCombination, &DeleteAs<CConstantsCombination>},
        {Runtime::CLSID_CFunctionsCombination, &DeleteAs<CFunctionsCombination>},
        {Runtime::CLSID_CBinaryFunctionsCombination, &DeleteAs<CBinaryFunctionsCombination>},
        {Runtime::CLSID_CFunctionsComposition, &DeleteAs<CFunctionsComposition>},
        {Runtime::CLSID_TFunctionsOperation_Sum, &DeleteAs<TFunctionsOperation<&FL::Sum>>},
        {Runtime::CLSID_TFunctionsOperation_Difference, &DeleteAs<TFunctionsOperation<&FL::Difference>>},
        {Runtime::CLSID_TFunctionsOperation_Product, &DeleteAs<TFunctionsOperation<&FL::Product>>},
        {Runtime::CLSID_TFunctionsOperation_Division, &DeleteAs<TFunctionsOperation<&FL::Division>>},
        ZARVO_TEST_UNARY(Identity),
        ZARVO_TEST_UNARY(Negate),
        ZARVO_TEST_UNARY(Square),
        ZARVO_TEST_UNARY(SquareRoot),
        ZARVO_TEST_UNARY(Exp),
        ZARVO_TEST_UNARY(Log),
        ZARVO_TEST_UNARY(NormExp),
        ZARVO_TEST_UNARY(NormLog),
        ZARVO_TEST_UNARY(NormExp1),
        ZARVO_TEST_UNARY(NormLog1),
        ZARVO_TEST_UNARY(NormExp2),
        ZARVO_TEST_UNARY(NormLog2),
        ZARVO_TEST_UNARY(NormExp3),
        ZARVO_TEST_UNARY(NormLog3),
        ZARVO_TEST_UNARY(TodB),
        ZARVO_TEST_UNARY(FromdB),
        ZARVO_TEST_UNARY(Not),
        ZARVO_TEST_UNARY(Cos),
        ZARVO_TEST_UNARY(Sin),
        ZARVO_TEST_UNARY(Tan),
        ZARVO_TEST_UNARY(Cosh),
        ZARVO_TEST_UNARY(Sinh),
        ZARVO_TEST_UNARY(Tanh),
        ZARVO_TEST_UNARY(Floor),
        ZARVO_TEST_UNARY(Ceil),
        ZARVO_TEST_UNARY(Round),
        ZARVO_TEST_UNARY(Abs),
        ZARVO_TEST_BINARY(Average),
        ZARVO_TEST_BINARY(Max),
        ZARVO_TEST_BINARY(Min),
        ZARVO_TEST_BINARY(Sum),
        ZARVO_TEST_BINARY(Difference),
        ZARVO_TEST_BINARY(Product),
        ZARVO_TEST_BINARY(Power),
        ZARVO_TEST_BINARY(Division),
        ZARVO_TEST_BINARY(Module),
        ZARVO_TEST_BINARY(Distance),
        ZARVO_TEST_BINARY(Equality),
        ZARVO_TEST_BINARY(NotEqual),
        ZARVO_TEST_BINARY(LowerThan),
        ZARVO_TEST_BINARY(LowerThanEqual),
        ZARVO_TEST_BINARY(GreaterThan),
        ZARVO_TEST_BINARY(GreaterThanEqual),
        ZARVO_TEST_BINARY(And),
        ZARVO_TEST_BINARY(Or),
        ZARVO_TEST_BINARY(X),
        ZARVO_TEST_BINARY(Y),
        {Runtime::CLSID_CSweptCurvesFunction, &DeleteAs<CSweptCurvesFunction>},
        {Runtime::CLSID_CSweptValues, &DeleteAs<CSweptValues>},
        {Runtime::CLSID_CBiquadGain, &DeleteAs<CBiquadGain>},
        {Runtime::CLSID_CBiquadPhaseShift, &DeleteAs<CBiquadPhaseShift>},
    };
#undef ZARVO_TEST_UNARY
#undef ZARVO_TEST_BINARY
    return deleters;
}

} // namespace

TEST(DSPRegistrations, CreateExactlyTheFoundationMathAndDSPRowsOfTheTable)
{
    Audio::DSP::RegisterDSPClasses();
    Audio::DSP::RegisterDSPClasses();

    int dspRows = 0;
    for (const SIdentifierRow& row : kIdentifierRows)
        dspRows += row.registrar == ERegistrar::kDsp ? 1 : 0;
    EXPECT_EQ(dspRows, 2);
    EXPECT_EQ(ClassDeleters().size(), 67u);

    ExpectRegistrations({ERegistrar::kFoundation, ERegistrar::kMath, ERegistrar::kDsp},
                        [](const SIdentifierRow& row, const char* interfaceId, void* object)
                        {
                            if (std::strcmp(interfaceId, row.text) != 0)
                            {
                                // Created as its interface.
                                if (std::strcmp(interfaceId, Runtime::IID_IFunction) == 0)
                                    delete static_cast<IFunction*>(object);
                                else if (std::strcmp(interfaceId, Runtime::IID_IConstant) == 0)
                                    delete static_cast<IConstant*>(object);
                                else if (std::strcmp(interfaceId, Runtime::IID_IBinaryFunction) == 0)
                                    delete static_cast<IBinaryFunction*>(object);
                                else
                                    ADD_FAILURE() << row.name << " made as " << interfaceId;
                                return;
                            }
                            const auto found = ClassDeleters().find(row.text);
                            ASSERT_NE(found, ClassDeleters().end()) << row.name;
                            found->second(object);
                        });
    // The foundation's key, the math library's 128 and the DSP library's 4.
    EXPECT_EQ(Runtime::CObjectsFactory::Instance().GetCount(), 133);
}
