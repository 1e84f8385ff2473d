#include "ZarvoExt/VSTPlugin/VSTPlugEditor.h"

#include <limits>

namespace ZarvoExt
{
namespace VSTPlugin
{

namespace
{

int16_t ToCoordinate(int value)
{
    if (value < 0)
        return 0;
    return value > std::numeric_limits<int16_t>::max() ? std::numeric_limits<int16_t>::max()
                                                       : static_cast<int16_t>(value);
}

} // namespace

VSTPlugEditor::VSTPlugEditor(AudioEffectX* effect, Zarvo::Audio::Plugin::IPluginGUI* gui)
    : AEffEditor(effect), m_pGUI(gui), m_pEffect(effect), m_bOpened(false), m_rect(), m_pSizeListener(nullptr)
{
    if (m_pGUI != nullptr)
    {
        m_pSizeListener = new Zarvo::Core::TCommand<VSTPlugEditor>(&VSTPlugEditor::OnGUISizeChanged, this);
        m_pGUI->GetSizeChangedEvent().AddListener(m_pSizeListener);
    }
    m_privateParent.reset(new SPrivateParent());
}

VSTPlugEditor::~VSTPlugEditor()
{
    if (m_pSizeListener != nullptr)
    {
        if (m_pGUI != nullptr)
        {
            Zarvo::Core::ICommand* listener = m_pSizeListener;
            m_pGUI->GetSizeChangedEvent().RemoveListener(listener, true);
        }
        else
        {
            delete m_pSizeListener;
        }
        m_pSizeListener = nullptr;
    }
    m_pGUI = nullptr;
    m_privateParent.reset();
}

bool VSTPlugEditor::getRect(ERect** rect)
{
    if (!m_bOpened && m_privateParent)
        open(m_privateParent.get());
    int width = 0;
    int height = 0;
    if (m_pGUI != nullptr)
        m_pGUI->GetSize(width, height);
    m_rect.top = 0;
    m_rect.left = 0;
    m_rect.bottom = ToCoordinate(height);
    m_rect.right = ToCoordinate(width);
    if (rect != nullptr)
        *rect = &m_rect;
    return true;
}

bool VSTPlugEditor::open(void* ptr)
{
    systemWindow = ptr;
    if (m_pGUI != nullptr)
    {
        m_pGUI->Open(ptr);
        m_pGUI->SetVisible(true);
    }
    m_bOpened = true;
    return true;
}

void VSTPlugEditor::close()
{
    if (m_pGUI != nullptr)
        m_pGUI->Close();
}

void VSTPlugEditor::idle()
{
    if (m_pGUI != nullptr)
        m_pGUI->OnIdle();
}

void VSTPlugEditor::OnGUISizeChanged()
{
    if (!m_bOpened || m_pGUI == nullptr || m_pEffect == nullptr)
        return;
    int width = 0;
    int height = 0;
    m_pGUI->GetSize(width, height);
    m_pEffect->sizeWindow(width, height);
}

} // namespace VSTPlugin
} // namespace ZarvoExt
