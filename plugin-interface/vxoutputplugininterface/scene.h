#pragma once

#include "timeline.h"

#include <vector>

namespace VxOutputPluginInterface {

// Built and released by the program; a plug-in keeps no pointer into it after sendScene.
struct Scene
{
    Scene() = default;
    Scene(const Scene &) = delete;
    Scene &operator=(const Scene &) = delete;
    ~Scene()
    {
        for (Timeline *t : timelines)
            delete t;
    }

    std::vector<Timeline *> timelines;
};

} // namespace VxOutputPluginInterface
