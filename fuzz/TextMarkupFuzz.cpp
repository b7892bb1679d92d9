// Feeds arbitrary bytes to the rich-text markup scan, whole and split at "#l" as the parser
// splits it. The scan needs no drawing, so no GL context is made. Seed it with markup such
// as "#c(3)#t(Warning:)$ you have #b(name[Shop]id[7]col[6])#lnext #a(12_4)".
#include <cstddef>
#include <cstdint>

#include "ui/Game/src/TextPaser.h"
#include "core/TzString.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TzEngine::TzString markup(reinterpret_cast<const char*>(data), static_cast<int>(size));
    TzEngine::TextPaser* parser = TzEngine::TextPaser::getSingleton();
    parser->parserText(markup);
    for (const auto& segment : markup.split("#l", true)) {
        parser->parserText(segment.second);
        for (const TzEngine::parserData& item : parser->getItemList())
            parser->getColorByIndex(item.getCol());
    }
    return 0;
}
