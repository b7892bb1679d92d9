// The root of a tree the director runs. Sized to the window (points), not relatively
// anchored (its bottom-left sits at its position), anchor (0.5, 0.5) for scaling and
// rotating about the centre.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    // Auto-released.
    static Scene* create();

protected:
    Scene();
};

}  // namespace engine
