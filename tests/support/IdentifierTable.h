#pragma once

// The class and interface identifiers that stored data contains, as the
// table of the format lists them, and a check of the process-wide object
// registry against it. A test program calls the registration functions it
// links, then ExpectRegistrations with the registrars it called: each class
// of those registrars must be creatable exactly through its pairs, every
// other pair must give null, and the registry must hold exactly those keys.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>

#include "Zarvo/Runtime/ClassIds.h"
#include "Zarvo/Runtime/ObjectsFactory.h"

namespace ZarvoTest
{

using namespace Zarvo;

enum class EIdentifierKind
{
    kInterface,       // an interface identifier
    kReportedClass,   // a class identifier that is reported, never created
    kRegisteredClass, // a class that the registry creates
};

// The library whose registration function registers a class.
enum class ERegistrar
{
    kNone,
    kFoundation,
    kMath,
    kDsp,
    kPluginCore,
};

struct SIdentifierRow
{
    EIdentifierKind kind;
    const char* name;
    const char* text;     // the identifier, as stored data holds it
    const char* constant; // the library's definition
    // The interface a registered class is also created through; null when
    // it is created only as itself.
    const char* alsoAs;
    ERegistrar registrar;
};

inline const SIdentifierRow kIdentifierRows[] = {
    {EIdentifierKind::kInterface, "IConstant", "{EAD44198-7EE3-4880-BC12-476597EF40AA}",
     Runtime::IID_IConstant, nullptr, ERegistrar::kNone},
    {EIdentifierKind::kInterface, "IFunction", "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}",
     Runtime::IID_IFunction, nullptr, ERegistrar::kNone},
    {EIdentifierKind::kInterface, "IBinaryFunction", "{C3FE0CFA-7AAC-413b-B803-A9B885B86EE1}",
     Runtime::IID_IBinaryFunction, nullptr, ERegistrar::kNone},
    {EIdentifierKind::kInterface, "IRefreshTime", "{27D125AE-F5BF-49a3-BFC1-50C5E94910B9}",
     Runtime::IID_IRefreshTime, nullptr, ERegistrar::kNone},
    {EIdentifierKind::kInterface, "IConstAction", "{4C631B07-8FDD-4987-9124-736B79C0F3E0}",
     Runtime::IID_IConstAction, nullptr, ERegistrar::kNone},
    {EIdentifierKind::kInterface, "IConstParamInfo", "{DFBF1DCC-A091-49ea-A2A0-6A347FDEB201}",
     Runtime::IID_IConstParamInfo, nullptr, ERegistrar::kNone},
    {EIdentifierKind::kInterface, "TICaptureObject<float, IConstParamInfo>",
     "{0EDF723E-2CF6-4a83-A57A-8BEA35A7C866}", Runtime::IID_TICaptureObject_Param, nullptr,
     ERegistrar::kNone},
    {EIdentifierKind::kInterface, "TICaptureObject<IFunction const&, IConstCurveInfo>",
     "{AED469E0-03FF-49c1-B1C6-EE8EFB1A691B}", Runtime::IID_TICaptureObject_Curve, nullptr,
     ERegistrar::kNone},
    {EIdentifierKind::kInterface, "TICaptureObject<IBinaryFunction const&, IConstSurfaceInfo>",
     "{98B642F9-935C-4f63-94FD-66A23E6E11B2}", Runtime::IID_TICaptureObject_Surface, nullptr,
     ERegistrar::kNone},
    {EIdentifierKind::kInterface, "TICaptureObject<char const*, IConstStringInfo>",
     "{1D41C51D-D802-4836-BFC9-14D33EDE6974}", Runtime::IID_TICaptureObject_String, nullptr,
     ERegistrar::kNone},
    {EIdentifierKind::kInterface, "TIConstCaptureObject<float, IConstParamInfo>",
     "{99671D9A-E4F3-4fd8-BCCD-6F28E23A6B3F}", Runtime::IID_TIConstCaptureObject_Param, nullptr,
     ERegistrar::kNone},
    {EIdentifierKind::kInterface, "TIConstCaptureObject<IFunction const&, IConstCurveInfo>",
     "{AAFF14E1-90D5-4e7b-96A5-FB6FE8A42F04}", Runtime::IID_TIConstCaptureObject_Curve, nullptr,
     ERegistrar::kNone},
    {EIdentifierKind::kInterface, "TIConstCaptureObject<IBinaryFunction const&, IConstSurfaceInfo>",
     "{72BCFC64-1048-4321-BA13-3A56808BD2F3}", Runtime::IID_TIConstCaptureObject_Surface, nullptr,
     ERegistrar::kNone},
    {EIdentifierKind::kInterface, "TIConstCaptureObject<char const*, IConstStringInfo>",
     "{30196F3F-B5D5-4571-930A-83D3F0E32D16}", Runtime::IID_TIConstCaptureObject_String, nullptr,
     ERegistrar::kNone},
    {EIdentifierKind::kInterface, "IValueChangedEventProvider", "{DC3A7CEB-F679-4717-9E05-43AA308C0208}",
     Runtime::IID_IValueChangedEventProvider, nullptr, ERegistrar::kNone},
    {EIdentifierKind::kInterface, "IConstCollection", "{678763D0-382C-4946-A1B9-5F13ACD72127}",
     Runtime::IID_IConstCollection, nullptr, ERegistrar::kNone},
    {EIdentifierKind::kInterface, "ICollection", "{933F7F5A-E9E7-41f1-BD26-D139A3175F33}",
     Runtime::IID_ICollection, nullptr, ERegistrar::kNone},
    {EIdentifierKind::kReportedClass, "Zarvo::Runtime::CDynamicObject",
     "{333790A5-1B99-4191-9302-B44A3503D4E4}", Runtime::CLSID_CDynamicObject, nullptr, ERegistrar::kNone},
    {EIdentifierKind::kReportedClass, "Zarvo::Audio::Plugin::CAudioPluginDefaultSettings",
     "{E3E4C470-BBE8-4383-BC84-49C4C2313F9E}", Runtime::CLSID_CAudioPluginDefaultSettings, nullptr,
     ERegistrar::kNone},
    {EIdentifierKind::kRegisteredClass, "CBinaryFunctionComposition",
     "{D9BEEC6F-C530-46c7-A19C-FF009E5E2C26}", Runtime::CLSID_CBinaryFunctionComposition,
     Runtime::IID_IBinaryFunction, ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TBinaryFunction<&FunctionsLibrary::Average>",
     "{9038848C-7E52-4f6e-AE4A-ED90434DA85A}", Runtime::CLSID_TBinaryFunction_Average,
     Runtime::IID_IBinaryFunction, ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TBinaryFunction<&FunctionsLibrary::Max>",
     "{B48E24EF-CB0D-4bc6-B55E-370474A89CE7}", Runtime::CLSID_TBinaryFunction_Max,
     Runtime::IID_IBinaryFunction, ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TBinaryFunction<&FunctionsLibrary::Min>",
     "{95C6E20A-3D3C-4087-AE9E-33900A0BE55C}", Runtime::CLSID_TBinaryFunction_Min,
     Runtime::IID_IBinaryFunction, ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TBinaryFunction<&FunctionsLibrary::Sum>",
     "{A5E6BA89-DBC5-4659-BCAB-6CAD11C0FDB3}", Runtime::CLSID_TBinaryFunction_Sum,
     Runtime::IID_IBinaryFunction, ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TBinaryFunction<&FunctionsLibrary::Difference>",
     "{B32E9916-D75D-4a9f-B240-C07B49A87E16}", Runtime::CLSID_TBinaryFunction_Difference,
     Runtime::IID_IBinaryFunction, ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TBinaryFunction<&FunctionsLibrary::Product>",
     "{6CD1764A-CCA1-4872-B522-E5D286388A08}", Runtime::CLSID_TBinaryFunction_Product,
     Runtime::IID_IBinaryFunction, ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TBinaryFunction<&FunctionsLibrary::Power>",
     "{F9BD87B6-6B43-4678-BF35-84EB34DC47C2}", Runtime::CLSID_TBinaryFunction_Power,
     Runtime::IID_IBinaryFunction, ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TBinaryFunction<&FunctionsLibrary::Division>",
     "{B5669294-5F80-4c67-B405-5D4B61363532}", Runtime::CLSID_TBinaryFunction_Division,
     Runtime::IID_IBinaryFunction, ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TBinaryFunction<&FunctionsLibrary::Module>",
     "{5300A115-1DD0-4694-B21A-6D6E1232AF8A}", Runtime::CLSID_TBinaryFunction_Module,
     Runtime::IID_IBinaryFunction, ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TBinaryFunction<&FunctionsLibrary::Distance>",
     "{9704DD1D-629D-45ea-AB62-D54657D47EC9}", Runtime::CLSID_TBinaryFunction_Distance,
     Runtime::IID_IBinaryFunction, ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TBinaryFunction<&FunctionsLibrary::Equality>",
     "{63B8D979-D152-438a-87B6-B48231AA2B6E}", Runtime::CLSID_TBinaryFunction_Equality,
     Runtime::IID_IBinaryFunction, ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TBinaryFunction<&FunctionsLibrary::NotEqual>",
     "{BA4B3571-18B4-41af-90BE-C43889CFB186}", Runtime::CLSID_TBinaryFunction_NotEqual,
     Runtime::IID_IBinaryFunction, ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TBinaryFunction<&FunctionsLibrary::LowerThan>",
     "{A8DC6D2E-36B4-4c13-859A-A79594E40ABA}", Runtime::CLSID_TBinaryFunction_LowerThan,
     Runtime::IID_IBinaryFunction, ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TBinaryFunction<&FunctionsLibrary::LowerThanEqual>",
     "{AEE0F237-8EEC-43fc-B440-EFA3DC05AA2E}", Runtime::CLSID_TBinaryFunction_LowerThanEqual,
     Runtime::IID_IBinaryFunction, ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TBinaryFunction<&FunctionsLibrary::GreaterThan>",
     "{7C4EE5B2-03D0-4d5c-A040-35E565535C0A}", Runtime::CLSID_TBinaryFunction_GreaterThan,
     Runtime::IID_IBinaryFunction, ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TBinaryFunction<&FunctionsLibrary::GreaterThanEqual>",
     "{1840E00F-B2A7-46e7-B48B-79ECC2E61AEA}", Runtime::CLSID_TBinaryFunction_GreaterThanEqual,
     Runtime::IID_IBinaryFunction, ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TBinaryFunction<&FunctionsLibrary::And>",
     "{CB069C1A-0CF5-46e2-B43F-E0DDDCDC739F}", Runtime::CLSID_TBinaryFunction_And,
     Runtime::IID_IBinaryFunction, ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TBinaryFunction<&FunctionsLibrary::Or>",
     "{31547569-62DE-4f2d-817B-E272ACD7E188}", Runtime::CLSID_TBinaryFunction_Or,
     Runtime::IID_IBinaryFunction, ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TBinaryFunction<&FunctionsLibrary::X>",
     "{665E9CCB-3130-40d1-A010-CF45501EF826}", Runtime::CLSID_TBinaryFunction_X, Runtime::IID_IBinaryFunction,
     ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TBinaryFunction<&FunctionsLibrary::Y>",
     "{5B8476AC-CC3B-4cd5-9F3B-3AB71CE7E2D0}", Runtime::CLSID_TBinaryFunction_Y, Runtime::IID_IBinaryFunction,
     ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "CBinaryFunctionProxy", "{3F409A8F-20F5-4531-80DA-99441215C125}",
     Runtime::CLSID_CBinaryFunctionProxy, Runtime::IID_IBinaryFunction, ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "CBinaryFunctionsCombination",
     "{A8FBFEF4-0FFE-41a6-83AC-D8B94B84AABF}", Runtime::CLSID_CBinaryFunctionsCombination,
     Runtime::IID_IBinaryFunction, ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "Zarvo::Audio::DSP::Algorithm::CBiquadGain",
     "{F5A5C4CC-51D6-49ec-A269-A3B2B1E8037E}", Runtime::CLSID_CBiquadGain, Runtime::IID_IFunction,
     ERegistrar::kDsp},
    {EIdentifierKind::kRegisteredClass, "Zarvo::Audio::DSP::Algorithm::CBiquadPhaseShift",
     "{EAC674E4-4C25-46bd-8D83-F9BB83604BA7}", Runtime::CLSID_CBiquadPhaseShift, Runtime::IID_IFunction,
     ERegistrar::kDsp},
    {EIdentifierKind::kRegisteredClass, "CConstant", "{8794ACBA-1CC8-4ab8-902F-3A2C352E66CE}",
     Runtime::CLSID_CConstant, Runtime::IID_IConstant, ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "CConstantBinaryFunction", "{D21815E0-885C-4996-B493-90E08E953055}",
     Runtime::CLSID_CConstantBinaryFunction, Runtime::IID_IBinaryFunction, ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "CConstantComposition", "{83F37E7C-0ABF-4083-9F35-DD6310CC0951}",
     Runtime::CLSID_CConstantComposition, Runtime::IID_IConstant, ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "CConstantFunction", "{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}",
     Runtime::CLSID_CConstantFunction, Runtime::IID_IFunction, ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "CConstantsCombination", "{5145420A-1DCF-449e-8AC4-0006CF96D0F2}",
     Runtime::CLSID_CConstantsCombination, Runtime::IID_IConstant, ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "Zarvo::Serialization::CDataBuffer",
     "{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}", Runtime::CLSID_CDataBuffer, nullptr, ERegistrar::kFoundation},
    {EIdentifierKind::kRegisteredClass, "TFunction<&FunctionsLibrary::Identity>",
     "{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}", Runtime::CLSID_TFunction_Identity, Runtime::IID_IFunction,
     ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TFunction<&FunctionsLibrary::Negate>",
     "{69196412-EAD8-45aa-B0F6-BD128B2E5E8E}", Runtime::CLSID_TFunction_Negate, Runtime::IID_IFunction,
     ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TFunction<&FunctionsLibrary::Square>",
     "{F31A0DDB-1670-420a-AA0B-4AED41271DBC}", Runtime::CLSID_TFunction_Square, Runtime::IID_IFunction,
     ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TFunction<&FunctionsLibrary::SquareRoot>",
     "{9BA5267D-D300-4315-8C25-BDF46423F139}", Runtime::CLSID_TFunction_SquareRoot, Runtime::IID_IFunction,
     ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TFunction<&FunctionsLibrary::Exp>",
     "{40211AEA-B310-4254-BE94-B7E5B99CE707}", Runtime::CLSID_TFunction_Exp, Runtime::IID_IFunction,
     ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TFunction<&FunctionsLibrary::Log>",
     "{7367BBAB-A156-48b9-A512-4F1912C56839}", Runtime::CLSID_TFunction_Log, Runtime::IID_IFunction,
     ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TFunction<&FunctionsLibrary::NormExp>",
     "{FB1F81BF-F8E7-40ba-8EBE-403988A2E994}", Runtime::CLSID_TFunction_NormExp, Runtime::IID_IFunction,
     ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TFunction<&FunctionsLibrary::NormLog>",
     "{94E073D9-BACD-49be-B08C-A70980F5E84E}", Runtime::CLSID_TFunction_NormLog, Runtime::IID_IFunction,
     ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TFunction<&FunctionsLibrary::NormExp1>",
     "{8D0E0F88-5C79-4f48-AD24-1C6BE1A8904B}", Runtime::CLSID_TFunction_NormExp1, Runtime::IID_IFunction,
     ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TFunction<&FunctionsLibrary::NormLog1>",
     "{10DF14BD-357A-4458-905B-369AD2FD8B21}", Runtime::CLSID_TFunction_NormLog1, Runtime::IID_IFunction,
     ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TFunction<&FunctionsLibrary::NormExp2>",
     "{47C095AC-4502-4b60-97D3-B3D3F3A7A87A}", Runtime::CLSID_TFunction_NormExp2, Runtime::IID_IFunction,
     ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TFunction<&FunctionsLibrary::NormLog2>",
     "{716AB1B3-FEA8-4dec-B3EA-99B1CCDF852D}", Runtime::CLSID_TFunction_NormLog2, Runtime::IID_IFunction,
     ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TFunction<&FunctionsLibrary::NormExp3>",
     "{F9CA1474-22AE-400b-AFC8-D9A077738A81}", Runtime::CLSID_TFunction_NormExp3, Runtime::IID_IFunction,
     ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TFunction<&FunctionsLibrary::NormLog3>",
     "{7F4CF089-3DF2-40e4-83F3-736603B40160}", Runtime::CLSID_TFunction_NormLog3, Runtime::IID_IFunction,
     ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TFunction<&FunctionsLibrary::TodB>",
     "{9C5BC273-DBD2-4900-B2C7-BAA8A4284487}", Runtime::CLSID_TFunction_TodB, Runtime::IID_IFunction,
     ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TFunction<&FunctionsLibrary::FromdB>",
     "{18C4A2D7-BD79-486a-B12E-B21F32FBBF0F}", Runtime::CLSID_TFunction_FromdB, Runtime::IID_IFunction,
     ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TFunction<&FunctionsLibrary::Not>",
     "{F6D3F1CB-9FC7-414e-A0EF-A5D60928AC52}", Runtime::CLSID_TFunction_Not, Runtime::IID_IFunction,
     ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TFunction<&FunctionsLibrary::Cos>",
     "{8D84EA0E-1D78-4169-96A2-A6C37A8ACD46}", Runtime::CLSID_TFunction_Cos, Runtime::IID_IFunction,
     ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TFunction<&FunctionsLibrary::Sin>",
     "{50F1B4E0-13CD-42b1-AD49-4D63F0CF2432}", Runtime::CLSID_TFunction_Sin, Runtime::IID_IFunction,
     ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TFunction<&FunctionsLibrary::Tan>",
     "{4E0F4888-B561-4e5a-9563-315B667D1E18}", Runtime::CLSID_TFunction_Tan, Runtime::IID_IFunction,
     ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TFunction<&FunctionsLibrary::Cosh>",
     "{83C7C189-D7BB-4b92-899F-892D82545E44}", Runtime::CLSID_TFunction_Cosh, Runtime::IID_IFunction,
     ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TFunction<&FunctionsLibrary::Sinh>",
     "{07429AE8-D018-4df8-B2F3-C9534773818F}", Runtime::CLSID_TFunction_Sinh, Runtime::IID_IFunction,
     ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TFunction<&FunctionsLibrary::Tanh>",
     "{37350F24-0D6A-43ac-BAF2-EC78838DA237}", Runtime::CLSID_TFunction_Tanh, Runtime::IID_IFunction,
     ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TFunction<&FunctionsLibrary::Floor>",
     "{D40F8690-718C-4618-8C0F-0557C0DE4093}", Runtime::CLSID_TFunction_Floor, Runtime::IID_IFunction,
     ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TFunction<&FunctionsLibrary::Ceil>",
     "{BC7532AE-67AC-4498-9173-B49FBADBBCD8}", Runtime::CLSID_TFunction_Ceil, Runtime::IID_IFunction,
     ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TFunction<&FunctionsLibrary::Round>",
     "{D5FB4F0A-614D-422e-877F-87FB9894ADCB}", Runtime::CLSID_TFunction_Round, Runtime::IID_IFunction,
     ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TFunction<&FunctionsLibrary::Abs>",
     "{7D162F87-5903-4052-9DE6-1A40211A5812}", Runtime::CLSID_TFunction_Abs, Runtime::IID_IFunction,
     ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "CFunctionProxy", "{709DCE8B-8C2B-44c4-AF00-EF02D7F53121}",
     Runtime::CLSID_CFunctionProxy, Runtime::IID_IFunction, ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "CFunctionsCombination", "{FA439331-DF20-4e00-8922-1FEEE83F9B39}",
     Runtime::CLSID_CFunctionsCombination, Runtime::IID_IFunction, ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "CFunctionsComposition", "{C6B18AB7-10C4-46c3-975E-91255060ECA9}",
     Runtime::CLSID_CFunctionsComposition, Runtime::IID_IFunction, ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TFunctionsOperation<&FunctionsLibrary::Difference>",
     "{F95377FF-6828-4a2d-8CB9-2A63C47EA65D}", Runtime::CLSID_TFunctionsOperation_Difference,
     Runtime::IID_IFunction, ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TFunctionsOperation<&FunctionsLibrary::Product>",
     "{3D5E106B-C306-476c-8817-24E755168A5C}", Runtime::CLSID_TFunctionsOperation_Product,
     Runtime::IID_IFunction, ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TFunctionsOperation<&FunctionsLibrary::Division>",
     "{41B8F3B2-540C-4c85-B874-FFA435C71129}", Runtime::CLSID_TFunctionsOperation_Division,
     Runtime::IID_IFunction, ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "TFunctionsOperation<&FunctionsLibrary::Sum>",
     "{B8280134-87FF-44ae-809E-1B645160B214}", Runtime::CLSID_TFunctionsOperation_Sum, Runtime::IID_IFunction,
     ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "Zarvo::Audio::Plugin::CMIDICCSetting",
     "{F6541269-6409-4db8-B203-22D1BA7AD106}", Runtime::CLSID_CMIDICCSetting, nullptr,
     ERegistrar::kPluginCore},
    {EIdentifierKind::kRegisteredClass, "CSweptCurvesFunction", "{D4E5AB2C-72BD-446e-BC18-BA7745DCA94A}",
     Runtime::CLSID_CSweptCurvesFunction, Runtime::IID_IBinaryFunction, ERegistrar::kMath},
    {EIdentifierKind::kRegisteredClass, "CSweptValues", "{852FDB81-5DDA-4440-9598-AF98A8CFBC3D}",
     Runtime::CLSID_CSweptValues, Runtime::IID_IFunction, ERegistrar::kMath},
};

constexpr int kIdentifierRowCount = static_cast<int>(sizeof(kIdentifierRows) / sizeof(kIdentifierRows[0]));

inline bool IsRegisteredBy(const SIdentifierRow& row, std::initializer_list<ERegistrar> registrars)
{
    for (ERegistrar registrar : registrars)
    {
        if (row.kind == EIdentifierKind::kRegisteredClass && row.registrar == registrar)
            return true;
    }
    return false;
}

// Deletes an object that the registry created for (row's class, interfaceId),
// through exactly that interface.
using FDestroyCreated = std::function<void(const SIdentifierRow& row, const char* interfaceId, void* object)>;

// Checks the process-wide registry after the registration functions of
// `registrars` ran (and no others).
inline void ExpectRegistrations(std::initializer_list<ERegistrar> registrars, const FDestroyCreated& destroy)
{
    Runtime::CObjectsFactory& registry = Runtime::CObjectsFactory::Instance();
    int expectedKeys = 0;
    for (const SIdentifierRow& row : kIdentifierRows)
    {
        if (row.kind != EIdentifierKind::kRegisteredClass)
            continue;
        const bool registered = IsRegisteredBy(row, registrars);
        if (registered)
            expectedKeys += row.alsoAs != nullptr ? 2 : 1;

        // Every identifier of the table as the interface, plus null and
        // the empty text.
        for (int i = -2; i < kIdentifierRowCount; ++i)
        {
            const char* interfaceId = i == -2 ? nullptr : i == -1 ? "" : kIdentifierRows[i].text;
            const bool expected = registered && interfaceId != nullptr &&
                                  (std::strcmp(interfaceId, row.text) == 0 ||
                                   (row.alsoAs != nullptr && std::strcmp(interfaceId, row.alsoAs) == 0));
            void* object = registry.Create(row.text, interfaceId);
            EXPECT_EQ(object != nullptr, expected)
                << row.name << " as " << (interfaceId != nullptr ? interfaceId : "(null)");
            if (object != nullptr)
                destroy(row, interfaceId, object);
        }

        void* self = registry.Create(row.text);
        EXPECT_EQ(self != nullptr, registered) << row.name << " as itself, one identifier";
        if (self != nullptr)
            destroy(row, row.text, self);

        // The same identifier with its letters' case changed is another
        // identifier.
        std::string other(row.text);
        for (char& c : other)
        {
            if (c >= 'a' && c <= 'f')
                c = static_cast<char>(c - 'a' + 'A');
            else if (c >= 'A' && c <= 'F')
                c = static_cast<char>(c - 'A' + 'a');
        }
        EXPECT_EQ(registry.Create(other.c_str(), other.c_str()), nullptr)
            << row.name << " with cases swapped";
        if (row.alsoAs != nullptr)
        {
            EXPECT_EQ(registry.Create(other.c_str(), row.alsoAs), nullptr)
                << row.name << " with cases swapped";
        }
    }
    EXPECT_EQ(registry.GetCount(), expectedKeys);
}

} // namespace ZarvoTest
