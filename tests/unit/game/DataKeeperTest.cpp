/*
 * Checks how a DataKeeper turns a game string, held in the obj member of a JSON message, into
 * move, box, turn and result fields. Most tests follow one path: envelope wraps the string, load
 * passes it to readJson, parserCmd splits it at "|", and fieldsOf takes a snapshot to compare with
 * the expected Fields. Loading only replaces the message, so fields and lists from an earlier
 * parse stay in the keeper, and tests that need a clean start make a new one. Further tests cover
 * swapped messages, a keeper made from a reader, reads outside the lists and random strings.
 */
#include "game/DataKeeper.h"

#include <climits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <json/value.h>
#include <json/writer.h>

#include "engine/base/Ref.h"

using TzEngine::ChesData;
using TzEngine::DataKeeper;
using TzEngine::DataReader;
using TzEngine::TzString;
using TzEngine::UserResult;

namespace {

// The text envelope of one message holding `obj` under the service identifier `srId`.
std::string envelope(const std::string& obj, const char* srId = "PKService.result") {
    // Building the text through the JSON library escapes quotes and control characters in obj, so
    // the "\x01" of the random test still gives a valid document.
    Json::Value root(Json::objectValue);
    root["srId"] = srId;
    root["obj"] = obj;
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, root);
}

// Everything a keeper exposes, so one comparison shows every field that differs.
struct Fields {
    // The defaults equal what a keeper reports before any parse. An expected value therefore names
    // just the fields its string changes, and Fields() means that nothing was parsed.
    int cmd = 0, first = 0, boxPos = 0, boxLev = 0, openPos = 0, opendata = 0;
    int moveBegin = 0, moveEnd = 0, endPosData = 0;
    int artLev = 0, artPos = 0, artTarget = 0, money = 0;
    std::vector<std::vector<int>> fired;  // {pos, data, money}
    std::vector<int> types;
    std::vector<std::vector<int>> results;  // {gold, exp}
    bool result = false;

    // Each member has to be listed here and in the printer below. One left out of this comparison
    // could differ without failing a test.
    bool operator==(const Fields& o) const {
        return cmd == o.cmd && first == o.first && boxPos == o.boxPos && boxLev == o.boxLev &&
               openPos == o.openPos && opendata == o.opendata && moveBegin == o.moveBegin &&
               moveEnd == o.moveEnd && endPosData == o.endPosData && artLev == o.artLev &&
               artPos == o.artPos && artTarget == o.artTarget && money == o.money &&
               fired == o.fired && types == o.types && results == o.results && result == o.result;
    }
};

// The Fields printer finds this operator because it is declared earlier in the same namespace.
// Lookup by argument type would search only std, where the vector belongs.
std::ostream& operator<<(std::ostream& os, const std::vector<int>& v) {
    os << "{";
    // The separator goes before each number but the first, so {41, 15, 20} prints as "{41 15 20}".
    for (size_t i = 0; i < v.size(); ++i) os << (i ? " " : "") << v[i];
    return os << "}";
}

// GoogleTest uses this operator to show both sides of a failed EXPECT_EQ. It finds it because
// Fields lives in the same namespace.
std::ostream& operator<<(std::ostream& os, const Fields& f) {
    os << "cmd " << f.cmd << " first " << f.first << " box " << f.boxPos << "/" << f.boxLev
       << " open " << f.openPos << "/" << f.opendata << " move " << f.moveBegin << "->" << f.moveEnd
       << "/" << f.endPosData << " art " << f.artLev << "@" << f.artPos << "->" << f.artTarget
       << " money " << f.money << " fired";
    for (const auto& c : f.fired) os << " " << c;
    os << " types " << f.types << " results";
    for (const auto& r : f.results) os << " " << r;
    return os << " isResult " << f.result;
}

