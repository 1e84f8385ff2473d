#include "Zarvo/GUI/CustomWidget.h"

#include "Zarvo/GUI/Native/NativeEvents.h"

#include "Platform/Display/View.h"
#include "Platform/Display/Window.h"
#include "Platform/Graphics/Context.h"
#include "Platform/Graphics/NativeObject.h"

#include <algorithm>

namespace Zarvo
{
namespace GUI
{

namespace D = Platform::Display;
namespace G = Platform::Graphics;

void CIsolationWidget::KeepBackdrop(bool still)
{
    m_hasBackdrop = true;
    // The picture kept before goes with its memory (a backdrop without a
    // picture holds none).
    std::vector<uint32_t>().swap(m_still);
    m_stillWidth = 0;
    m_stillHeight = 0;
    D::CView* view = GetView();
    if (view == nullptr)
        return;
    D::CWindow* window = view->GetWindow();
    if (still && window != nullptr && !view->IsHiddenOrHasHiddenAncestor())
    {
        // The picture as the window shows it, with what waited to be painted
        // (a view moved into the window and not painted yet).
        window->DisplayIfNeeded();
        const D::SRect visible = view->IsAlive() ? view->GetVisibleRectInWindow() : D::SRect{};
        if (!visible.IsEmpty() && view->GetWindow() == window)
        {
            const D::SRect bounds = view->GetBounds();
            const D::SPoint origin = view->ConvertToWindow(D::SPoint{0, 0});
            const int pictureWidth = window->GetPixelSize().width;
            const uint32_t* picture = window->GetPixels();
            m_stillWidth = bounds.width;
            m_stillHeight = bounds.height;
            m_still.assign(static_cast<size_t>(m_stillWidth) * m_stillHeight, D::kTitledWindowBackground);
            // The visible part lies inside the window's picture.
            for (int y = visible.y; y < visible.y + visible.height; ++y)
            {
                const uint32_t* row = picture + static_cast<size_t>(y) * pictureWidth;
                std::copy(row + visible.x, row + visible.x + visible.width,
                          m_still.begin() + static_cast<size_t>(y - origin.y) * m_stillWidth + (visible.x - origin.x));
            }
        }
    }
    if (view->IsAlive())
        view->SetNeedsDisplay();
}

void CIsolationWidget::DropBackdrop()
{
    if (!m_hasBackdrop)
        return;
    m_hasBackdrop = false;
    std::vector<uint32_t>().swap(m_still);
    m_stillWidth = 0;
    m_stillHeight = 0;
    if (D::CView* view = GetView())
        view->SetNeedsDisplay();
}

void CIsolationWidget::Draw(const Private::COSXNativeDrawEvent& event)
{
    if (!m_hasBackdrop)
    {
        CWidget::Draw(event);
        return;
    }
    D::CView* view = GetView();
    auto* context = static_cast<G::CNativeContext*>(event.GetContext());
    if (view == nullptr || context == nullptr)
        return;
    const D::SRect bounds = view->GetBounds();
    int faceLeft = 0;
    int faceTop = 0;
    if (!m_still.empty())
    {
        // Drawn over the window's cleared picture, the still gives back the
        // very pixels it was taken from.
        if (G::CNativeContext* still =
                G::CreateBitmapContextForData(m_still.data(), m_stillWidth, m_stillHeight, 32))
        {
            G::DrawBitmap(context, still, 0, 0, m_stillWidth, m_stillHeight, 0, 0, m_stillWidth, m_stillHeight);
            G::Release(still);
            faceLeft = m_stillWidth;
            faceTop = m_stillHeight;
        }
    }
    const uint32_t face = D::kTitledWindowBackground;
    G::SetFillColor(context, ((face >> 16) & 0xFF) / 255.0, ((face >> 8) & 0xFF) / 255.0, (face & 0xFF) / 255.0,
                    1.0);
    // The face where the still does not reach: right of it, then below it.
    if (bounds.width > faceLeft)
        G::FillRectangle(context, faceLeft, 0, bounds.width - faceLeft, bounds.height);
    if (bounds.height > faceTop && faceLeft > 0)
        G::FillRectangle(context, 0, faceTop, faceLeft, bounds.height - faceTop);
}

} // namespace GUI
} // namespace Zarvo
