#pragma once

#include "Zarvo/DataModel/Controls/CurveViewer.h"
#include "Zarvo/GUI/OpenGL/3DObject.h"
#include "Zarvo/Graphics/DrawSurface.h"

// A space curve made of two curves: the first gives x, the second y, and the
// mean of their view positions runs along z; a half-transparent ribbon joins
// it to the line through the point of the two curves' default outputs.
namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

class C3DXYZCurves : public GUI::OpenGL::C3DObjectBase
{
public:
    // The most points per curve. Every drawing samples both curves at each
    // point, so a resolution of billions would hold the editor at every
    // redraw; this is as many samples as a 2-D curve graph takes in one
    // drawing (the work grows with the count as it does there).
    static constexpr int kMaxResolution = 65536;

    // The curves must outlive the object.
    C3DXYZCurves(Objects::IConstCaptureCurve& x, Objects::IConstCaptureCurve& y);
    ~C3DXYZCurves() override;

    Controls::CCurveViewer& GetXViewer() { return m_x; }
    Controls::CCurveViewer& GetYViewer() { return m_y; }
    // Points per curve; 1 or fewer draws nothing.
    int GetResolution() const { return m_resolution; }
    // Stores the resolution held to kMaxResolution.
    void SetResolution(int resolution);
    void SetColor(const Graphics::CColor& color);

    void Draw() override;

private:
    Controls::CCurveViewer m_x;
    Controls::CCurveViewer m_y;
    Graphics::CColor m_color{0, 0, 0};
    int m_resolution = 1024;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
