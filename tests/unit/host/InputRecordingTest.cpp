/*
 * Checks that the text form of recorded input parses into events and that formatted events parse
 * back unchanged. A session has one event a line: a frame number, a word for the kind, then what
 * that kind takes, such as a place with an optional touch number, or a text. Good lines go through
 * parseRecording directly or by way of formatRecordedEvent, and bad ones must make it return false
 * with an error naming the line.
 */
#include "host/desktop/InputRecording.h"

#include <gtest/gtest.h>

using tzgame::RecordedEvent;

TEST(InputRecording, ReadsEveryKindAndSkipsCommentsAndBlankLines) {
    std::vector<RecordedEvent> events;
    std::string error;
    ASSERT_TRUE(
        tzgame::parseRecording("# a session\n"
                               "\n"
                               "3 began 400 240\r\n"
                               "4 moved 410.5 240\n"
                               "5 ended 410.5 241\n"
                               "9 text hello  world\n"
                               "10 delete\n"
                               "11 began 100 200 1\n"
                               "12 cancelled 101 201 1\n"
                               "13 return\n"
                               "14 text \"  a \\\"b\\\" \\\\ \\x41\\n\"\n"
                               "15 pause\n"
                               "16 resume\n"
                               "17 compose ni hao\n"
                               "18 back\n"
                               "19 menu\n",
                               events, error))
        << error;
    // Sixteen lines make fourteen events: the comment and the blank line add none, so index 0 is
    // the line of frame 3, whose carriage return must not spoil its last number.
    ASSERT_EQ(events.size(), 14u);
    EXPECT_EQ(events[0].frame, 3);
    EXPECT_EQ(events[0].kind, RecordedEvent::Kind::Began);
    EXPECT_FLOAT_EQ(events[1].location.x, 410.5f);
    EXPECT_EQ(events[2].kind, RecordedEvent::Kind::Ended);
    // An unquoted text runs to the end of its line, with both inner spaces kept.
    EXPECT_EQ(events[3].text, "hello  world");
    EXPECT_EQ(events[4].kind, RecordedEvent::Kind::Delete);
    // A touch line without a fourth field belongs to touch 0.
    EXPECT_EQ(events[0].touchId, 0);
    EXPECT_EQ(events[5].touchId, 1);
    EXPECT_EQ(events[6].kind, RecordedEvent::Kind::Cancelled);
    EXPECT_EQ(events[6].touchId, 1);
    EXPECT_EQ(events[7].kind, RecordedEvent::Kind::Return);
    // A leading quote selects the quoted form: its outer spaces stay, and \x41 becomes A.
    EXPECT_EQ(events[8].text, "  a \"b\" \\ A\n");
    EXPECT_EQ(events[9].kind, RecordedEvent::Kind::Pause);
    EXPECT_EQ(events[10].kind, RecordedEvent::Kind::Resume);
    EXPECT_EQ(events[11].kind, RecordedEvent::Kind::Compose);
    EXPECT_EQ(events[11].text, "ni hao");
    EXPECT_EQ(events[12].kind, RecordedEvent::Kind::Back);
    EXPECT_EQ(events[13].kind, RecordedEvent::Kind::Menu);
}

TEST(InputRecording, FormattedLinesReadBackTheSame) {
    std::vector<RecordedEvent> original(9);
    original[0].frame = 1, original[0].kind = RecordedEvent::Kind::Began,
    original[0].location = {12.25f, 7};
    original[1].frame = 2, original[1].kind = RecordedEvent::Kind::Text,
    original[1].text = "密码 ok";
    original[2].frame = 2, original[2].kind = RecordedEvent::Kind::Delete;
    // Texts an editor or the plain form would lose: a trailing space, a leading quote,
    // control characters.
    original[3].kind = RecordedEvent::Kind::Text, original[3].text = "ok ";
    // Written raw, the line feed would end the record's line early, so it has to go out escaped.
    original[4].kind = RecordedEvent::Kind::Text, original[4].text = "\"quoted\"\tand\x01\n";
    original[5].kind = RecordedEvent::Kind::Cancelled, original[5].touchId = 1;
    original[6].kind = RecordedEvent::Kind::Return;
    // Composing ends with an empty composition, which must read back as one.
    original[7].kind = RecordedEvent::Kind::Compose, original[7].text = "";
    original[8].kind = RecordedEvent::Kind::Back;
    std::string file;
    for (const auto& e : original) file += tzgame::formatRecordedEvent(e) + "\n";

    std::vector<RecordedEvent> read;
    std::string error;
    ASSERT_TRUE(tzgame::parseRecording(file, read, error)) << error;
    ASSERT_EQ(read.size(), original.size());
    for (size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i].kind, original[i].kind);
        EXPECT_EQ(read[i].location, original[i].location);
        EXPECT_EQ(read[i].touchId, original[i].touchId);
        EXPECT_EQ(read[i].text, original[i].text);
    }
    // The round trip alone would also pass with the text unquoted, so this pins the quoted form,
    // which keeps the trailing space visible in the file.
    EXPECT_NE(file.find("text \"ok \"\n"), std::string::npos) << file;
}

TEST(InputRecording, MalformedLinesAreReportedWithTheirNumber) {
    // Among these are a missing y, an unknown kind, a negative frame or touch number, words left
    // over after a complete event, an unclosed quote, an unknown escape and a hex escape of one
    // digit.
    const char* bad[] = {"x began 1 2",     "1 began 1",      "1 jump 1 2",     "1 began 1 2 3 4",
                         "1 began 1 2 x",   "1 ended 1 2 -1", "-1 delete",      "1 delete now",
                         "1 return 2",      "1 text \"open",  "1 text \"a\" b", "1 text \"\\q\"",
                         "1 text \"\\x4\"", "1 pause 3",      "1 back 1",       "1 compose \"a"};
    for (const char* line : bad) {
        std::vector<RecordedEvent> events;
        std::string error;
        EXPECT_FALSE(tzgame::parseRecording(std::string("0 delete\n") + line, events, error))
            << line;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
}
