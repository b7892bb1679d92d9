/*
 * Draws textured and solid quads through OpenGL ES 2, gathering them into batches. drawQuad()
 * transforms the corners on the CPU and appends vertices while the texture stays the same; flush()
 * uploads them and issues one draw call over a fixed index buffer. Whatever changes state that
 * queued quads rely on, such as the scissor, has to flush first. beginFrame() sets the sizes that
 * flush() and applyScissor() divide by. The GL context must be current throughout.
 */
#include "engine/render/gles2/GLES2Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureAtlas.h"
#include "engine/render/gles2/GLES2Texture.h"

namespace engine::gles2 {

namespace {

// Fixed locations, bound before linking, let flush() describe the vertices the same way for both
// programs.
enum Attribute : GLuint { kPosition = 0, kTexCoord = 1, kColor = 2 };

// A draw call's quads. Bounded, as the driver keeps a copy of the largest batch's vertices
// and bins its triangles: 2,048 quads hold a screen's pictures in a call or two, and the
// driver's share of a sprite stays small however many a run of one texture draws. 16-bit
// indices, half the memory of 32-bit ones.
constexpr size_t kBatchQuads = 2048;

// Two triangles a quad over the vertices bl, br, tl, tr.
void writeQuadIndices(std::vector<GLushort>& indices, size_t quads) {
    indices.resize(quads * 6);
    for (size_t q = 0; q < quads; ++q) {
        // Quad 1 gives 4, 5, 6 and 6, 5, 7. The 2,048 quads use vertices 0 to 8,191; 16-bit
        // indices would run out beyond 16,384 quads.
        const GLushort v = GLushort(q * 4);
        GLushort* i = &indices[q * 6];
        i[0] = v, i[1] = GLushort(v + 1), i[2] = GLushort(v + 2);
        i[3] = GLushort(v + 2), i[4] = GLushort(v + 1), i[5] = GLushort(v + 3);
    }
}

// Compiled twice: with TINTED for batches with a tint, without it (no colour to
// interpolate and multiply per pixel) for the common untinted sprites.
const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_projection;
varying vec2 v_texCoord;
#ifdef TINTED
attribute vec4 a_color;
varying vec4 v_color;
#endif
void main() {
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
    v_texCoord = a_texCoord;
#ifdef TINTED
    v_color = a_color;
#endif
}
)";

// Texel and colour are both premultiplied, so one multiplication applies tint and opacity
// together. TINTED must match in the two shaders of a program, or v_color would be read here
// without being written there.
const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
#ifdef TINTED
varying vec4 v_color;
#endif
void main() {
#ifdef TINTED
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
#else
    gl_FragColor = texture2D(u_texture, v_texCoord);
#endif
}
)";

GLuint compileShader(GLenum type, const char* source, bool tinted) {
    GLuint shader = glCreateShader(type);
    if (!shader) return 0;
    // GL joins the strings in order, so the define comes before the #ifdef lines that test it. A
    // #version line in the source would then come too late, as it must precede other code.
    const char* sources[2] = {tinted ? "#define TINTED\n" : "", source};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        logError("GLES2Renderer: shader does not compile: %s", info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint buildProgram(bool tinted) {
    GLuint vs = compileShader(GL_VERTEX_SHADER, kVertexShader, tinted);
    GLuint fs = compileShader(GL_FRAGMENT_SHADER, kFragmentShader, tinted);
    // If one shader failed, no program is made, but the one that did compile is still deleted
    // below.
    GLuint program = (vs && fs) ? glCreateProgram() : 0;
    if (program) {
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        // Bindings take effect at link time, so they must come before glLinkProgram. Binding
        // a_color is harmless in the untinted program, which has no such attribute.
        glBindAttribLocation(program, kPosition, "a_position");
        glBindAttribLocation(program, kTexCoord, "a_texCoord");
        glBindAttribLocation(program, kColor, "a_color");
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char info[1024] = {};
            glGetProgramInfoLog(program, sizeof info, nullptr, info);
            logError("GLES2Renderer: program does not link: %s", info);
            glDeleteProgram(program);
            program = 0;
        }
    }
    // An attached shader is only marked for deletion and goes with its program.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return program;
}

}  // namespace