// Reads through the public getters alone, so it can be called after a refused parse as well as
// after a good one.
Fields fieldsOf(const DataKeeper& k) {
    Fields f;
    f.cmd = k.getCmd();
    f.first = k.getFirst();
    f.boxPos = k.getBoxPos();
    f.boxLev = k.getBoxLev();
    f.openPos = k.getOpenPos();
    f.opendata = k.getOpendata();
    f.moveBegin = k.getMoveBeginPos();
    f.moveEnd = k.getMoveEndPos();
    f.endPosData = k.getEndPosData();
    f.artLev = k.getArtilleryLev();
    f.artPos = k.getArtilleryPos();
    f.artTarget = k.getArtilleryTargetPos();
    f.money = k.getMoney();
    // The index stays below the reported size, because a read past the end gives a zeroed entry
    // that would look like a real one.
    for (int i = 0; i < k.getFiredChessSize(); ++i) {
        ChesData c = k.chessDataByIndex(i);
        f.fired.push_back({c.pos, c.data, c.money});
    }
    for (int i = 0; k.getResultType(i) != DataKeeper::kNoResultType; ++i)
        f.types.push_back(k.getResultType(i));
    // A result parse appends exactly four entries; the fifth read shows none were added.
    if (k.isResult()) {
        // Reading past the end gives zeros, so a fifth entry is recorded only when it holds
        // something. A recorded one makes the list five long and the comparison fails.
        for (int i = 0; i <= 4; ++i) {
            UserResult r = k.getResultData(i);
            if (i < 4 || r.gold != 0 || r.exp != 0) f.results.push_back({r.gold, r.exp});
        }
    }
    f.result = k.isResult();
    return f;
}

// A keeper over a game move message carrying `game`.
class KeeperTest : public ::testing::Test {
protected:
    // Runs after the test body, when its local keepers are already destroyed, and frees
    // autoreleased objects before the next test starts.
    void TearDown() override { engine::AutoreleasePool::shared().drain(); }
    static void load(DataKeeper& keeper, const std::string& game,
                     const char* srId = "PKService.result") {
        // A failed ASSERT returns from this helper only, and the calling test goes on. The game
        // string is printed to tell which case failed.
        ASSERT_TRUE(keeper.readJson(envelope(game, srId).c_str())) << game;
    }
};

// The four {gold, exp} entries expected when a text is marked as a result but none of its values
// can be read.
const std::vector<std::vector<int>> kZeroResults = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};

}  // namespace

