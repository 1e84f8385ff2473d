#include "Zarvo/GUI/OpenGL/OpenGLWidgetBase.h"

#include "Zarvo/GUI/Native/NativeEvents.h"

#include "Platform/Display/OpenGL/Context.h"
#include "Platform/Display/OpenGL/Functions.h"
#include "Platform/Display/View.h"

namespace Zarvo
{
namespace GUI
{
namespace OpenGL
{

namespace PlatformGL = Platform::Display::OpenGL;

namespace
{

std::string GetText(GLenum name)
{
    const GLubyte* text = PlatformGL::GL().GetString(name);
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

} // namespace

COpenGLWidgetBase::COpenGLWidgetBase() = default;

COpenGLWidgetBase::~COpenGLWidgetBase()
{
    EndContext();
}

void COpenGLWidgetBase::EndContext()
{
    m_context.reset();
    m_setupWidth = m_setupHeight = -1;
    m_pictureValid = false;
    m_pixels.clear();
    m_pixels.shrink_to_fit();
}

bool COpenGLWidgetBase::DoCreate(IWidget* parent)
{
    return CreateInParent(parent);
}

bool COpenGLWidgetBase::OnNativeCreate(const IWindowCreateEvent& event)
{
    EndContext();
    m_context = PlatformGL::CContext::Create();
    if (m_context && m_context->MakeCurrent())
    {
        m_vendor = GetText(GL_VENDOR);
        m_renderer = GetText(GL_RENDERER);
        m_version = GetText(GL_VERSION);
        m_context->DoneCurrent();
    }
    return CWidget::OnNativeCreate(event);
}

void COpenGLWidgetBase::Draw(const Private::COSXNativeDrawEvent& event)
{
    const Core::C2DSize size = GetSize();
    // The projection divides by the height: an empty view draws nothing.
    if (!m_context || size.width <= 0 || size.height <= 0)
        return;
    auto* target = static_cast<Platform::Graphics::CNativeContext*>(event.GetContext());
    if (m_pictureValid && size.width == m_setupWidth && size.height == m_setupHeight)
    {
        PlatformGL::DrawPixels(target, m_pixels.data(), size.width, size.height);
        return;
    }
    if (!m_context->MakeCurrent())
        return;
    m_pictureValid = false;
    if (m_context->BindFramebuffer(size.width, size.height))
    {
        if (size.width != m_setupWidth || size.height != m_setupHeight)
        {
            m_setupWidth = size.width;
            m_setupHeight = size.height;
            SetupGL();
        }
        PaintGL();
        m_pixels.resize(static_cast<size_t>(size.width) * static_cast<size_t>(size.height));
        m_pictureValid = m_context->ReadPixels(m_pixels.data());
    }
    m_context->DoneCurrent();
    if (m_pictureValid)
        PlatformGL::DrawPixels(target, m_pixels.data(), size.width, size.height);
}

void COpenGLWidgetBase::InvalidateAll()
{
    m_pictureValid = false;
    CWidget::InvalidateAll();
}

void COpenGLWidgetBase::Invalidate(const Core::C2DRectangle& rect)
{
    m_pictureValid = false;
    CWidget::Invalidate(rect);
}

void COpenGLWidgetBase::OnNativeDestroy(const INativeEvent& event)
{
    EndContext();
    CWidget::OnNativeDestroy(event);
}

bool COpenGLWidgetBase::MakeCurrent()
{
    return m_context && m_context->MakeCurrent();
}

void COpenGLWidgetBase::DoneCurrent()
{
    if (m_context)
        m_context->DoneCurrent();
}

} // namespace OpenGL
} // namespace GUI
} // namespace Zarvo
