#include "Zarvo/System/PreciseCPUWatch.h"

namespace Zarvo::System
{

CPreciseCPUWatch::~CPreciseCPUWatch() = default;

} // namespace Zarvo::System