TEST_F(KeeperTest, GameStrings) {
    struct Case {
        const char* game;
        bool parsed;
        Fields expected;
    };
    // Starts from default Fields and lets the case set what differs. The parameter is auto because
    // each lambda passed in has a type of its own.
    auto fields = [](auto fill) {
        Fields f;
        fill(f);
        return f;
    };
    const Case cases[] = {
        // The three kinds of move.
        {"a|17:9|k:23,2|k:3", true, fields([](Fields& f) {
             // "17:9" gives position and data, "23,2" gives box position and level, and the number
             // after "k:" in the last section gives first.
             f.cmd = 1, f.openPos = 17, f.opendata = 9, f.boxPos = 23, f.boxLev = 2, f.first = 3;
         })},
        {"b|17:24:9|k:0,0|k:4", true, fields([](Fields& f) {
             // This kind takes three numbers from its section: begin, end, and the data at the end
             // position.
             f.cmd = 2, f.moveBegin = 17, f.moveEnd = 24, f.endPosData = 9, f.first = 4;
         })},
        {"c|2|30:41,41:15-20,42:3-5|k:5,1|k:2", true, fields([](Fields& f) {
             // The level has a section of its own here, which moves box and turn one section
             // further back. Item 0, "30:41", holds position and target and is not a fired entry.
             f.cmd = 3, f.artLev = 2, f.artPos = 30, f.artTarget = 41;
             // Money is the sum over the items: 20 + 5 = 25.
             f.fired = {{41, 15, 20}, {42, 3, 5}}, f.money = 25;
             f.boxPos = 5, f.boxLev = 1, f.first = 2;
         })},
        // Signs and trailing characters go through the integer conversion.
        {"a|-3:+4x|kk:7 ,8|:9", true, fields([](Fields& f) {
             // "+4x" reads as 4 and "7 " as 7. The text before ":" is not compared with "k", so
             // "kk:7 ,8" and ":9" count too.
             f.cmd = 1, f.openPos = -3, f.opendata = 4, f.boxPos = 7, f.boxLev = 8, f.first = 9;
         })},
        // Too few pieces in a section leave its fields alone; the other sections still count.
        {"a|17|k:23,2|k:3", true,
         fields([](Fields& f) { f.cmd = 1, f.boxPos = 23, f.boxLev = 2, f.first = 3; })},
        {"b|17:24|k:23|3", true, fields([](Fields& f) { f.cmd = 2; })},
        {"b|1:2:3|23,4|k", true,
         fields([](Fields& f) { f.cmd = 2, f.moveBegin = 1, f.moveEnd = 2, f.endPosData = 3; })},
        {"a|1:2:3|k:5,6,7|k:8:9", true, fields([](Fields& f) {
             // Surplus pieces are ignored: "1:2:3" gives 1 and 2, "5,6,7" gives 5 and 6, and
             // "k:8:9" gives 8.
             f.cmd = 1, f.openPos = 1, f.opendata = 2, f.boxPos = 5, f.boxLev = 6, f.first = 8;
         })},
        // A turn section may be missing altogether.
        {"a|1:2|k:5,6", true, fields([](Fields& f) {
             // Three sections are enough for "a" and "b", and first then keeps its 0.
             f.cmd = 1, f.openPos = 1, f.opendata = 2, f.boxPos = 5, f.boxLev = 6;
         })},
        {"a||", true, fields([](Fields& f) { f.cmd = 1; })},
        // Unknown kinds, and "c" with exactly three sections, parse nothing but still succeed.
        {"x|1:2|k:3,4|k:5", true, {}},
        {"||", true, {}},
        {"A|1:2|k:3,4|k:5", true, {}},
        {"c|2|30:41,41:15-20", true, {}},
        // Two sections or fewer: nothing.
        {"a|17:9", false, {}},
        {"a", false, {}},
        {"", false, {}},
        // Fired items: money only from an exact "-" pair, entries only from later items
        // with a ":" pair, artillery positions only from an exact ":" pair in item 0.
        {"c|3|30:41:7-5,41:15,42-9,43:1-2-3,:-4,|k:1,1|k:1", true, fields([](Fields& f) {
             // Money is 5 from item 0, 9 from "42-9" and 4 from ":-4", which makes 18. "43:1-2-3"
             // has three "-" pieces and adds none, yet its ":" pair still makes an entry. Item 0
             // has three ":" pieces, so the positions stay 0.
             f.cmd = 3, f.artLev = 3, f.fired = {{41, 15, 0}, {43, 1, 0}, {0, 0, 4}}, f.money = 18;
             f.boxPos = 1, f.boxLev = 1, f.first = 1;
         })},
        {"c|1|30|k:1,1|k:1", true, fields([](Fields& f) {
             f.cmd = 3, f.artLev = 1, f.boxPos = 1, f.boxLev = 1, f.first = 1;
         })},
        {"c|1|30:41-6|k:1,1|k:1", true, fields([](Fields& f) {
             // Money in item 0 counts towards the total, though the item adds no fired entry.
             f.cmd = 3, f.artLev = 1, f.artPos = 30, f.artTarget = 41, f.money = 6, f.boxPos = 1,
             f.boxLev = 1, f.first = 1;
         })},
        // Money wraps instead of overflowing.
        {"c|1|0:0,1:1-2147483647,2:2-2147483647|k:0,0|k:0", true, fields([](Fields& f) {
             // Twice 2147483647 is 4294967294, which is -2 in 32 bits.
             f.cmd = 3, f.artLev = 1, f.fired = {{1, 1, INT_MAX}, {2, 2, INT_MAX}}, f.money = -2;
         })},
        // Results: box and turn are skipped, the keys are read from the whole string.
        {"b|17:24:9|result:1@2,hostExp:30,hostGold:100,oppExp:10,oppGold:50", true,
         fields([](Fields& f) {
             f.cmd = 2, f.moveBegin = 17, f.moveEnd = 24, f.endPosData = 9;
             // "1@2" gives the two types. Entry 0 comes from the host keys and entry 1 from the
             // opp keys; with no keys for three and four, the opp values 50 and 10 fill the last
             // two entries.
             f.types = {1, 2}, f.results = {{100, 30}, {50, 10}, {50, 10}, {50, 10}},
             f.result = true;
         })},
        {"a|17:9|k:23,2|k:3|result:4,", true, fields([](Fields& f) {
             // The box and turn sections are well formed here, yet their fields stay 0 because the
             // text carries a result.
             f.cmd = 1, f.openPos = 17, f.opendata = 9, f.types = {4}, f.results = kZeroResults,
             f.result = true;
         })},
        {"c|2|30:41,41:15-20|k:5,1|k:2|result:1@2@3@4,hostExp:1,hostGold:2,oppExp:3,oppGold:4,"
         "threeExp:5,threeGold:6,fourExp:7,fourGold:8",
         true, fields([](Fields& f) {
             f.cmd = 3, f.artLev = 2, f.artPos = 30, f.artTarget = 41, f.fired = {{41, 15, 20}},
             f.money = 20;
             // "fourGold:8" ends the text without a ",", so its 8 is not taken and the 6 of
             // threeGold is repeated beside the new exp 7.
             f.types = {1, 2, 3, 4}, f.results = {{2, 1}, {4, 3}, {6, 5}, {6, 7}}, f.result = true;
         })},
        // A single section with results: false, yet the result is parsed.
        {"result:0@1,hostExp:5,hostGold:0,oppExp:5,oppGold:0", false, fields([](Fields& f) {
             // The return value speaks for the move only, so false does not mean that the keeper
             // is unchanged.
             f.types = {0, 1}, f.results = {{0, 5}, {0, 5}, {0, 5}, {0, 5}}, f.result = true;
         })},
        {"a|result:3", false, fields([](Fields& f) { f.results = kZeroResults, f.result = true; })},
        // The bare word marks a result; missing keys repeat the values read before.
        {"b|1:2:3|k:1,1|k:1|noresult,hostExp:4,hostGold:5,", true, fields([](Fields& f) {
             // The text has no "result:" list, so types stays empty while the host values fill all
             // four entries.
             f.cmd = 2, f.moveBegin = 1, f.moveEnd = 2, f.endPosData = 3;
             f.results = {{5, 4}, {5, 4}, {5, 4}, {5, 4}}, f.result = true;
         })},
        // A value with no "," after it counts only for oppGold.
        {"a|1:2|result:7,hostGold:9", true, fields([](Fields& f) {
             // The "," after 7 lets the type through, but nothing follows "hostGold:9" and the
             // gold stays 0.
             f.cmd = 1, f.openPos = 1, f.opendata = 2, f.types = {7}, f.results = kZeroResults,
             f.result = true;
         })},
        {"a|1:2|result:,oppGold:12", true, fields([](Fields& f) {
             // The empty list between "result:" and "," still yields one type, read as 0. The
             // value 12 runs to the end of the text and is repeated from entry 1 on, while the
             // host entry stays 0.
             f.cmd = 1, f.openPos = 1, f.opendata = 2, f.types = {0};
             f.results = {{0, 0}, {12, 0}, {12, 0}, {12, 0}}, f.result = true;
         })},
    };
    // Each case needs its own keeper, since lists and money would carry over from the case before.
    for (const Case& c : cases) {
        DataKeeper keeper;
        load(keeper, c.game);
        EXPECT_EQ(keeper.parserCmd(), c.parsed) << c.game;
        // Compared for refused strings too, because some of them still fill in a result.
        EXPECT_EQ(fieldsOf(keeper), c.expected) << c.game;
    }
}

