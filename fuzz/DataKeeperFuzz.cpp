// Feeds arbitrary bytes to the game data keeper as the game string of a game move message,
// then to each section parser and the result parse directly. Seed it with game strings
// such as "c|2|30:41,41:15-20,42:3-5|k:5,1|k:2".
#include <cstddef>
#include <cstdint>
#include <string>

#include <json/value.h>

#include "engine/base/Ref.h"
#include "game/DataKeeper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);

    TzEngine::DataKeeper keeper;
    keeper.readJson(R"({"srId":"PKService.result"})");
    Json::Value root(Json::objectValue);
    root["obj"] = text;
    keeper.setValue(root);
    keeper.parserCmd();

    TzEngine::TzString section(text.data(), static_cast<int>(text.size()));
    keeper.parserOpen(section);
    keeper.parserMove(section);
    keeper.parserFired(section);
    keeper.parserBox(section);
    keeper.parserFirst(section);
    keeper.parserLev(section);
    keeper.parserResult(section);
    for (int index : {-1, 0, 3, 4}) {
        keeper.getResultType(index);
        keeper.getResultData(index);
        keeper.chessDataByIndex(index);
    }
    engine::AutoreleasePool::shared().drain();
    return 0;
}
