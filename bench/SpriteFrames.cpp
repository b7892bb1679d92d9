// Frame time of N moving 26 x 37 sprites on one texture, 800 x 480, each moved every frame:
//
//   ours:   TzImage nodes under a TzNode, moved by a Lua loop of node:setPosition(x, y),
//           drawn by the director;
//   bare:   a GLES2 program that moves the same quads in C and draws them with one call;
//   LÖVE:   LÖVE 11.4 under Xvfb drawing the same image at the same places, when both are
//           installed (skipped with a note otherwise).
//
// Rows: the frame at 1,000 and 10,000 sprites against bare GLES2 and (1,000) LÖVE, each
// frame finished before the next; the 1,000-sprite frame overlapped with the rasteriser (each
// frame flushed, as the headless host presents) against bare GLES2 doing the same; the
// marginal cost of one sprite between them, and the draw calls of the 10,000-sprite frame
// against one a full batch. Ours and bare alternate block by block in one process; each
// figure is the least of its five blocks.
#include <GLES2/gl2.h>
#include <lua.hpp>
#include <tolua++.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ui/Game/src/TzNode.h"
#include "bench/support/Love.h"
#include "bench/support/Rows.h"
#include "bench/support/Stage.h"
#include "bench/support/Timing.h"
#include "engine/lua/ScriptEngine.h"
#include "engine/render/Image.h"
#include "engine/render/gles2/GLES2Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "script/ScriptExport.h"

namespace {

constexpr int kWidth = 800, kHeight = 480;
constexpr int kSpriteW = 26, kSpriteH = 37;
constexpr int kFew = 1000, kMany = 10000;

// Where sprite i (from 1) is at frame f; the Lua and LÖVE scripts say the same.
float spriteX(int i, int f) {
    return float((i * 37 + f * 3) % (kWidth - kSpriteW));
}
float spriteY(int i, int f) {
    return float((i * 53 + f * 2) % (kHeight - kSpriteH));
}

// An opaque ellipse on a transparent ground, as a board piece is.
uint8_t spriteTexel(int x, int y, int channel) {
    const float dx = (x + 0.5f - kSpriteW / 2.0f) / (kSpriteW / 2.0f);
    const float dy = (y + 0.5f - kSpriteH / 2.0f) / (kSpriteH / 2.0f);
    if (dx * dx + dy * dy > 1) return 0;
    const int rgba[4] = {x * 9, y * 6, 128, 255};
    return uint8_t(rgba[channel]);
}

engine::Image spriteImage() {
    engine::Image image(kSpriteW, kSpriteH);
    for (int y = 0; y < kSpriteH; ++y)
        for (int x = 0; x < kSpriteW; ++x)
            for (int c = 0; c < 4; ++c) image.pixelAt(x, y)[c] = spriteTexel(x, y, c);
    return image;
}

const char* kOursScript = R"(
sprites = {}
function build(count)
    local set = {}
    for i = 1, count do
        local sprite = TzImage:createImage(spritePath)
        root:addChild(sprite)
        set[i] = sprite
    end
    sprites[count] = set
end
function update(count, frame)
    local set = sprites[count]
    for i = 1, count do
        set[i]:setPosition((i * 37 + frame * 3) % 774, (i * 53 + frame * 2) % 443)
    end
end
)";

// The library: one TzNode per sprite count under the running scene; only the measured one
// is visible.
class Ours {
public:
    bool open(const std::string& spritePath) {
        m_scripts = engine::ScriptEngine::create();
        tolua_scriptexport_open(m_scripts->getLuaState());
        tzbind::installFastMethodLookup(m_scripts->getLuaState());
        engine::ScriptEngineManager::shared().setScriptEngine(m_scripts);
        lua_State* L = m_scripts->getLuaState();
        lua_pushstring(L, spritePath.c_str());
        lua_setglobal(L, "spritePath");
        if (!m_scripts->executeString(kOursScript, "=sprites")) return false;

        engine::Scene* scene = engine::Scene::create();
        for (int count : {kFew, kMany}) {
            TzEngine::TzNode* root = TzEngine::TzNode::node();
            scene->addChild(root);
            tolua_pushusertype(L, root, "TzNode");
            lua_setglobal(L, "root");
            if (!m_scripts->executeGlobalFunction("build", {count})) return false;
            m_roots.push_back(root);
        }
        engine::Director::shared().runWithScene(scene);
        return true;
    }