// parserCmd demands both the right service identifier and an obj that is a string. If either is
// missing it returns false and leaves the fields at their defaults.
TEST_F(KeeperTest, OnlyGameMoveMessagesWithAStringObjAreParsed) {
    DataKeeper keeper;
    load(keeper, "a|17:9|k:23,2|k:3", "PKService.other");
    EXPECT_FALSE(keeper.parserCmd());
    EXPECT_EQ(fieldsOf(keeper), Fields());

    // In turn: obj as a number, no obj at all, and obj as an array whose element would be a valid
    // game string.
    for (const char* text :
         {R"({"srId":"PKService.result","obj":17})", R"({"srId":"PKService.result"})",
          R"({"srId":"PKService.result","obj":["a|1:2|k:1,1|k:1"]})"}) {
        DataKeeper other;
        ASSERT_TRUE(other.readJson(text));
        EXPECT_FALSE(other.parserCmd()) << text;
        EXPECT_EQ(fieldsOf(other), Fields()) << text;
    }

    // readSpeJson replaces the root only: a keeper made empty has no service identifier.
    DataKeeper empty;
    EXPECT_TRUE(empty.readSpeJson(envelope("a|17:9|k:23,2|k:3").c_str()));
    EXPECT_FALSE(empty.parserCmd());
    EXPECT_STREQ(empty.getCStrCmdID(), "");
    EXPECT_FALSE(empty.readSpeJson(nullptr));
    EXPECT_FALSE(empty.readSpeJson("{broken"));

    // On a game move keeper it swaps in a new game string under the same identifier.
    EXPECT_TRUE(keeper.readSpeJson(R"({"obj":"b|1:2:3|k:4,5|k:6"})"));
    // The swapped text has no srId, so the identifier seen here is still the one readJson stored.
    EXPECT_STREQ(keeper.getCStrCmdID(), "PKService.other");
    DataKeeper game;
    // "x|" has too few sections to parse, so the fields read below can come only from the text
    // swapped in next.
    load(game, "x|");
    EXPECT_TRUE(game.readSpeJson(R"({"obj":"b|1:2:3|k:4,5|k:6"})"));
    EXPECT_TRUE(game.parserCmd());
    EXPECT_EQ(game.getMoveEndPos(), 2);
    EXPECT_EQ(game.getFirst(), 6);
}

