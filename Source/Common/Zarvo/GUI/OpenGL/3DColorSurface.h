#pragma once

#include "Zarvo/DataModel/Controls/SurfaceViewer.h"
#include "Zarvo/GUI/OpenGL/3DObject.h"
#include "Zarvo/Graphics/DrawSurface.h"
#include "Zarvo/Graphics/HSVGradient.h"

#include <vector>

// A surface of a two-variable function, its height coloured from the low to
// the high colour through the HSV gradient, drawn as points, a wireframe or
// solid quads.
namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

enum E3DDrawStyle
{
    k3DDrawPoints = 0,
    k3DDrawWireframe = 1,
    k3DDrawSolid = 2,
};

class C3DColorSurface : public GUI::OpenGL::C3DObjectBase
{
public:
    using ISurfaceSource = TIConstCaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;

    // The surface must outlive the object.
    explicit C3DColorSurface(ISurfaceSource& surface);
    ~C3DColorSurface() override;

    Controls::CSurfaceViewer& GetViewer() { return m_viewer; }
    int GetDrawStyle() const { return m_style; }
    // The polygon mode it sets stays set after the drawing.
    void SetDrawStyle(int style);
    void SetLowColor(const Graphics::CColor& color);
    void SetHighColor(const Graphics::CColor& color);

    void Draw() override;

private:
    struct SSample
    {
        float height;
        float rgb[3];
    };
    SSample Sample(double x, double y) const;
    void Emit(double x, double y, const SSample& sample) const;

    Controls::CSurfaceViewer m_viewer;
    Graphics::CColor m_low{0, 0, 0};
    Graphics::CColor m_high{255, 255, 255};
    int m_style = k3DDrawSolid;
    Graphics::CHSVGradient m_gradient;
    // One column of the previous pass, a sample per row; they keep their
    // memory from pass to pass.
    std::vector<float> m_heights;
    std::vector<float> m_colors;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
