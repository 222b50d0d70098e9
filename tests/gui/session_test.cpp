// Whole sessions in the window: generated recordings type lines into the console, press keys and
// close the window, and the frame loop runs until the program ends. Captures requested with F8
// are written by the exit sequence as "capture1.png", "capture2.png" and so on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "view_fixture.h"

namespace aem::test {
namespace {

// The pixels of a captured frame, top row first.
struct Capture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    static Capture load(const std::string& file) {
        Capture capture;
        int channels = 0;
        unsigned char* data = stbi_load(file.c_str(), &capture.width, &capture.height, &channels, 4);
        if (data == nullptr) return capture;
        capture.rgba.assign(data, data + std::size_t(capture.width) * capture.height * 4);
        stbi_image_free(data);
        return capture;
    }
    // Pixels of the rectangle (top left x0, y0; w by h) whose colour is not the one at (x0, y0),
    // the canvas's background where nothing is drawn.
    int drawnPixels(int x0, int y0, int w, int h) const {
        auto at = [this](int x, int y) { return &rgba[(std::size_t(y) * width + x) * 4]; };
        const unsigned char* background = at(x0, y0);
        int count = 0;
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                if (!std::equal(background, background + 3, at(x, y))) ++count;
            }
        }
        return count;
    }
};

class SessionTest : public ViewTest {
  protected:
    // The demo model in the working directory, loaded through SWITCH by a short relative name.
    static void copyDemo() {
        std::filesystem::copy_file(std::filesystem::path(ZYFON_SOURCE_DIR) / "examples/demo.dat",
                                   "demo.dat");
    }
    static Typing demoSession() {
        Typing typing;
        typing.line("window -3000 -2000 3000 2000")
            .line("switch demo.dat")
            .wait(5)
            .line("solve")
            .line("grid")
            .line("head")
            .line("grid 20")
            .wait(5);
        return typing;
    }
};

TEST_F(SessionTest, StopEndsTheProgramWithExitCodeZeroWithoutAQuestion) {
    // "stop" typed while the engine waits for the line after "aquifer" in its aquifer menu.
    EXPECT_EQ(play(Typing().line("aquifer").line("stop").wait(20)), 0);
    EXPECT_TRUE(consoleHas("stop"));
    EXPECT_THAT(g_view->PendingQuestionNames(), ::testing::IsEmpty());
}

// The issue's scenario: a typed command, the demo model loaded with "switch", solved, gridded and
// contoured by typed commands, with a capture before and after PLOT.
TEST_F(SessionTest, ATypedSessionSolvesGridsAndPlotsContours) {
    copyDemo();
    Settings settings = testSettings();
    settings.width = 1200;
    settings.height = 900;
    settings.autoPlotAfterGrid = false;
    Typing typing = demoSession();
    typing.key(SDL_SCANCODE_F8, SDLK_F8).line("plot").line("d").wait(5);
    typing.key(SDL_SCANCODE_F8, SDLK_F8).line("stop").wait(20);
    ASSERT_EQ(play(typing, settings), 0);

    EXPECT_TRUE(consoleHas("SOLVING      5 EQUATIONS"));
    EXPECT_TRUE(consoleHas("ITERATION    2"));
    EXPECT_TRUE(consoleHas("PLOTTED START LEVEL"));
    EXPECT_TRUE(consoleHas("CAPTURED IMAGE #2"));
    const Capture before = Capture::load("capture1.png");
    const Capture after = Capture::load("capture2.png");
    ASSERT_EQ(before.width, 1200);
    ASSERT_EQ(after.width, 1200);
    // The upper left of the canvas, clear of the console in the lower right corner.
    const int drawnBefore = before.drawnPixels(0, 0, 500, 400);
    const int drawnAfter = after.drawnPixels(0, 0, 500, 400);
    EXPECT_GT(drawnAfter, drawnBefore + 500) << drawnBefore << " -> " << drawnAfter;
}

// With "Automatically Plot After Grid" on, the grid's contours appear without a PLOT command.
TEST_F(SessionTest, ANewGridIsContouredAutomatically) {
    copyDemo();
    Settings settings = testSettings();
    settings.width = 1200;
    settings.height = 900;
    Typing typing;
    typing.line("window -3000 -2000 3000 2000").line("switch demo.dat").wait(5);
    typing.key(SDL_SCANCODE_F8, SDLK_F8);
    typing.line("grid").line("head").line("grid 20").wait(5);
    typing.key(SDL_SCANCODE_F8, SDLK_F8).line("stop").wait(20);
    ASSERT_EQ(play(typing, settings), 0);

    EXPECT_FALSE(consoleHas("PLOTTED START LEVEL"));
    const Capture before = Capture::load("capture1.png");
    const Capture after = Capture::load("capture2.png");
    ASSERT_EQ(after.width, 1200);
    EXPECT_GT(after.drawnPixels(0, 0, 500, 400), before.drawnPixels(0, 0, 500, 400) + 500);
}

// The program itself, as a user starts it: settings.json plays the session, the exit sequence
// writes the captures, and the exit code is 0.
TEST_F(SessionTest, TheProgramPlaysARecordedSessionAndExitsWithZero) {
    copyDemo();
    Typing typing = demoSession();
    typing.key(SDL_SCANCODE_F8, SDLK_F8).line("plot").line("d").wait(5);
    typing.key(SDL_SCANCODE_F8, SDLK_F8).line("stop").wait(20);
    TempDir::write("events.txt", typing.file());
    TempDir::write("settings.json",
                   R"({"testing": true, "play events file": "events.txt",)"
                   R"( "automatically plot after grid": false,)"
                   R"( "initial app size": {"width": 1200, "height": 900}})");
    const std::string program = std::string(ZYFON_BINARY_DIR) + "/zyfon";
    const int status = std::system((program + " > out.txt 2>&1").c_str());
    ASSERT_TRUE(WIFEXITED(status)) << TempDir::read("out.txt");
    EXPECT_EQ(WEXITSTATUS(status), 0) << TempDir::read("out.txt");
    const Capture before = Capture::load("capture1.png");
    const Capture after = Capture::load("capture2.png");
    ASSERT_EQ(after.width, 1200);
    EXPECT_GT(after.drawnPixels(0, 0, 500, 400), before.drawnPixels(0, 0, 500, 400) + 500);
}

}  // namespace
}  // namespace aem::test