TEST_F(KeeperTest, MadeFromAReaderCopiesItsMessage) {
    // Allocated on the heap because it is reference counted; the release below gives back the
    // reference that new created.
    auto* reader = new DataReader();
    ASSERT_TRUE(reader->readJson(envelope("a|17:9|k:23,2|k:3").c_str()));
    DataKeeper keeper(reader);
    // The keeper owns a copy: changing the reader afterwards does not reach it.
    ASSERT_TRUE(reader->readJson(envelope("b|1:2:3|k:0,0|k:0", "Other").c_str()));
    reader->release();
    EXPECT_STREQ(keeper.getCStrCmdID(), "PKService.result");
    EXPECT_TRUE(keeper.parserCmd());
    EXPECT_EQ(keeper.getOpenPos(), 17);
    EXPECT_EQ(keeper.getFirst(), 3);

    // A null reader is accepted and leaves an empty identifier, a null root and nothing to parse.
    DataKeeper none(nullptr);
    EXPECT_STREQ(none.getCStrCmdID(), "");
    EXPECT_TRUE(none.dataValue().isNull());
    EXPECT_FALSE(none.parserCmd());
}

// Level and position take the new values, the lists keep the old entries in front of the new ones,
// and money goes on adding up.
TEST_F(KeeperTest, SecondParseOverwritesFieldsAndAppendsToLists) {
    DataKeeper keeper;
    load(keeper, "c|2|30:41,41:15-20|k:5,1|k:2|result:1,hostExp:1,hostGold:2,");
    ASSERT_TRUE(keeper.parserCmd());
    load(keeper, "c|4|31:42,43:7-3|k:6,2|k:1|result:9,hostExp:3,hostGold:4,");
    ASSERT_TRUE(keeper.parserCmd());
    EXPECT_EQ(keeper.getArtilleryLev(), 4);
    EXPECT_EQ(keeper.getArtilleryPos(), 31);
    // The first parse left 20 and the second adds 3.
    EXPECT_EQ(keeper.getMoney(), 23);
    ASSERT_EQ(keeper.getFiredChessSize(), 2);
    EXPECT_EQ(keeper.chessDataByIndex(1).pos, 43);
    EXPECT_EQ(keeper.getResultType(0), 1);
    EXPECT_EQ(keeper.getResultType(1), 9);
    // Each parse appends four result entries, so 0 to 3 belong to the first and 4 to 7 to the
    // second. Index 8 is past the end and reads as zero.
    EXPECT_EQ(keeper.getResultData(3).gold, 2);
    EXPECT_EQ(keeper.getResultData(4).gold, 4);
    EXPECT_EQ(keeper.getResultData(7).exp, 3);
    EXPECT_EQ(keeper.getResultData(8).exp, 0);

    // Setters are plain stores; a parse that reaches the field overwrites them.
    keeper.setMoney(100);
    keeper.setCmd(7);
    keeper.setFirst(-1);
    EXPECT_EQ(keeper.getMoney(), 100);
    // Called directly, parserFired adds its 5 to the stored 100 and leaves cmd at 7.
    keeper.parserFired(TzString("0:0,1:1-5"));
    EXPECT_EQ(keeper.getMoney(), 105);
    EXPECT_EQ(keeper.getCmd(), 7);
    keeper.parserFirst(TzString("k:12"));
    EXPECT_EQ(keeper.getFirst(), 12);
}