std::unique_ptr<GLES2Renderer> GLES2Renderer::create() {
    std::unique_ptr<GLES2Renderer> renderer(new GLES2Renderer());
    // On failure the destructor frees whatever was created so far.
    if (!renderer->createObjects()) return nullptr;
    GLint viewport[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // At least 1, since the point size taken from it below is a divisor in flush(). Until the
    // first beginFrame() one point is one pixel.
    renderer->m_pixelWidth = viewport[2] > 0 ? viewport[2] : 1;
    renderer->m_pixelHeight = viewport[3] > 0 ? viewport[3] : 1;
    renderer->m_viewportWidth = renderer->m_pixelWidth;
    renderer->m_viewportHeight = renderer->m_pixelHeight;
    renderer->m_pointSize = Size(float(renderer->m_pixelWidth), float(renderer->m_pixelHeight));
    return renderer;
}

GLES2Renderer::~GLES2Renderer() {
    releaseObjects();
}

bool GLES2Renderer::createObjects() {
    for (bool tinted : {false, true}) {
        // The flag is the index: 0 for the plain program, 1 for the tinted one; flush() picks by
        // the same rule.
        Program& program = m_programs[tinted];
        program.name = buildProgram(tinted);
        ENGINE_FAIL_COND_V(!program.name, false, "GLES2Renderer: no shader program");
        program.projection = glGetUniformLocation(program.name, "u_projection");
        // glUniform1i acts on the program in use. The value stays with the program, so setting it
        // once is enough: unit 0, where flush() binds the texture.
        glUseProgram(program.name);
        glUniform1i(glGetUniformLocation(program.name, "u_texture"), 0);
    }

    GLuint buffers[2] = {0, 0};
    glGenBuffers(2, buffers);
    m_vertexBuffer = buffers[0];
    m_indexBuffer = buffers[1];
    std::vector<GLushort> indices;
    writeQuadIndices(indices, kBatchQuads);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    // Each batch has the same index pattern, so 12,288 indices (24,576 bytes) are uploaded once
    // and a smaller batch uses the front part.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLushort)),
                 indices.data(), GL_STATIC_DRAW);

    GLuint white = 0;
    glGenTextures(1, &white);
    // Solid quads sample this single white texel, so they need no shader of their own.
    m_whiteTexture = white;
    const uint8_t pixel[4] = {255, 255, 255, 255};
    glBindTexture(GL_TEXTURE_2D, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);

    // Room for a full batch of 8,192 vertices; clear() keeps the capacity, so later frames do not
    // allocate again.
    m_vertices.reserve(kBatchQuads * 4);
    m_vertices.clear();
    m_batchTinted = false;
    m_batchTexture = 0;
    // GL keeps an error flag until it is read, so one check here covers the calls above.
    GLenum error = glGetError();
    ENGINE_FAIL_COND_V(error != GL_NO_ERROR, false, "GLES2Renderer: GL error 0x%x at set-up",
                       error);
    return true;
}

size_t GLES2Renderer::batchQuadLimit() const {
    return kBatchQuads;
}

void GLES2Renderer::releaseObjects() {
    for (Program& program : m_programs) {
        if (program.name) glDeleteProgram(program.name);
        program = Program();
    }
    GLuint buffers[2] = {m_vertexBuffer, m_indexBuffer};
    if (m_vertexBuffer || m_indexBuffer) glDeleteBuffers(2, buffers);
    GLuint white = m_whiteTexture;
    if (white) glDeleteTextures(1, &white);
    // Zeroed names make a second call do nothing.
    m_vertexBuffer = m_indexBuffer = m_whiteTexture = 0;
}

void GLES2Renderer::restoreDefaultState() {
    // The old names died with the lost context; only forget them.
    for (Program& program : m_programs) program = Program();
    m_vertexBuffer = m_indexBuffer = m_whiteTexture = 0;
    // Queued quads name textures of the lost context and cannot be drawn any more.
    m_vertices.clear();
    if (!createObjects()) logError("GLES2Renderer: cannot restore the GL objects");
    // A new context starts with the scissor test off, while m_scissorOn still says it is on.
    if (m_scissorOn) applyScissor();
}

