#include "Zarvo/CoreUtilities/RandomGenerator.h"

#include <cstdlib>
#include <ctime>

namespace Zarvo
{
namespace CoreUtilities
{

CRandomGenerator::CRandomGenerator()
{
    std::srand(static_cast<unsigned int>(std::clock()));
    std::srand(static_cast<unsigned int>(std::rand()));
    const int discarded = std::rand() % 10;
    for (int i = 0; i < discarded; ++i)
        std::rand();
}

float CRandomGenerator::GetRandom(float minimum, float maximum) const
{
    // 2^-31: the draws run from 0 to 2^31 - 1.
    const float kScale = 4.656613e-10f;
    return minimum + static_cast<float>(std::rand()) * ((maximum - minimum) * kScale);
}

} // namespace CoreUtilities
} // namespace Zarvo
