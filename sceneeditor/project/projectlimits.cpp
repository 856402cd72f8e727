/*
 * Hands out one shared, modifiable limits object.
 */
#include "projectlimits.h"

ProjectLimits &ProjectLimits::current()
{
    // Built on first call; later changes persist.
    static ProjectLimits limits;
    return limits;
}
