// Feeds arbitrary bytes to the message reader: as an envelope (NUL-terminated copy) and as
// exact-length JSON, then walks key lists taken from the input. The seeds in
// fuzz/corpus/data_reader are envelopes and a spread of tests/unit/net/data/JSONTestSuite.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "net/DataReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        TzEngine::DataReader::setUserMessageSink([](const char*) {});
        return true;
    }();
    (void)quiet;

    std::string text(reinterpret_cast<const char*>(data), size);
    TzEngine::DataReader reader;
    reader.readJson(text.c_str());
    if (reader.readJsonEx(text.data(), static_cast<int>(text.size()))) {
        // Key lists and keys from the input itself, so nested members get reached.
        std::string keylist = text.substr(0, size / 2), key = text.substr(size / 2);
        for (int index : {0, 1, TzEngine::DataReader::kGroupIndex}) {
            reader.getGroupString(keylist.c_str(), key.c_str(), index);
            reader.getGroupInt(keylist.c_str(), key.c_str(), index);
            reader.getGroupUInt(keylist.c_str(), key.c_str(), index);
            reader.getGroupDouble(keylist.c_str(), key.c_str(), index);
            reader.getGroupBool(keylist.c_str(), key.c_str(), index);
            reader.getDataReader(keylist.c_str(), key.c_str(), index);
        }
        reader.getArraySize(keylist.c_str());
        reader.isGroupNull(keylist.c_str());
        reader.isMember(key.c_str());
    }
    engine::AutoreleasePool::shared().drain();
    return 0;
}
