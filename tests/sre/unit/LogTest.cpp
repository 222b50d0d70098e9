/*
 * Checks what the log functions print and what they pass to their handler. The output tests
 * capture stdout and stderr around a call and compare the whole text, while others read the
 * records of a LogCapture or put their own function into sre::logHandler. That handler is shared
 * by the whole process, so a test that replaces it has to put the default back.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <string>

#include "LogCapture.h"
#include "sre/Log.h"

namespace {

// One level's function with the text expected on each stream. An error is split: its location line
// goes to stderr and its message to stdout.
struct LevelCase {
    void (*log)(const char*, const char*, int, const char*, ...);
    std::string expectedOut;
    std::string expectedErr;
};

TEST(LogTest, DefaultHandlerWritesEachLevelWithItsPrefixAndLocation) {
    const LevelCase cases[] = {
        {sre::logVerbose, "SRE Verbose: src/a.cpp:12 in fn()\nthe message\n", ""},
        {sre::logInfo, "the message\n", ""},
        {sre::logWarning, "SRE Warning: src/a.cpp:12 in fn()\nthe message\n", ""},
        {sre::logError, "the message\n", "SRE Error: src/a.cpp:12 in fn()\n"},
    };
    // Fetching the captured text also ends the capture, so both streams have to be fetched before
    // the next round may start capturing again.
    for (const LevelCase& c : cases) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        c.log("fn", "src/a.cpp", 12, "the %s", "message");
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(out, c.expectedOut);
        EXPECT_EQ(err, c.expectedErr);
    }
}

TEST(LogTest, FatalPrintsTheLocationOnlyAndThrowsTheMessage) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    try {
        sre::logFatal("fn", "b.cpp", 7, "cannot go on: %d", 42);
        // Reached only if logFatal returns. Without this line the test would pass when nothing is
        // thrown, because the catch block would just be skipped.
        ADD_FAILURE() << "a fatal log returned";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "cannot go on: 42");
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "SRE Error: b.cpp:7 in fn()\n");
}

TEST(LogTest, ALevelOutsideTheTableIsPrintedLikeInfo) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The handler is called directly so that the test can choose the type. Value 9 gets neither a
    // prefix nor a location line.
    sre::defaultLogHandler("fn", "c.cpp", 1, static_cast<sre::LogType>(9), "odd level");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "odd level\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(LogTest, LongMessagesAreCutTo1023Characters) {
    LogCapture capture;
    const std::string longText(2000, 'x');
    sre::logWarning("fn", "d.cpp", 3, "%s", longText.c_str());
    ASSERT_EQ(capture.records.size(), 1u);
    EXPECT_EQ(capture.records[0].message, std::string(1023, 'x'));
    EXPECT_EQ(capture.records[0].type, sre::LogType::Warning);
}

TEST(LogTest, TheHandlerReceivesTheCallersLocation) {
    std::string seen;
    sre::logHandler = [&seen](const char* function, const char* file, int line, sre::LogType type,
                              std::string message) {
        seen = std::string(function) + "|" + file + "|" + std::to_string(line) + "|" +
               std::to_string(static_cast<int>(type)) + "|" + message;
    };
    sre::logError("caller", "e.cpp", 99, "%s=%d", "n", 5);
    // The lambda refers to the local variable seen, so it must be replaced before this test
    // returns; a later log call would otherwise write to a dead object.
    sre::logHandler = sre::defaultLogHandler;
    // The 3 is the number of LogType::Error, and the message arrives already formatted.
    EXPECT_EQ(seen, "caller|e.cpp|99|3|n=5");
}

TEST(LogTest, AHoldingCheckEvaluatesOnceAndPrintsNothing) {
    int evaluations = 0;
    testing::internal::CaptureStderr();
    // The increment sits inside the checked expression, so a macro that evaluated its argument
    // twice would leave evaluations at 2.
    SRE_LOG_ASSERT(++evaluations == 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(evaluations, 1);
}

TEST(LogTest, AFailedCheckPrintsOneLineAndEndsTheProcess) {
    // Nothing catches the handler's exception, so the run-time aborts.
    const auto failingCheck = []() noexcept { SRE_LOG_ASSERT(1 + 1 == 3); };
    // EXPECT_EXIT runs the statement in a child process and matches its stderr against a regular
    // expression, hence the escaped plus and parentheses. The function name is that of the
    // lambda's call operator.
    EXPECT_EXIT(
        failingCheck(), testing::KilledBySignal(SIGABRT),
        "assertion `1 \\+ 1 == 3' failed in: .*LogTest\\.cpp:[0-9]+ in operator\\(\\)\\(\\)");
}

}  // namespace
