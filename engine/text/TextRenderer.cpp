/*
 * Binds the shared renderer to FreeType, keeping that header away from callers.
 */
#include "engine/text/TextRenderer.h"

#include "engine/text/freetype/FreeTypeTextRenderer.h"

namespace engine {

TextRenderer& TextRenderer::shared() {
    static FreeTypeTextRenderer renderer;
    return renderer;
}

}  // namespace engine
