#include "Zarvo/Audio/Plugin/PluginGUI.h"

#include "Zarvo/System/ThreadLocal.h"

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
    m_pCommandListener = other.GetCommandListener();
}

void CGUIConnections::Clear()
{
    *this = CGUIConnections();
}

namespace
{

// The request that the calling thread makes: how deep its scopes nest,
// how many of them forbid waiting, and whether it waited already.
ZARVO_THREAD_LOCAL int t_requestDepth = 0;
ZARVO_THREAD_LOCAL int t_noWaitDepth = 0;
ZARVO_THREAD_LOCAL bool t_requestWaited = false;

} // namespace

CStateRequestScope::CStateRequestScope(bool mayWait) : m_bMayWait(mayWait)
{
    if (t_requestDepth++ == 0)
        t_requestWaited = false;
    if (!m_bMayWait)
        ++t_noWaitDepth;
}

CStateRequestScope::~CStateRequestScope()
{
    if (!m_bMayWait)
        --t_noWaitDepth;
    if (--t_requestDepth == 0)
        t_requestWaited = false;
}

bool CStateRequestScope::MayWait()
{
    return t_noWaitDepth == 0 && !t_requestWaited;
}

void CStateRequestScope::NoteWaited()
{
    if (t_requestDepth > 0)
        t_requestWaited = true;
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