void GLES2Renderer::beginFrame(int pixelWidth, int pixelHeight, const Rect& viewport,
                               const Rect& points, const Color4B& clear) {
    const Size& pointSize = points.size;
    // Quads left from a frame that was never ended are dropped, not drawn into this one.
    m_vertices.clear();
    m_batchTinted = false;
    resetFrameState();
    m_pixelWidth = pixelWidth > 0 ? pixelWidth : 1;
    m_pixelHeight = pixelHeight > 0 ? pixelHeight : 1;
    m_viewportX = int(viewport.getMinX());
    m_viewportY = int(viewport.getMinY());
    // A viewport under one pixel wide or high stands for the whole framebuffer in that direction;
    // a missing point size then means one point per viewport pixel. Neither can reach the later
    // divisions as zero.
    m_viewportWidth = viewport.size.width >= 1 ? int(viewport.size.width) : m_pixelWidth;
    m_viewportHeight = viewport.size.height >= 1 ? int(viewport.size.height) : m_pixelHeight;
    m_pointSize = Size(pointSize.width > 0 ? pointSize.width : float(m_viewportWidth),
                       pointSize.height > 0 ? pointSize.height : float(m_viewportHeight));
    m_pointOrigin = points.origin;
    glViewport(0, 0, m_pixelWidth, m_pixelHeight);
    // glClear respects the scissor, so a leftover one would leave part of the framebuffer
    // uncleared.
    glDisable(GL_SCISSOR_TEST);
    const Color4F c(clear);
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT);
    // Drawing is mapped to the viewport only; the area around it keeps the clear colour.
    glViewport(m_viewportX, m_viewportY, m_viewportWidth, m_viewportHeight);
}

void GLES2Renderer::endFrame() {
    flush();
}

void GLES2Renderer::drawQuad(Texture2D* texture, const Point corners[4], const Point uvs[4],
                             const Color4B& quadColor) {
    const Color4B color = tinted(quadColor);
    uint32_t name = m_whiteTexture;
    const Point* texCoords = uvs;
    Point mapped[4];
    if (texture) {
        name = texture->name();
        // Nothing is uploaded under name 0, so the quad is skipped and the current batch goes on.
        if (name == 0) return;
        if (texture->isInAtlas()) {
            for (int i = 0; i < 4; ++i) mapped[i] = texture->backendUv(uvs[i]);
            texCoords = mapped;
        }
    } else if (!m_vertices.empty() && m_batchHasWhite) {
        // A solid colour joins a batch on an atlas page through the page's white block.
        name = m_batchTexture;
        // All four corners get the same white point, so the whole quad samples plain white.
        std::fill(mapped, mapped + 4, m_batchWhite);
        texCoords = mapped;
    }
    // A solid quad that took the page's name can still meet a full batch here. The next batch then
    // starts on that same page, so its mapped coordinates stay right.
    if (!m_vertices.empty() &&
        (name != m_batchTexture || m_vertices.size() >= batchQuadLimit() * 4)) {
        flush();
    }
    // The first quad fixes the batch's texture and whether it offers white. m_batchHasWhite is
    // stale while the batch is empty, which is why the solid case above tests for that first.
    if (m_vertices.empty()) {
        m_batchTexture = name;
        m_batchHasWhite = TextureAtlas::shared().whiteTexel(name, m_batchWhite);
    }
    // One tinted quad switches the whole batch to the tinted program; the white ones in it are
    // multiplied by 1. White with reduced alpha counts as tinted.
    m_batchTinted = m_batchTinted || color != Color4B::white();
    const unsigned a = color.a;
    // Premultiplies with rounding to nearest: 201 at alpha 128 is 25,728, plus 127 and divided by
    // 255 gives 101 (exactly 100.9).
    const uint8_t r = uint8_t((color.r * a + 127) / 255), g = uint8_t((color.g * a + 127) / 255),
                  b = uint8_t((color.b * a + 127) / 255);
    for (int i = 0; i < 4; ++i) {
        // Applying the matrix here, not in the shader, lets quads with different transforms share
        // a draw call.
        const Point p = m_matrix.apply(corners[i]);
        m_vertices.push_back({p.x, p.y, texCoords[i].x, texCoords[i].y, r, g, b, color.a});
    }
    ++m_stats.quads;
}

void GLES2Renderer::flush() {
    if (m_vertices.empty()) return;
    // State is set on every flush: other code sharing the context may have changed it.
    const Program& program = m_programs[m_batchTinted];
    glUseProgram(program.name);
    const float sx = 2.0f / m_pointSize.width, sy = 2.0f / m_pointSize.height;
    // Column by column, mapping the visible points to -1..1. With origin 20 and width 480, x 20
    // becomes -1 and x 500 becomes 1.
    const GLfloat projection[16] = {
        sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, 1, 0, -1 - m_pointOrigin.x * sx, -1 - m_pointOrigin.y * sy,
        0,  1};
    glUniformMatrix4fv(program.projection, 1, GL_FALSE, projection);

    glEnable(GL_BLEND);
    // Texels and vertex colours are premultiplied, so one blend gives the straight-alpha
    // picture, and alpha accumulates as coverage: the framebuffer stays opaque where
    // something opaque was drawn (screenshots keep their alpha).
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);

    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_batchTexture);

    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    // Specifying the whole store again lets the driver hand out fresh memory without waiting for
    // draws that still read the old vertices.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_vertices.size() * sizeof(Vertex)), m_vertices.data(),
                 GL_STREAM_DRAW);
    const size_t quads = m_vertices.size() / 4;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kTexCoord);
    // The untinted program has no a_color, so its array is switched off, also when the previous
    // batch had it on.
    if (m_batchTinted)
        glEnableVertexAttribArray(kColor);
    else
        glDisableVertexAttribArray(kColor);
    // With a buffer bound to GL_ARRAY_BUFFER the pointer is a byte offset into it, so the bind
    // above must come first.
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    // GL_TRUE scales the bytes 0..255 to 0..1 for the shader.
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));

    // A null pointer means the start of the bound index buffer; each quad takes six indices from
    // there.
    glDrawElements(GL_TRIANGLES, GLsizei(quads * 6), GL_UNSIGNED_SHORT, nullptr);
    ++m_stats.drawCalls;
    // An empty list is what tells drawQuad() to start a new batch with its own texture.
    m_vertices.clear();
    m_batchTinted = false;
}