    void show(int count) {
        m_roots[0]->setIsVisible(count == kFew);
        m_roots[1]->setIsVisible(count == kMany);
        m_count = count;
    }

    void frame(int f) {
        m_scripts->executeGlobalFunction("update", {m_count, f});
        engine::Director::shared().stepFrame(1.0 / 60);
    }

private:
    engine::ScriptEngine* m_scripts = nullptr;
    std::vector<TzEngine::TzNode*> m_roots;
    int m_count = kFew;
};

// The bare-metal line: what a hand-written GLES2 program does for the same picture.
class Bare {
public:
    bool open() {
        const char* vs =
            "attribute vec2 p; attribute vec2 t; varying vec2 v; uniform vec2 s;"
            "void main() { v = t; gl_Position = vec4(p * s - 1.0, 0.0, 1.0); }";
        const char* fs =
            "precision mediump float; varying vec2 v; uniform sampler2D tex;"
            "void main() { gl_FragColor = texture2D(tex, v); }";
        m_program = glCreateProgram();
        for (auto [type, source] : {std::pair{GL_VERTEX_SHADER, vs}, {GL_FRAGMENT_SHADER, fs}}) {
            GLuint shader = glCreateShader(type);
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            glAttachShader(m_program, shader);
            glDeleteShader(shader);
        }
        glBindAttribLocation(m_program, 0, "p");
        glBindAttribLocation(m_program, 1, "t");
        glLinkProgram(m_program);
        GLint linked = 0;
        glGetProgramiv(m_program, GL_LINK_STATUS, &linked);
        if (!linked) return false;

        // Premultiplied texels, as a GLES2 program that blends with GL_ONE keeps them.
        std::vector<uint8_t> texels(kSpriteW * kSpriteH * 4);
        for (int y = 0; y < kSpriteH; ++y)
            for (int x = 0; x < kSpriteW; ++x) {
                uint8_t* t = &texels[(y * kSpriteW + x) * 4];
                const int a = spriteTexel(x, y, 3);
                for (int c = 0; c < 3; ++c) t[c] = uint8_t((spriteTexel(x, y, c) * a + 127) / 255);
                t[3] = uint8_t(a);
            }
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSpriteW, kSpriteH, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texels.data());

        std::vector<GLushort> indices(size_t(kMany) * 6);
        for (int q = 0; q < kMany; ++q) {
            const GLushort v = GLushort(q * 4);
            const GLushort quad[6] = {v,
                                      GLushort(v + 1),
                                      GLushort(v + 2),
                                      GLushort(v + 2),
                                      GLushort(v + 1),
                                      GLushort(v + 3)};
            std::copy(quad, quad + 6, &indices[size_t(q) * 6]);
        }
        glGenBuffers(1, &m_vertexBuffer);
        glGenBuffers(1, &m_indexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLushort)),
                     indices.data(), GL_STATIC_DRAW);
        m_vertices.resize(size_t(kMany) * 16);
        return glGetError() == GL_NO_ERROR;
    }

    void show(int count) { m_count = count; }

    void frame(int f) {
        float* v = m_vertices.data();
        for (int i = 1; i <= m_count; ++i) {
            const float x = spriteX(i, f), y = spriteY(i, f);
            const float quad[16] = {x,
                                    y,
                                    0,
                                    1,
                                    x + kSpriteW,
                                    y,
                                    1,
                                    1,
                                    x,
                                    y + kSpriteH,
                                    0,
                                    0,
                                    x + kSpriteW,
                                    y + kSpriteH,
                                    1,
                                    0};
            v = std::copy(quad, quad + 16, v);
        }
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(m_program);
        glUniform2f(glGetUniformLocation(m_program, "s"), 2.0f / kWidth, 2.0f / kHeight);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(size_t(m_count) * 16 * sizeof(float)),
                     m_vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(8));
        glDrawElements(GL_TRIANGLES, m_count * 6, GL_UNSIGNED_SHORT, nullptr);
    }

private:
    GLuint m_program = 0, m_texture = 0, m_vertexBuffer = 0, m_indexBuffer = 0;
    std::vector<float> m_vertices;
    int m_count = kFew;
};

