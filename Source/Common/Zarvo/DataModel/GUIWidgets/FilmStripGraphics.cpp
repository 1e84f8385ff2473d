#include "Zarvo/DataModel/GUIWidgets/FilmStripGraphics.h"

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

int FilmStripFrame(int frames, float position)
{
    if (frames < 1)
        frames = 1;
    if (!(position > 0.0f))
        return 0;
    if (position >= 1.0f)
        return frames - 1;
    return static_cast<int>(static_cast<float>(frames - 1) * position + 0.5f);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