void GLES2Renderer::applyScissor() {
    if (!m_scissorOn) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // Pixels per point of the viewport, horizontally and vertically.
    const float sx = m_viewportWidth / m_pointSize.width,
                sy = m_viewportHeight / m_pointSize.height;
    // Rounding both edges keeps exactly the pixels whose centres lie inside the rectangle,
    // the same pixels a quad over that rectangle covers.
    const float ox = m_pointOrigin.x, oy = m_pointOrigin.y;
    // glScissor counts framebuffer pixels and ignores the viewport, so its corner is added. At 2
    // pixels per point, edges at 10.3 and 20.2 give 21 and 40, a box 19 wide.
    const int x0 = m_viewportX + int(std::floor((m_scissor.getMinX() - ox) * sx + 0.5f));
    const int y0 = m_viewportY + int(std::floor((m_scissor.getMinY() - oy) * sy + 0.5f));
    const int x1 = m_viewportX + int(std::floor((m_scissor.getMaxX() - ox) * sx + 0.5f));
    const int y1 = m_viewportY + int(std::floor((m_scissor.getMaxY() - oy) * sy + 0.5f));
    glEnable(GL_SCISSOR_TEST);
    // An empty or inverted rectangle becomes size 0 and hides everything; GL would reject a
    // negative size and keep the previous box.
    glScissor(x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0);
}

void GLES2Renderer::setScissor(const Rect& worldPoints) {
    // The same rectangle again changes nothing, so the batch is not broken for it.
    if (m_scissorOn && m_scissor == worldPoints) return;
    // Quads queued so far belong to the old scissor and must be drawn before it changes.
    flush();
    m_scissorOn = true;
    m_scissor = worldPoints;
    applyScissor();
}

void GLES2Renderer::clearScissor() {
    if (!m_scissorOn) return;
    flush();
    m_scissorOn = false;
    m_scissor = Rect();
    applyScissor();
}

bool GLES2Renderer::readPixels(Image& out) {
    // Queued quads are not in the framebuffer yet and would be absent from the picture.
    flush();
    Image image(m_pixelWidth, m_pixelHeight);
    ENGINE_FAIL_COND_V(image.empty(), false, "GLES2Renderer: no framebuffer size");
    // Clears errors left by earlier calls, so the check below speaks for glReadPixels alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    // Rows are written without padding, as one continuous run of pixels.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_pixelWidth, m_pixelHeight, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels());
    GLenum error = glGetError();
    ENGINE_FAIL_COND_V(error != GL_NO_ERROR, false, "GLES2Renderer: glReadPixels failed (0x%x)",
                       error);
    image.flipVertically();  // GL reads bottom row first
    // Assigned only once the read has worked; on failure the caller's image is untouched.
    out = std::move(image);
    return true;
}

uint32_t GLES2Renderer::createTexture(const Image& image, bool antiAlias) {
    // The gles2:: prefix selects the free function; without it the name would find this method and
    // call itself. The same holds for the four below.
    return gles2::createTexture(image, antiAlias);
}
uint32_t GLES2Renderer::createBlankTexture(int width, int height) {
    return gles2::createBlankTexture(width, height);
}
bool GLES2Renderer::uploadSubImage(uint32_t name, int x, int y, const Image& image) {
    return gles2::uploadSubImage(name, x, y, image);
}
void GLES2Renderer::setTextureFilter(uint32_t name, bool antiAlias) {
    gles2::setTextureFilter(name, antiAlias);
}
void GLES2Renderer::deleteTexture(uint32_t name) {
    gles2::deleteTexture(name);
}

}  // namespace engine::gles2
