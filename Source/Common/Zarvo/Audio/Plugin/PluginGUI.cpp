#include "Zarvo/Audio/Plugin/PluginGUI.h"

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

void CGUIConnections::CopyFrom(const IPluginGUIConnections& other)
{
    m_pProductInfo = other.GetProductInfo();
    m_pProcessInfo = other.GetProcessInfo();
    m_pInputParams = other.GetInputParams();
    m_pOutputParams = other.GetOutputParams();
    m_pOutputCurves = other.GetOutputCurves();
    m_pPluginModel = other.GetPluginModel();
    m_pPluginState = other.GetPluginState();
    m_pHistoryManager = other.GetHistoryManager();
    m_pMIDIController = other.GetMIDIController();
    m_pDefaultSettings = other.GetDefaultSettings();
    m_pUseGlobalMIDIInput = other.GetUseGlobalMIDIInput();
    m_pUseGlobalMIDIOutput = other.GetUseGlobalMIDIOutput();
    m_pUseGlobalAutomation = other.GetUseGlobalAutomation();
    m_pDataPaths = other.GetDataPaths();
    m_pFactoryPresets = other.GetFactoryPresets();
}

void CGUIConnections::Clear()
{
    *this = CGUIConnections();
}

void GetIOCounts(const DSP::IProcessInfo& processInfo, int& inputCount, int& outputCount)
{
    inputCount = processInfo.GetInputInfos().GetCount();
    outputCount = processInfo.GetOutputInfos().GetCount();
    if (inputCount == 0)
        inputCount = outputCount;
    if (outputCount == 0)
        outputCount = inputCount;
    if (inputCount == 0)
    {
        inputCount = 2;
        outputCount = 2;
    }
}

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
