#include "engine/scene/View.h"

namespace engine {

View& View::shared() {
    static View view;
    return view;
}

}  // namespace engine
