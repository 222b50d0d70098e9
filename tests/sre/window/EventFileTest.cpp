/*
 * Exercises the recording of window events to a text file and their playback. A request travels as
 * two flags, record and play, with a file name and an error string that is filled when the window
 * refuses. `setupEventRecorder` is called where a refusal is expected, `startEventRecorder` where
 * recording or playback must really begin. The window keeps its state between calls, so the order
 * of requests within a test matters. The last test works without the fixture and lets a child
 * process die while it records.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>

#include "KitWindow.h"
#include "LogCapture.h"
#include "RecordingFile.h"
#include "TempDir.h"
#include "sre/Log.h"

namespace {

class EventFileTest : public testing::Test {
  protected:
    TempDir dir;
    KitWindow window;
};

TEST_F(EventFileTest, UnreadablePlaybackFilesAreRefusedWithTheirReason) {
    // A file opens with a comment line, the size of the ini text, a line starting with '#' and
    // then that many characters. The rows fail at successive steps of this: the one that claims
    // 500 has just the 9 characters of "too short" after its header.
    const struct {
        const char* content;  // null: no file at all
        std::string reason;
    } cases[] = {
        {nullptr, "File 'events.txt' could not be opened for events playback.\n"},
        {"", "Events playback file is empty"},
        {"# only\n#\n# comments\n", "Events playback file is empty"},
        {"# header\nabc\n", "Error reading imgui.ini file size from events playback file"},
        {"# header\n12\nno hash here\n",
         "Expected '#' after reading imgui.ini file size from events playback file"},
        {"# header\n500\n# imgui.ini file:\ntoo short",
         "Error reading imgui.ini file from events playback file"},
        {"# header\n-5\n# imgui.ini file:\n[Window]\n",
         "Error reading imgui.ini file from events playback file"},
    };
    for (const auto& c : cases) {
        // The rounds share one window and one file name, so the file of the round before is
        // removed; for the null row nothing replaces it.
        std::filesystem::remove("events.txt");
        if (c.content != nullptr) TempDir::write("events.txt", c.content);
        bool record = false;
        bool play = true;
        std::string error;
        EXPECT_FALSE(window->setupEventRecorder(record, play, "events.txt", error));
        EXPECT_EQ(error, c.reason);
        EXPECT_FALSE(play) << "the refused request is withdrawn";
        EXPECT_FALSE(window->playingEvents());
    }
}

TEST_F(EventFileTest, RecordingRefusesAnExistingOrUnwritableFile) {
    TempDir::write("exists.txt", "keep me");
    bool record = true;
    bool play = false;
    std::string error;
    EXPECT_FALSE(window->setupEventRecorder(record, play, "exists.txt", error));
    EXPECT_EQ(error,
              "Specified recording file 'exists.txt' exists. Please move or delete the file.\n");
    EXPECT_FALSE(record);
    EXPECT_EQ(TempDir::read("exists.txt"), "keep me");

    // The refusal above cleared `record`, so the request has to be raised again.
    record = true;
    EXPECT_FALSE(window->setupEventRecorder(record, play, "no_such_dir/new.txt", error));
    EXPECT_EQ(error,
              "Specified recording file 'no_such_dir/new.txt' could not be opened for writing.\n");
    EXPECT_FALSE(window->recordingEvents());
}

TEST_F(EventFileTest, RecordingAndPlaybackExcludeEachOther) {
    bool record = true;
    bool play = false;
    std::string error;
    ASSERT_TRUE(window->startEventRecorder(record, play, "first.txt", error)) << error;
    ASSERT_TRUE(window->recordingEvents());
    TempDir::write("playable.txt", recording::header(""));
    bool noRecord = false;
    bool playToo = true;
    EXPECT_FALSE(window->setupEventRecorder(noRecord, playToo, "playable.txt", error));
    EXPECT_EQ(error, "Attempted to play events while recording");
    record = true;
    play = false;
    EXPECT_FALSE(window->setupEventRecorder(record, play, "second.txt", error));
    EXPECT_EQ(error, "Attempted to record events while already recording");
    // Playback is refused while recording goes on, so the recording has to end before the second
    // half can start playing.
    EXPECT_TRUE(window->stopRecordingEvents(&error));

    record = false;
    play = true;
    ASSERT_TRUE(window->startEventRecorder(record, play, "playable.txt", error)) << error;
    ASSERT_TRUE(window->playingEvents());
    record = true;
    play = false;
    EXPECT_FALSE(window->setupEventRecorder(record, play, "third.txt", error));
    EXPECT_EQ(error, "Attempted to record events while playing");

    LogCapture capture;
    record = true;
    play = true;
    testing::internal::CaptureStderr();
    // With both flags set, a failed assertion throws instead of filling `error`. Stderr is
    // captured around this one call because its whole text is compared.
    EXPECT_THROW(window->setupEventRecorder(record, play, "x.txt", error), std::runtime_error);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "assertion `!(recordingEvents && playingEvents)' failed");
}

TEST_F(EventFileTest, ARecordingThatCannotBeWrittenStillEndsRecording) {
    std::filesystem::create_directory("sub");
    bool record = true;
    bool play = false;
    std::string error;
    ASSERT_TRUE(window->startEventRecorder(record, play, "sub/rec.txt", error)) << error;
    // The file could be opened at the start; with its directory gone, it can't be opened again
    // when the events are written at the stop. The error is reported, and the window leaves the
    // recording state all the same.
    std::filesystem::remove_all("sub");
    EXPECT_FALSE(window->stopRecordingEvents(&error));
    EXPECT_EQ(error,
              "File 'sub/rec.txt' could not be opened to writing events to playback file.\n");
    EXPECT_FALSE(window->recordingEvents());
}

TEST_F(EventFileTest, MalformedEventLinesAreReportedAndPlaybackGoesOn) {
    std::string events = recording::header("");
    // The first number on a line is the frame. A bad line doesn't end playback: the 40 digits
    // exceed SDL's 32 byte text buffer, so that event arrives with an empty text, and the line for
    // frame 8 still delivers "ok".
    events +=
        "abc def\n"
        "2 768 1 2\n"
        "3 9999 1 2\n"
        "4 771 0 1 \"0123456789012345678901234567890123456789\" #text\n"
        "5 1537 0\n"
        "6 1617 0\n"
        "7 #no event\n"
        "8 771 0 1 \"ok\" #text ok\n";
    TempDir::write("events.txt", events);
    bool record = false;
    bool play = true;
    std::string error;
    ASSERT_TRUE(window->startEventRecorder(record, play, "events.txt", error)) << error;
    LogCapture capture;
    std::vector<std::string> texts;
    window->otherEventHandler = [&texts](SDL_Event& event) {
        if (event.type == SDL_TEXTINPUT) texts.push_back(event.text.text);
    };
    int frames = 0;
    window->updateHandler = [&](float) {
        // The test short-circuits, so `frames` counts just the updates during playback. Playback
        // that never ended would stop the loop at 101 and fail the check below.
        if (!window->playingEvents() || ++frames > 100) window->stopEventLoop();
    };
    window->startEventLoop();
    EXPECT_LT(frames, 100);
    EXPECT_FALSE(window->playingEvents());
    EXPECT_TRUE(
        capture.contains(sre::LogType::Error, "Error getting frame number from m_playbackStream"));
    EXPECT_TRUE(capture.contains(sre::LogType::Error, "Error reading event from m_playbackStream"));
    EXPECT_TRUE(
        capture.contains(sre::LogType::Error, "Encountered unknown event in m_playbackStream"));
    EXPECT_TRUE(
        capture.contains(sre::LogType::Error, "Text from playback stream too long for SDL"));
    EXPECT_TRUE(
        capture.contains(sre::LogType::Error, "Joystick event in m_playbackStream not processed"));
    EXPECT_TRUE(capture.contains(sre::LogType::Error,
                                 "Controller event in m_playbackStream not processed"));
    EXPECT_EQ(texts, (std::vector<std::string>{"", "ok"}));
}

TEST(EventFileDeathTest, AFailedCheckWritesTheRecordingBeforeTheProcessEnds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The check runs in a child process; both sides name the recording after the parent.
    const pid_t parent = testing::internal::InDeathTestChild() ? getppid() : getpid();
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("sre_assert_recording_" + std::to_string(parent) + ".txt");
    std::filesystem::remove(file);
    // An exception that leaves a noexcept function ends in std::terminate, which aborts by
    // default, so a check that throws still gives the SIGABRT expected below.
    const auto recordThenFail = [&file]() noexcept {
        KitWindow window;
        bool record = true;
        bool play = false;
        std::string error;
        window->startEventRecorder(record, play, file.string(), error);
        SDL_Event key;
        std::memset(&key, 0, sizeof(key));
        key.type = SDL_KEYUP;
        key.key.keysym.sym = SDLK_z;
        SDL_PushEvent(&key);
        // The pushed key has to be fetched by the loop before it can be recorded; after three
        // frames the condition below is false.
        window.runFrames(3);
        SRE_LOG_ASSERT(window->getFrameNumber() < 0);
    };
    EXPECT_EXIT(recordThenFail(), testing::KilledBySignal(SIGABRT),
                "assertion `window->getFrameNumber\\(\\) < 0' failed in: .*EventFileTest\\.cpp");
    const std::string written = TempDir::read(file.string());
    std::filesystem::remove(file);
    EXPECT_EQ(written.rfind("# File containing imgui.ini file", 0), 0u) << written;
    // SDL_KEYUP is 0x301, which is 769 in decimal: the key pushed by the child reached the file.
    EXPECT_NE(written.find(" 769 "), std::string::npos) << written;
}

}  // namespace
