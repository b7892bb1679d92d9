// A text envelope read into a DataReader (command id and two payload members), against
// JsonCpp alone doing the same reads with one reader kept across messages.
//
//   DataReaderEnvelope: new reader per message, readJson, getCStrCmdID, getGroupInt and
//                       getGroupString on "obj", as the dispatcher and a handler do
//   RawJsonCpp:         Json::Reader::parse with comments collected, then the same members
//
// The ratio of the two is the reader's own cost; the goal is at most 1.1.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include <json/reader.h>
#include <json/value.h>

#include "bench/support/Rows.h"
#include "net/DataReader.h"

namespace {

// Argument 0: a short reply; 1: a reply with a server date and a player list.
const std::string kEnvelopes[] = {
    R"({"srId":"RoomService.enter","statusCode":0,"obj":{"roomId":1203,"name":"Room 3"}})",
    R"({"srId":"RoomService.enter","statusCode":0,"statusMessage":"","date":1350000000123.0,)"
    R"("obj":{"roomId":1203,"name":"Room 3","seats":4,"players":[{"id":7,"lv":3,"name":"a"},)"
    R"({"id":9,"lv":12,"name":"b"}]}})",
};

void DataReaderEnvelope(benchmark::State& state) {
    const std::string& text = kEnvelopes[state.range(0)];
    for (auto _ : state) {
        TzEngine::DataReader reader;
        benchmark::DoNotOptimize(reader.readJson(text.c_str()));
        benchmark::DoNotOptimize(reader.getCStrCmdID());
        benchmark::DoNotOptimize(reader.getGroupInt("obj", "roomId"));
        benchmark::DoNotOptimize(reader.getGroupString("obj", "name"));
    }
}
BENCHMARK(DataReaderEnvelope)->Arg(0)->Arg(1);

void RawJsonCpp(benchmark::State& state) {
    const std::string& envelope = kEnvelopes[state.range(0)];
    Json::Reader reader;
    for (auto _ : state) {
        Json::Value root;
        const char* text = envelope.c_str();
        benchmark::DoNotOptimize(reader.parse(text, text + std::strlen(text), root, true));
        const Json::Value& cmd = root["srId"];
        benchmark::DoNotOptimize(cmd.isString() ? cmd.asCString() : "");
        const Json::Value& obj = root["obj"];
        benchmark::DoNotOptimize(obj["roomId"].asInt());
        benchmark::DoNotOptimize(obj["name"].asCString());
    }
}
BENCHMARK(RawJsonCpp)->Arg(0)->Arg(1);

}  // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv,
                                {{"text envelope -> DataReader, read srId and obj, vs raw JsonCpp",
                                  "DataReaderEnvelope/0", "RawJsonCpp/0"},
                                 {"the same, a reply with a date and a player list",
                                  "DataReaderEnvelope/1", "RawJsonCpp/1"}});
}