// Milliseconds a frame over `frames` frames, after a few to warm up. Each frame ends as a
// headless host ends it: finished (the rasteriser done before the next frame starts) or,
// overlapped, flushed (the next frame's work runs while the rasteriser draws this one; the
// block waits for the last).
template <class Drawer>
double frameMs(Drawer& drawer, int count, int frames, int& frameNumber, bool overlapped = false) {
    auto end = overlapped ? bench::Stage::flush : bench::Stage::finish;
    drawer.show(count);
    for (int i = 0; i < 3; ++i) drawer.frame(frameNumber++), bench::Stage::finish();
    const double start = bench::now();
    for (int i = 0; i < frames; ++i) drawer.frame(frameNumber++), end();
    bench::Stage::finish();
    return (bench::now() - start) * 1000 / frames;
}

// The least of the blocks: on a shared machine the other load only ever adds time.
double least(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

const char* kLoveMain = R"(
local count, frames = tonumber(arg[2]), tonumber(arg[3])
function love.run()
    local data = love.image.newImageData(26, 37)
    data:mapPixel(function(x, y)
        local dx, dy = (x + 0.5 - 13) / 13, (y + 0.5 - 18.5) / 18.5
        if dx * dx + dy * dy > 1 then return 0, 0, 0, 0 end
        return x * 9 / 255, y * 6 / 255, 128 / 255, 1
    end)
    local image = love.graphics.newImage(data)
    local function frame(f)
        love.event.pump()
        love.graphics.clear(0, 0, 0, 1)
        for i = 1, count do
            love.graphics.draw(image, (i * 37 + f * 3) % 774, (i * 53 + f * 2) % 443)
        end
        love.graphics.present()
    end
    for f = 1, 3 do frame(f) end
    local start = love.timer.getTime()
    for f = 4, frames + 3 do frame(f) end
    print(string.format("frame_ms %.4f", (love.timer.getTime() - start) * 1000 / frames))
    io.stdout:flush()
    return function() return 0 end
end
)";

}  // namespace

int main() {
    bench::Stage stage;
    if (!stage.open(kWidth, kHeight)) return 1;
    char folder[] = "/tmp/sprite-frames-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    const std::string spritePath = std::string(folder) + "/sprite.png";
    if (!spriteImage().savePng(spritePath)) return 1;

    Ours ours;
    Bare bare;
    if (!ours.open(spritePath) || !bare.open()) {
        std::fprintf(stderr, "cannot set up the scenes\n");
        return 1;
    }

    std::vector<double> oursFew, bareFew, oursMany, bareMany, oursOverlapped, bareOverlapped;
    int frameNumber = 0;
    for (int block = 0; block < 5; ++block) {
        oursFew.push_back(frameMs(ours, kFew, 60, frameNumber));
        bareFew.push_back(frameMs(bare, kFew, 60, frameNumber));
        oursOverlapped.push_back(frameMs(ours, kFew, 60, frameNumber, true));
        bareOverlapped.push_back(frameMs(bare, kFew, 60, frameNumber, true));
        oursMany.push_back(frameMs(ours, kMany, 12, frameNumber));
        bareMany.push_back(frameMs(bare, kMany, 12, frameNumber));
    }
    ours.show(kMany);
    ours.frame(frameNumber);
    const unsigned drawCalls = stage.renderer().frameStats().drawCalls;

    const double ourFew = least(oursFew), ourMany = least(oursMany);
    const double refFew = least(bareFew), refMany = least(bareMany);
    bench::printRow("frame, 1,000 sprites, vs bare GLES2", ourFew, refFew, "ms");
    bench::printRow("frame, 1,000 sprites, overlapped with the rasteriser, vs bare GLES2",
                    least(oursOverlapped), least(bareOverlapped), "ms");
    bench::printRow("frame, 10,000 sprites, vs bare GLES2", ourMany, refMany, "ms");
    const double perNode = 1000.0 / (kMany - kFew);
    bench::printRow("marginal cost a sprite (1,000 to 10,000)", (ourMany - ourFew) * perNode,
                    (refMany - refFew) * perNode, "us");
    const size_t perCall =
        dynamic_cast<engine::gles2::GLES2Renderer&>(stage.renderer()).batchQuadLimit();
    bench::printRow("draw calls, 10,000 sprites one texture, vs a call a full batch", drawCalls,
                    double((kMany + perCall - 1) / perCall), "calls");
    const double love = bench::loveFrameMs("LÖVE row", folder, kLoveMain,
                                           std::to_string(kFew) + " " + std::to_string(60));
    if (love > 0) bench::printRow("frame, 1,000 sprites, vs LÖVE 11.4 (Xvfb)", ourFew, love, "ms");

    std::system(("rm -rf '" + std::string(folder) + "'").c_str());
    return 0;
}