TEST_F(KeeperTest, OutOfRangeReadsGiveDefaults) {
    DataKeeper keeper;
    // Leaves two types, one fired entry and four results, so 2, 1 and 4 are the first indexes out
    // of range in the loops below.
    load(keeper, "c|2|30:41,41:15-20|k:5,1|k:2|result:3@4,oppGold:1");
    ASSERT_TRUE(keeper.parserCmd());
    for (int index : {-1, 2, INT_MIN, INT_MAX}) {
        EXPECT_EQ(keeper.getResultType(index), 888) << index;
    }
    for (int index : {-1, 1, INT_MIN}) {
        ChesData c = keeper.chessDataByIndex(index);
        // The bitwise or is 0 only when each of the three fields is 0.
        EXPECT_EQ(c.pos | c.data | c.money, 0) << index;
    }
    for (int index : {-1, 4, INT_MIN}) {
        UserResult r = keeper.getResultData(index);
        EXPECT_EQ(r.gold | r.exp, 0) << index;
    }
    EXPECT_EQ(keeper.getResultType(1), 4);
    // "oppGold:1" ends the text and still counts, and it is repeated up to the last entry.
    EXPECT_EQ(keeper.getResultData(3).gold, 1);
}

// Random texts over the grammar's own alphabet and keys: nothing crashes (the sanitizer
// build checks memory), the lists only grow by the rules and the defaults hold.
TEST_F(KeeperTest, RandomGameStringsAreSafe) {
    // Separators appear twice to make split sections more likely, and "99999999999" does not fit
    // in an int.
    const std::vector<std::string> atoms = {
        "a",         "b",       "c",           "|",         "|",          ":",
        ":",         ",",       ",",           "-",         "@",          "1",
        "23",        "-7",      "99999999999", "result:",   "result",     "hostExp:",
        "hostGold:", "oppExp:", "oppGold:",    "threeExp:", "threeGold:", "fourExp:",
        "fourGold:", "k",       " ",           "\x01",      "\xc4\xe3"};
    // The fixed seed yields the same strings on each run, so a failure can be repeated.
    std::mt19937 random(12345);
    for (int round = 0; round < 3000; ++round) {
        std::string game;
        int length = static_cast<int>(random() % 24);
        for (int i = 0; i < length; ++i) game += atoms[random() % atoms.size()];

        DataKeeper keeper;
        load(keeper, game);
        bool parsed = keeper.parserCmd();
        bool hasResult = game.find("result") != std::string::npos;
        EXPECT_EQ(keeper.isResult(), hasResult) << game;
        // One parse appends at most four entries, so index 4 must read as 0; without a result,
        // index 0 must too.
        EXPECT_EQ(keeper.getResultData(hasResult ? 4 : 0).gold, 0) << game;
        if (!parsed) {
            EXPECT_EQ(keeper.getCmd(), 0) << game;
        }
        // Each fired entry needs a "," before its item, so there cannot be more entries than
        // atoms.
        EXPECT_LE(keeper.getFiredChessSize(), length) << game;

        // The section parsers now get the whole string, including separators that parserCmd would
        // have split off.
        TzString section(game);
        keeper.parserOpen(section);
        keeper.parserMove(section);
        keeper.parserFired(section);
        keeper.parserBox(section);
        keeper.parserFirst(section);
        keeper.parserLev(section);
        keeper.parserResult(section);
        // A direct call to parserResult marks the keeper as a result even if the word is not in
        // the text.
        EXPECT_TRUE(keeper.isResult());
        EXPECT_EQ(keeper.getResultType(-1), 888);
    }
}
