#pragma once

#include "Zarvo/DataModel/Controls/ParamViewerConfig.h"
#include "Zarvo/GUI/OpenGL/3DObject.h"
#include "Zarvo/Graphics/DrawSurface.h"

// A grid of the three axes: lines at every grid position of each axis in the
// three planes through the point of the axes' default values.
namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

class C3DGrid : public GUI::OpenGL::C3DObjectBase
{
public:
    // The axes' descriptions must outlive the grid.
    C3DGrid(const Objects::IConstParamInfo& x, const Objects::IConstParamInfo& y, const Objects::IConstParamInfo& z);
    ~C3DGrid() override;

    Controls::CParamViewerConfig& GetXViewerConfig() { return m_x; }
    Controls::CParamViewerConfig& GetYViewerConfig() { return m_y; }
    Controls::CParamViewerConfig& GetZViewerConfig() { return m_z; }

    void Draw() override;

private:
    Controls::CParamViewerConfig m_x;
    Controls::CParamViewerConfig m_y;
    Controls::CParamViewerConfig m_z;
    Graphics::CColor m_color{225, 225, 225};
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
