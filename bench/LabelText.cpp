// 200 labels whose text changes every frame (a score board, counters), 800 x 480:
//
//   ours:  200 TzLabels on the running scene, each given a new text every frame
//          (setText), then the frame drawn by the director and finished;
//   LÖVE:  LÖVE 11.4 under Xvfb printing the same 200 texts every frame (love.graphics.print
//          with its default font at the same size), when installed.
//
// Row: milliseconds a frame, the least of five blocks of 30 frames.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/Game/src/DisplayScale.h"
#include "ui/Game/src/TzLabel.h"
#include "bench/support/Love.h"
#include "bench/support/Rows.h"
#include "bench/support/Stage.h"
#include "bench/support/Timing.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

constexpr int kWidth = 800, kHeight = 480;
constexpr int kLabels = 200, kFrames = 30, kBlocks = 5;
constexpr float kFontSize = 14;

std::string textOf(int label, int frame) {
    return "score " + std::to_string(label * 97 + frame * 13);
}

double oursFrameMs(std::vector<TzEngine::TzLabel*>& labels, int& frame) {
    const double start = bench::now();
    for (int f = 0; f < kFrames; ++f, ++frame) {
        for (int i = 0; i < kLabels; ++i) labels[size_t(i)]->setText(textOf(i, frame).c_str());
        engine::Director::shared().stepFrame(1.0 / 30);
        bench::Stage::finish();
    }
    return (bench::now() - start) * 1000 / kFrames;
}

const char* kLoveMain = R"(
local labels, frames, blocks = tonumber(arg[2]), tonumber(arg[3]), tonumber(arg[4])
function love.run()
    local font = love.graphics.newFont(14)
    love.graphics.setFont(font)
    local best, frame = math.huge, 0
    for b = 1, blocks do
        local start = love.timer.getTime()
        for f = 1, frames do
            love.event.pump()
            love.graphics.clear(0, 0, 0, 1)
            for i = 0, labels - 1 do
                love.graphics.print("score " .. (i * 97 + frame * 13), (i % 10) * 80, math.floor(i / 10) * 24)
            end
            love.graphics.present()
            frame = frame + 1
        end
        best = math.min(best, (love.timer.getTime() - start) * 1000 / frames)
    end
    print(string.format("frame_ms %.4f", best))
    io.stdout:flush()
    return function() return 0 end
end
)";

}  // namespace

int main() {
    bench::Stage stage;
    if (!stage.open(kWidth, kHeight)) return 1;
    engine::Scene* scene = engine::Scene::create();
    std::vector<TzEngine::TzLabel*> labels;
    for (int i = 0; i < kLabels; ++i) {
        TzEngine::TzLabel* label = TzEngine::TzLabel::labelWithStringFont(
            textOf(i, 0).c_str(), getDefaultFontName(), kFontSize);
        if (!label) {
            std::fprintf(stderr, "cannot make a label\n");
            return 1;
        }
        label->setPosition(float((i % 10) * 80), float(kHeight - 24 - (i / 10) * 24));
        scene->addChild(label);
        labels.push_back(label);
    }
    engine::Director::shared().runWithScene(scene);
    int frame = 1;
    oursFrameMs(labels, frame);  // warm up
    double ours = 1e9;
    for (int b = 0; b < kBlocks; ++b) ours = std::min(ours, oursFrameMs(labels, frame));

    char folder[] = "/tmp/label-text-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    const double love = bench::loveFrameMs(
        "LÖVE row", folder, kLoveMain,
        std::to_string(kLabels) + " " + std::to_string(kFrames) + " " + std::to_string(kBlocks));
    bench::printRow("200 labels, new text every frame, vs LÖVE 11.4 printing them", ours,
                    love > 0 ? love : bench::kNoReference, "ms");
    std::system(("rm -rf '" + std::string(folder) + "'").c_str());
    return 0;
}
