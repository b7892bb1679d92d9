#include "host/desktop/InputRecording.h"

#include <gtest/gtest.h>

using tzgame::RecordedEvent;

TEST(InputRecording, ReadsEveryKindAndSkipsCommentsAndBlankLines) {
    std::vector<RecordedEvent> events;
    std::string error;
    ASSERT_TRUE(tzgame::parseRecording("# a session\n"
                                       "\n"
                                       "3 began 400 240\r\n"
                                       "4 moved 410.5 240\n"
                                       "5 ended 410.5 241\n"
                                       "9 text hello  world\n"
                                       "10 delete\n"
                                       "11 pause\n"
                                       "12 resume\n",
                                       events, error))
        << error;
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events[0].frame, 3);
    EXPECT_EQ(events[0].kind, RecordedEvent::Kind::Began);
    EXPECT_FLOAT_EQ(events[1].location.x, 410.5f);
    EXPECT_EQ(events[2].kind, RecordedEvent::Kind::Ended);
    EXPECT_EQ(events[3].text, "hello  world");
    EXPECT_EQ(events[4].kind, RecordedEvent::Kind::Delete);
    EXPECT_EQ(events[5].kind, RecordedEvent::Kind::Pause);
    EXPECT_EQ(events[6].kind, RecordedEvent::Kind::Resume);
}

TEST(InputRecording, FormattedLinesReadBackTheSame) {
    std::vector<RecordedEvent> original(3);
    original[0].frame = 1, original[0].kind = RecordedEvent::Kind::Began, original[0].location = {12.25f, 7};
    original[1].frame = 2, original[1].kind = RecordedEvent::Kind::Text, original[1].text = "密码 ok";
    original[2].frame = 2, original[2].kind = RecordedEvent::Kind::Delete;
    std::string file;
    for (const auto& e : original) file += tzgame::formatRecordedEvent(e) + "\n";

    std::vector<RecordedEvent> read;
    std::string error;
    ASSERT_TRUE(tzgame::parseRecording(file, read, error)) << error;
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].location, original[0].location);
    EXPECT_EQ(read[1].text, original[1].text);
    EXPECT_EQ(read[2].kind, RecordedEvent::Kind::Delete);
}

TEST(InputRecording, MalformedLinesAreReportedWithTheirNumber) {
    const char* bad[] = {"x began 1 2", "1 began 1", "1 jump 1 2", "1 began 1 2 3", "-1 delete",
                         "1 delete now", "1 pause 3"};
    for (const char* line : bad) {
        std::vector<RecordedEvent> events;
        std::string error;
        EXPECT_FALSE(tzgame::parseRecording(std::string("0 delete\n") + line, events, error)) << line;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
}
