#pragma once

namespace Zarvo
{
namespace Runtime
{

// The class and interface identifiers of the framework. They are stored in
// presets, host chunks and settings files (as the "type" of a polymorphic
// member) and compared byte for byte, so their texts, including the mix of
// upper-case and lower-case hexadecimal digits, are fixed parts of those
// formats. Each text is defined once, here; every factory, GetTypeId and
// dynamic object reads these definitions.

// Interfaces that objects are created through (the function interfaces) or
// that dynamic objects are asked for.

// Zarvo::Math::IConstant
extern const char IID_IConstant[];
// Zarvo::Math::IFunction
extern const char IID_IFunction[];
// Zarvo::Math::IBinaryFunction
extern const char IID_IBinaryFunction[];
// Zarvo::Core::IRefreshTime
extern const char IID_IRefreshTime[];
// Zarvo::DataModel::Objects::IConstAction
extern const char IID_IConstAction[];
// Zarvo::DataModel::Objects::IConstParamInfo
extern const char IID_IConstParamInfo[];
// Zarvo::DataModel::TICaptureObject<float, IConstParamInfo>
extern const char IID_TICaptureObject_Param[];
// Zarvo::DataModel::TICaptureObject<IFunction const&, IConstCurveInfo>
extern const char IID_TICaptureObject_Curve[];
// Zarvo::DataModel::TICaptureObject<IBinaryFunction const&, IConstSurfaceInfo>
extern const char IID_TICaptureObject_Surface[];
// Zarvo::DataModel::TICaptureObject<char const*, IConstStringInfo>
extern const char IID_TICaptureObject_String[];
// Zarvo::DataModel::TIConstCaptureObject<float, IConstParamInfo>
extern const char IID_TIConstCaptureObject_Param[];
// Zarvo::DataModel::TIConstCaptureObject<IFunction const&, IConstCurveInfo>
extern const char IID_TIConstCaptureObject_Curve[];
// Zarvo::DataModel::TIConstCaptureObject<IBinaryFunction const&, IConstSurfaceInfo>
extern const char IID_TIConstCaptureObject_Surface[];
// Zarvo::DataModel::TIConstCaptureObject<char const*, IConstStringInfo>
extern const char IID_TIConstCaptureObject_String[];
// Zarvo::Core::IValueChangedEventProvider
extern const char IID_IValueChangedEventProvider[];
// Zarvo::DataModel::IConstCollection
extern const char IID_IConstCollection[];
// Zarvo::DataModel::ICollection
extern const char IID_ICollection[];

// Classes that report an identifier but are not created by the registry.

// Zarvo::Runtime::CDynamicObject
extern const char CLSID_CDynamicObject[];
// Zarvo::Audio::Plugin::CAudioPluginDefaultSettings
extern const char CLSID_CAudioPluginDefaultSettings[];

// Classes that the object registry creates (function-library templates are
// named after the library function they are instantiated on).

// Zarvo::Math::CBinaryFunctionComposition
extern const char CLSID_CBinaryFunctionComposition[];
// TBinaryFunction<&FunctionsLibrary::Average>
extern const char CLSID_TBinaryFunction_Average[];
// TBinaryFunction<&FunctionsLibrary::Max>
extern const char CLSID_TBinaryFunction_Max[];
// TBinaryFunction<&FunctionsLibrary::Min>
extern const char CLSID_TBinaryFunction_Min[];
// TBinaryFunction<&FunctionsLibrary::Sum>
extern const char CLSID_TBinaryFunction_Sum[];
// TBinaryFunction<&FunctionsLibrary::Difference>
extern const char CLSID_TBinaryFunction_Difference[];
// TBinaryFunction<&FunctionsLibrary::Product>
extern const char CLSID_TBinaryFunction_Product[];
// TBinaryFunction<&FunctionsLibrary::Power>
extern const char CLSID_TBinaryFunction_Power[];
// TBinaryFunction<&FunctionsLibrary::Division>
extern const char CLSID_TBinaryFunction_Division[];
// TBinaryFunction<&FunctionsLibrary::Module>
extern const char CLSID_TBinaryFunction_Module[];
// TBinaryFunction<&FunctionsLibrary::Distance>
extern const char CLSID_TBinaryFunction_Distance[];
// TBinaryFunction<&FunctionsLibrary::Equality>
extern const char CLSID_TBinaryFunction_Equality[];
// TBinaryFunction<&FunctionsLibrary::NotEqual>
extern const char CLSID_TBinaryFunction_NotEqual[];
// TBinaryFunction<&FunctionsLibrary::LowerThan>
extern const char CLSID_TBinaryFunction_LowerThan[];
// TBinaryFunction<&FunctionsLibrary::LowerThanEqual>
extern const char CLSID_TBinaryFunction_LowerThanEqual[];
// TBinaryFunction<&FunctionsLibrary::GreaterThan>
extern const char CLSID_TBinaryFunction_GreaterThan[];
// TBinaryFunction<&FunctionsLibrary::GreaterThanEqual>
extern const char CLSID_TBinaryFunction_GreaterThanEqual[];
// TBinaryFunction<&FunctionsLibrary::And>
extern const char CLSID_TBinaryFunction_And[];
// TBinaryFunction<&FunctionsLibrary::Or>
extern const char CLSID_TBinaryFunction_Or[];
// TBinaryFunction<&FunctionsLibrary::X>
extern const char CLSID_TBinaryFunction_X[];
// TBinaryFunction<&FunctionsLibrary::Y>
extern const char CLSID_TBinaryFunction_Y[];
// Zarvo::Math::CBinaryFunctionProxy
extern const char CLSID_CBinaryFunctionProxy[];
// Zarvo::Math::CBinaryFunctionsCombination
extern const char CLSID_CBinaryFunctionsCombination[];
// Zarvo::Audio::DSP::Algorithm::CBiquadGain
extern const char CLSID_CBiquadGain[];
// Zarvo::Audio::DSP::Algorithm::CBiquadPhaseShift
extern const char CLSID_CBiquadPhaseShift[];
// Zarvo::Math::CConstant
extern const char CLSID_CConstant[];
// Zarvo::Math::CConstantBinaryFunction
extern const char CLSID_CConstantBinaryFunction[];
// Zarvo::Math::CConstantComposition
extern const char CLSID_CConstantComposition[];
// Zarvo::Math::CConstantFunction
extern const char CLSID_CConstantFunction[];
// Zarvo::Math::CConstantsCombination
extern const char CLSID_CConstantsCombination[];
// Zarvo::Serialization::CDataBuffer
extern const char CLSID_CDataBuffer[];
// TFunction<&FunctionsLibrary::Identity>
extern const char CLSID_TFunction_Identity[];
// TFunction<&FunctionsLibrary::Negate>
extern const char CLSID_TFunction_Negate[];
// TFunction<&FunctionsLibrary::Square>
extern const char CLSID_TFunction_Square[];
// TFunction<&FunctionsLibrary::SquareRoot>
extern const char CLSID_TFunction_SquareRoot[];
// TFunction<&FunctionsLibrary::Exp>
extern const char CLSID_TFunction_Exp[];
// TFunction<&FunctionsLibrary::Log>
extern const char CLSID_TFunction_Log[];
// TFunction<&FunctionsLibrary::NormExp>
extern const char CLSID_TFunction_NormExp[];
// TFunction<&FunctionsLibrary::NormLog>
extern const char CLSID_TFunction_NormLog[];
// TFunction<&FunctionsLibrary::NormExp1>
extern const char CLSID_TFunction_NormExp1[];
// TFunction<&FunctionsLibrary::NormLog1>
extern const char CLSID_TFunction_NormLog1[];
// TFunction<&FunctionsLibrary::NormExp2>
extern const char CLSID_TFunction_NormExp2[];
// TFunction<&FunctionsLibrary::NormLog2>
extern const char CLSID_TFunction_NormLog2[];
// TFunction<&FunctionsLibrary::NormExp3>
extern const char CLSID_TFunction_NormExp3[];
// TFunction<&FunctionsLibrary::NormLog3>
extern const char CLSID_TFunction_NormLog3[];
// TFunction<&FunctionsLibrary::TodB>
extern const char CLSID_TFunction_TodB[];
// TFunction<&FunctionsLibrary::FromdB>
extern const char CLSID_TFunction_FromdB[];
// TFunction<&FunctionsLibrary::Not>
extern const char CLSID_TFunction_Not[];
// TFunction<&FunctionsLibrary::Cos>
extern const char CLSID_TFunction_Cos[];
// TFunction<&FunctionsLibrary::Sin>
extern const char CLSID_TFunction_Sin[];
// TFunction<&FunctionsLibrary::Tan>
extern const char CLSID_TFunction_Tan[];
// TFunction<&FunctionsLibrary::Cosh>
extern const char CLSID_TFunction_Cosh[];
// TFunction<&FunctionsLibrary::Sinh>
extern const char CLSID_TFunction_Sinh[];
// TFunction<&FunctionsLibrary::Tanh>
extern const char CLSID_TFunction_Tanh[];
// TFunction<&FunctionsLibrary::Floor>
extern const char CLSID_TFunction_Floor[];
// TFunction<&FunctionsLibrary::Ceil>
extern const char CLSID_TFunction_Ceil[];
// TFunction<&FunctionsLibrary::Round>
extern const char CLSID_TFunction_Round[];
// TFunction<&FunctionsLibrary::Abs>
extern const char CLSID_TFunction_Abs[];
// Zarvo::Math::CFunctionProxy
extern const char CLSID_CFunctionProxy[];
// Zarvo::Math::CFunctionsCombination
extern const char CLSID_CFunctionsCombination[];
// Zarvo::Math::CFunctionsComposition
extern const char CLSID_CFunctionsComposition[];
// TFunctionsOperation<&FunctionsLibrary::Difference>
extern const char CLSID_TFunctionsOperation_Difference[];
// TFunctionsOperation<&FunctionsLibrary::Product>
extern const char CLSID_TFunctionsOperation_Product[];
// TFunctionsOperation<&FunctionsLibrary::Division>
extern const char CLSID_TFunctionsOperation_Division[];
// TFunctionsOperation<&FunctionsLibrary::Sum>
extern const char CLSID_TFunctionsOperation_Sum[];
// Zarvo::Audio::Plugin::CMIDICCSetting
extern const char CLSID_CMIDICCSetting[];
// Zarvo::Math::CSweptCurvesFunction
extern const char CLSID_CSweptCurvesFunction[];
// Zarvo::Math::CSweptValues
extern const char CLSID_CSweptValues[];

} // namespace Runtime
} // namespace Zarvo
