#include "Zarvo/Runtime/ClassIds.h"

namespace Zarvo
{
namespace Runtime
{

const char IID_IConstant[] = "{EAD44198-7EE3-4880-BC12-476597EF40AA}";
const char IID_IFunction[] = "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}";
const char IID_IBinaryFunction[] = "{C3FE0CFA-7AAC-413b-B803-A9B885B86EE1}";
const char IID_IRefreshTime[] = "{27D125AE-F5BF-49a3-BFC1-50C5E94910B9}";
const char IID_IConstAction[] = "{4C631B07-8FDD-4987-9124-736B79C0F3E0}";
const char IID_IConstParamInfo[] = "{DFBF1DCC-A091-49ea-A2A0-6A347FDEB201}";
const char IID_TICaptureObject_Param[] = "{0EDF723E-2CF6-4a83-A57A-8BEA35A7C866}";
const char IID_TICaptureObject_Curve[] = "{AED469E0-03FF-49c1-B1C6-EE8EFB1A691B}";
const char IID_TICaptureObject_Surface[] = "{98B642F9-935C-4f63-94FD-66A23E6E11B2}";
const char IID_TICaptureObject_String[] = "{1D41C51D-D802-4836-BFC9-14D33EDE6974}";
const char IID_TIConstCaptureObject_Param[] = "{99671D9A-E4F3-4fd8-BCCD-6F28E23A6B3F}";
const char IID_TIConstCaptureObject_Curve[] = "{AAFF14E1-90D5-4e7b-96A5-FB6FE8A42F04}";
const char IID_TIConstCaptureObject_Surface[] = "{72BCFC64-1048-4321-BA13-3A56808BD2F3}";
const char IID_TIConstCaptureObject_String[] = "{30196F3F-B5D5-4571-930A-83D3F0E32D16}";
const char IID_IValueChangedEventProvider[] = "{DC3A7CEB-F679-4717-9E05-43AA308C0208}";
const char IID_IConstCollection[] = "{678763D0-382C-4946-A1B9-5F13ACD72127}";
const char IID_ICollection[] = "{933F7F5A-E9E7-41f1-BD26-D139A3175F33}";
const char CLSID_CDynamicObject[] = "{333790A5-1B99-4191-9302-B44A3503D4E4}";
const char CLSID_CAudioPluginDefaultSettings[] = "{E3E4C470-BBE8-4383-BC84-49C4C2313F9E}";
const char CLSID_CBinaryFunctionComposition[] = "{D9BEEC6F-C530-46c7-A19C-FF009E5E2C26}";
const char CLSID_TBinaryFunction_Average[] = "{9038848C-7E52-4f6e-AE4A-ED90434DA85A}";
const char CLSID_TBinaryFunction_Max[] = "{B48E24EF-CB0D-4bc6-B55E-370474A89CE7}";
const char CLSID_TBinaryFunction_Min[] = "{95C6E20A-3D3C-4087-AE9E-33900A0BE55C}";
const char CLSID_TBinaryFunction_Sum[] = "{A5E6BA89-DBC5-4659-BCAB-6CAD11C0FDB3}";
const char CLSID_TBinaryFunction_Difference[] = "{B32E9916-D75D-4a9f-B240-C07B49A87E16}";
const char CLSID_TBinaryFunction_Product[] = "{6CD1764A-CCA1-4872-B522-E5D286388A08}";
const char CLSID_TBinaryFunction_Power[] = "{F9BD87B6-6B43-4678-BF35-84EB34DC47C2}";
const char CLSID_TBinaryFunction_Division[] = "{B5669294-5F80-4c67-B405-5D4B61363532}";
const char CLSID_TBinaryFunction_Module[] = "{5300A115-1DD0-4694-B21A-6D6E1232AF8A}";
const char CLSID_TBinaryFunction_Distance[] = "{9704DD1D-629D-45ea-AB62-D54657D47EC9}";
const char CLSID_TBinaryFunction_Equality[] = "{63B8D979-D152-438a-87B6-B48231AA2B6E}";
const char CLSID_TBinaryFunction_NotEqual[] = "{BA4B3571-18B4-41af-90BE-C43889CFB186}";
const char CLSID_TBinaryFunction_LowerThan[] = "{A8DC6D2E-36B4-4c13-859A-A79594E40ABA}";
const char CLSID_TBinaryFunction_LowerThanEqual[] = "{AEE0F237-8EEC-43fc-B440-EFA3DC05AA2E}";
const char CLSID_TBinaryFunction_GreaterThan[] = "{7C4EE5B2-03D0-4d5c-A040-35E565535C0A}";
const char CLSID_TBinaryFunction_GreaterThanEqual[] = "{1840E00F-B2A7-46e7-B48B-79ECC2E61AEA}";
const char CLSID_TBinaryFunction_And[] = "{CB069C1A-0CF5-46e2-B43F-E0DDDCDC739F}";
const char CLSID_TBinaryFunction_Or[] = "{31547569-62DE-4f2d-817B-E272ACD7E188}";
const char CLSID_TBinaryFunction_X[] = "{665E9CCB-3130-40d1-A010-CF45501EF826}";
const char CLSID_TBinaryFunction_Y[] = "{5B8476AC-CC3B-4cd5-9F3B-3AB71CE7E2D0}";
const char CLSID_CBinaryFunctionProxy[] = "{3F409A8F-20F5-4531-80DA-99441215C125}";
const char CLSID_CBinaryFunctionsCombination[] = "{A8FBFEF4-0FFE-41a6-83AC-D8B94B84AABF}";
const char CLSID_CBiquadGain[] = "{F5A5C4CC-51D6-49ec-A269-A3B2B1E8037E}";
const char CLSID_CBiquadPhaseShift[] = "{EAC674E4-4C25-46bd-8D83-F9BB83604BA7}";
const char CLSID_CConstant[] = "{8794ACBA-1CC8-4ab8-902F-3A2C352E66CE}";
const char CLSID_CConstantBinaryFunction[] = "{D21815E0-885C-4996-B493-90E08E953055}";
const char CLSID_CConstantComposition[] = "{83F37E7C-0ABF-4083-9F35-DD6310CC0951}";
const char CLSID_CConstantFunction[] = "{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}";
const char CLSID_CConstantsCombination[] = "{5145420A-1DCF-449e-8AC4-0006CF96D0F2}";
const char CLSID_CDataBuffer[] = "{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}";
const char CLSID_TFunction_Identity[] = "{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}";
const char CLSID_TFunction_Negate[] = "{69196412-EAD8-45aa-B0F6-BD128B2E5E8E}";
const char CLSID_TFunction_Square[] = "{F31A0DDB-1670-420a-AA0B-4AED41271DBC}";
const char CLSID_TFunction_SquareRoot[] = "{9BA5267D-D300-4315-8C25-BDF46423F139}";
const char CLSID_TFunction_Exp[] = "{40211AEA-B310-4254-BE94-B7E5B99CE707}";
const char CLSID_TFunction_Log[] = "{7367BBAB-A156-48b9-A512-4F1912C56839}";
const char CLSID_TFunction_NormExp[] = "{FB1F81BF-F8E7-40ba-8EBE-403988A2E994}";
const char CLSID_TFunction_NormLog[] = "{94E073D9-BACD-49be-B08C-A70980F5E84E}";
const char CLSID_TFunction_NormExp1[] = "{8D0E0F88-5C79-4f48-AD24-1C6BE1A8904B}";
const char CLSID_TFunction_NormLog1[] = "{10DF14BD-357A-4458-905B-369AD2FD8B21}";
const char CLSID_TFunction_NormExp2[] = "{47C095AC-4502-4b60-97D3-B3D3F3A7A87A}";
const char CLSID_TFunction_NormLog2[] = "{716AB1B3-FEA8-4dec-B3EA-99B1CCDF852D}";
const char CLSID_TFunction_NormExp3[] = "{F9CA1474-22AE-400b-AFC8-D9A077738A81}";
const char CLSID_TFunction_NormLog3[] = "{7F4CF089-3DF2-40e4-83F3-736603B40160}";
const char CLSID_TFunction_TodB[] = "{9C5BC273-DBD2-4900-B2C7-BAA8A4284487}";
const char CLSID_TFunction_FromdB[] = "{18C4A2D7-BD79-486a-B12E-B21F32FBBF0F}";
const char CLSID_TFunction_Not[] = "{F6D3F1CB-9FC7-414e-A0EF-A5D60928AC52}";
const char CLSID_TFunction_Cos[] = "{8D84EA0E-1D78-4169-96A2-A6C37A8ACD46}";
const char CLSID_TFunction_Sin[] = "{50F1B4E0-13CD-42b1-AD49-4D63F0CF2432}";
const char CLSID_TFunction_Tan[] = "{4E0F4888-B561-4e5a-9563-315B667D1E18}";
const char CLSID_TFunction_Cosh[] = "{83C7C189-D7BB-4b92-899F-892D82545E44}";
const char CLSID_TFunction_Sinh[] = "{07429AE8-D018-4df8-B2F3-C9534773818F}";
const char CLSID_TFunction_Tanh[] = "{37350F24-0D6A-43ac-BAF2-EC78838DA237}";
const char CLSID_TFunction_Floor[] = "{D40F8690-718C-4618-8C0F-0557C0DE4093}";
const char CLSID_TFunction_Ceil[] = "{BC7532AE-67AC-4498-9173-B49FBADBBCD8}";
const char CLSID_TFunction_Round[] = "{D5FB4F0A-614D-422e-877F-87FB9894ADCB}";
const char CLSID_TFunction_Abs[] = "{7D162F87-5903-4052-9DE6-1A40211A5812}";
const char CLSID_CFunctionProxy[] = "{709DCE8B-8C2B-44c4-AF00-EF02D7F53121}";
const char CLSID_CFunctionsCombination[] = "{FA439331-DF20-4e00-8922-1FEEE83F9B39}";
const char CLSID_CFunctionsComposition[] = "{C6B18AB7-10C4-46c3-975E-91255060ECA9}";
const char CLSID_TFunctionsOperation_Difference[] = "{F95377FF-6828-4a2d-8CB9-2A63C47EA65D}";
const char CLSID_TFunctionsOperation_Product[] = "{3D5E106B-C306-476c-8817-24E755168A5C}";
const char CLSID_TFunctionsOperation_Division[] = "{41B8F3B2-540C-4c85-B874-FFA435C71129}";
const char CLSID_TFunctionsOperation_Sum[] = "{B8280134-87FF-44ae-809E-1B645160B214}";
const char CLSID_CMIDICCSetting[] = "{F6541269-6409-4db8-B203-22D1BA7AD106}";
const char CLSID_CSweptCurvesFunction[] = "{D4E5AB2C-72BD-446e-BC18-BA7745DCA94A}";
const char CLSID_CSweptValues[] = "{852FDB81-5DDA-4440-9598-AF98A8CFBC3D}";

} // namespace Runtime
} // namespace Zarvo
