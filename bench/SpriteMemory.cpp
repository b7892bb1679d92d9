// Memory a sprite node holds: 10,000 32 x 32 sprites, made by Lua as a game makes them
// (TzImage nodes on one texture, each at its own place of an 800 x 480 screen) under the
// running scene and drawn with real GL (headless EGL), against LÖVE 11.4 (under Xvfb)
// keeping 10,000 sprites (a table each: image, position, rotation, scale) and drawing them.
//
// Each side measures its own process: the resident memory (RSS, /proc/self/statm) it grew
// by from just before making the sprites (one sprite of the same texture already drawn, the
// Lua collector run) to after three frames of them, a sprite. Our side is also split: the
// bytes malloc holds for the nodes before the first frame (mallinfo2: ours), and what the
// frames add to the RSS (the GL driver's buffers and our batch). LÖVE's row is skipped
// (with a note) when love or xvfb-run is missing.
#include <malloc.h>
#include <unistd.h>

#include <lua.hpp>
#include <tolua++.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ui/Game/src/TzNode.h"
#include "bench/support/Love.h"
#include "bench/support/Rows.h"
#include "bench/support/Stage.h"
#include "engine/lua/ScriptEngine.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "script/ScriptExport.h"

namespace {

constexpr int kWidth = 800, kHeight = 480;
constexpr int kSprites = 10000;
constexpr int kSide = 32;
constexpr int kFrames = 3;

double residentBytes() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}

double mallocBytes() {
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

double kilobytesEach(double bytes) {
    return bytes / kSprites / 1024;
}

const char* kOursScript = R"(
function build(count)
    for i = 1, count do
        local sprite = TzImage:createImage(spritePath)
        sprite:setPosition((i * 37) % 768 + 16, (i * 53) % 448 + 16)
        root:addChild(sprite)
    end
end
)";

// A picture that is not one colour, so that nothing can share or skip its texels.
bool writeSprite(const std::string& path) {
    engine::Image image(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            uint8_t* texel = image.pixelAt(x, y);
            texel[0] = uint8_t(x * 8), texel[1] = uint8_t(y * 8), texel[2] = 128, texel[3] = 255;
        }
    return image.savePng(path);
}

void drawFrames() {
    for (int i = 0; i < kFrames; ++i) {
        engine::Director::shared().setNeedsRedraw();
        engine::Director::shared().stepFrame(1.0 / 60);
        bench::Stage::finish();
    }
}

const char* kLoveMain = R"(
local count, pageSize = tonumber(arg[2]), tonumber(arg[3])
local function residentBytes()
    local statm = io.open("/proc/self/statm")
    local _, resident = statm:read("*n", "*n")
    statm:close()
    return resident * pageSize
end
function love.run()
    local data = love.image.newImageData(32, 32)
    data:mapPixel(function(x, y) return x * 8 / 255, y * 8 / 255, 128 / 255, 1 end)
    local image = love.graphics.newImage(data)
    local sprites = {{image = image, x = 16, y = 16, r = 0, sx = 1, sy = 1}}
    local function frames()
        for f = 1, 3 do
            love.event.pump()
            love.graphics.clear(0, 0, 0, 1)
            for i = 1, #sprites do
                local s = sprites[i]
                love.graphics.draw(s.image, s.x, s.y, s.r, s.sx, s.sy)
            end
            love.graphics.present()
        end
        collectgarbage()
        collectgarbage()
    end
    frames()
    local before = residentBytes()
    for i = 1, count do
        sprites[i] = {image = image, x = (i * 37) % 768, y = (i * 53) % 448, r = 0, sx = 1, sy = 1}
    end
    frames()
    print(string.format("sprite_bytes %.1f", (residentBytes() - before) / count))
    io.stdout:flush()
    return function() return 0 end
end
)";

}  // namespace

int main() {
    bench::Stage stage;
    if (!stage.open(kWidth, kHeight)) return 1;
    char folder[] = "/tmp/sprite-memory-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    const std::string spritePath = std::string(folder) + "/sprite.png";
    if (!writeSprite(spritePath)) return 1;

    engine::ScriptEngine* scripts = engine::ScriptEngine::create();
    lua_State* L = scripts->getLuaState();
    tolua_scriptexport_open(L);
    engine::ScriptEngineManager::shared().setScriptEngine(scripts);
    lua_pushstring(L, spritePath.c_str());
    lua_setglobal(L, "spritePath");
    engine::Scene* scene = engine::Scene::create();
    TzEngine::TzNode* root = TzEngine::TzNode::node();
    scene->addChild(root);
    engine::Director::shared().runWithScene(scene);
    tolua_pushusertype(L, root, "TzNode");
    lua_setglobal(L, "root");
    if (!scripts->executeString(kOursScript, "=sprites") ||
        !scripts->executeGlobalFunction("build", {1})) {
        std::fprintf(stderr, "cannot set up the scene\n");
        return 1;
    }
    drawFrames();
    lua_gc(L, LUA_GCCOLLECT, 0);

    const double rssBefore = residentBytes(), mallocBefore = mallocBytes();
    if (!scripts->executeGlobalFunction("build", {kSprites})) return 1;
    lua_gc(L, LUA_GCCOLLECT, 0);
    const double rssBuilt = residentBytes(), mallocBuilt = mallocBytes();
    drawFrames();
    const double rssDrawn = residentBytes(), mallocDrawn = mallocBytes();
    std::fprintf(stderr, "a sprite: RSS %.0f + %.0f bytes (made, drawn), malloc %.0f + %.0f\n",
                 (rssBuilt - rssBefore) / kSprites, (rssDrawn - rssBuilt) / kSprites,
                 (mallocBuilt - mallocBefore) / kSprites, (mallocDrawn - mallocBuilt) / kSprites);

    const double love = bench::loveFigure(
        "LÖVE row", folder, kLoveMain,
        std::to_string(kSprites) + " " + std::to_string(sysconf(_SC_PAGESIZE)), "sprite_bytes");
    const double ours = kilobytesEach(rssDrawn - rssBefore);
    bench::printRow("memory a sprite node, 10,000 drawn (RSS), vs LÖVE 11.4", ours,
                    love > 0 ? love / 1024 : bench::kNoReference, "KB");
    bench::printRow("memory a sprite node: malloc'd by the nodes before drawing",
                    kilobytesEach(mallocBuilt - mallocBefore), bench::kNoReference, "KB");
    bench::printRow("memory a sprite node: added by drawing them (driver, batch; RSS)",
                    kilobytesEach(rssDrawn - rssBuilt), bench::kNoReference, "KB");

    std::system(("rm -rf '" + std::string(folder) + "'").c_str());
    return 0;
}
