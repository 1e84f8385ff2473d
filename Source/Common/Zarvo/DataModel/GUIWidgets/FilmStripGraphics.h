#pragma once

#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/Value.h"
#include "Zarvo/DataModel/Controls/ParamViewer.h"
#include "Zarvo/Graphics/ImageDrawers.h"

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

// The frame of a film strip of `frames` frames (at least 1) that shows the
// position: round((frames - 1) * position), kept inside the strip.
int FilmStripFrame(int frames, float position);

// One frame of a film strip per position, one strip per state: the frame is
// the nearest to the view's position and the state picks the strip.
// Drawing, hit testing (by the strip's mask) and transparency are the film
// strip drawer's; its redraw requests, and this object's own, reach the
// widget. TState is the state value's enumeration, StateCount the number of
// strips.
template <class TState, int StateCount> class TParamFilmStripGraphics : public Graphics::C2DGraphicsBase
{
public:
    // Neither is owned; both must outlive the graphics.
    TParamFilmStripGraphics(Controls::IParamViewer& view, Core::TIConstValue<TState>& state)
        : m_pView(&view), m_pState(&state), m_refreshCommand(&TParamFilmStripGraphics::Refresh, this),
          m_redrawCommand(&TParamFilmStripGraphics::OnDrawerRedraw, this)
    {
        m_drawer.GetCatalog().SetCount(StateCount);
        m_drawer.GetRedrawRequestProvider().AddListener(&m_redrawCommand);
        m_pView->GetChangedEvent().AddListener(&m_refreshCommand);
        m_pState->GetValueChangedEvent().AddListener(&m_refreshCommand);
        Refresh();
    }

    ~TParamFilmStripGraphics() override
    {
        m_pState->GetValueChangedEvent().RemoveListener(&m_refreshCommand);
        m_pView->GetChangedEvent().RemoveListener(&m_refreshCommand);
        m_drawer.GetRedrawRequestProvider().RemoveListener(&m_redrawCommand);
    }

    // The frames per strip; below 1 counts as 1.
    void SetImagesCount(int count)
    {
        if (count < 1)
            count = 1;
        m_drawer.GetCatalog().SetCount(StateCount);
        m_nImagesCount = count;
        m_drawer.m_nFrameCount = count;
        Refresh();
    }
    int GetImagesCount() const { return m_nImagesCount; }

    // Not 0: frames stacked top to bottom; 0: side by side.
    void SetImageOrientation(int orientation)
    {
        if (orientation == m_drawer.m_nOrientation)
            return;
        m_drawer.m_nOrientation = orientation;
        RequestRedraw();
    }

    // The strip of one state.
    void SetStateImage(int state, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask)
    {
        m_drawer.GetCatalog().SetMaskedImage(state, image, mask);
        RequestRedraw();
    }
    void SetStateAlphaImage(int state, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask,
                            unsigned char alpha)
    {
        m_drawer.GetCatalog().SetAlphaImage(state, image, mask, alpha);
        RequestRedraw();
    }

    // The size of one frame of the largest strip.
    void UpdateSize()
    {
        m_drawer.UpdateSize();
        SetSize(m_drawer.GetSize());
    }

    // Shows the frame of the view's position in the state's strip.
    void Refresh()
    {
        m_nFrame = FilmStripFrame(m_nImagesCount, m_pView->GetDisplayedValue());
        m_drawer.SetFrame(m_nFrame);
        m_drawer.SetStrip(static_cast<int>(m_pState->GetValue()));
    }
    int GetFrame() const { return m_nFrame; }

    Graphics::CMultiFilmStripDrawer& GetDrawer() { return m_drawer; }

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) const override
    {
        m_drawer.Draw(surface, clip);
    }
    bool HitTest(const Core::C2DPoint& point) const override { return m_drawer.HitTest(point); }
    bool IsTransparent() const override { return m_drawer.IsTransparent(); }

    // The object's size, then the drawer's.
    void SetSize(const Core::C2DSize& size) override
    {
        C2DGraphicsBase::SetSize(size);
        m_drawer.SetSize(size);
    }

protected:
    Controls::IParamViewer& GetView() const { return *m_pView; }

private:
    void OnDrawerRedraw(const Core::C2DRectangle&) { RequestRedraw(); }

    Controls::IParamViewer* m_pView;
    Core::TIConstValue<TState>* m_pState;
    Graphics::CMultiFilmStripDrawer m_drawer;
    int m_nImagesCount = 1;
    int m_nFrame = 0;
    Core::TCommand<TParamFilmStripGraphics> m_refreshCommand;
    Core::TArgCommand<TParamFilmStripGraphics, const Core::C2DRectangle&> m_redrawCommand;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
