// The window program started where its window cannot be drawn: with no display (DISPLAY unset, or
// naming a display that refuses the connection), with SDL left to choose its video driver or told
// to use X11, and on a display whose OpenGL stops short of 3.3. Each start ends with exit code 1
// and one line on standard error that says what is missing and that "./run.sh FILE" runs command
// files without a window, not with the C++ runtime's abort and its trace. Without a login
// session's runtime directory the libraries that look for a Wayland display say so on standard
// error: that note is held back, and the line stands alone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "tests/gui/view_fixture.h"

namespace aem::test {
namespace {

using ::testing::ElementsAre;

struct Start {
    const char* name;
    std::string environment;  // what `env` unsets and sets for the program
    std::string missing;      // what the line says is missing
};

TEST(NoDisplayTest, TheWindowSaysInOneLineWhatIsMissingAndEndsWithOne) {
    const TempDir dir;
    // A login session's runtime directory, so that the libraries that look for a Wayland display
    // find none without a word.
    mkdir("runtime", 0700);
    const std::string session = " XDG_RUNTIME_DIR=" + dir.file("runtime") + " ";
    const std::string program = std::string(ZYFON_BINARY_DIR) + "/zyfon";
    const std::string noDisplay = "no display could be opened (";
    const Start starts[] = {
        {"DISPLAY unset", "-u DISPLAY -u SDL_VIDEODRIVER", noDisplay + "DISPLAY is not set)"},
        {"DISPLAY unset, no runtime directory",
         "-u DISPLAY -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR",
         noDisplay + "DISPLAY is not set)"},
        {"DISPLAY unset, X11 asked for", "-u DISPLAY SDL_VIDEODRIVER=x11",
         noDisplay + "DISPLAY is not set)"},
        {"a display that refuses", "-u SDL_VIDEODRIVER DISPLAY=:9999",
         noDisplay + "the X display \":9999\" that DISPLAY names refused the connection or does "
                     "not exist)"},
        {"a display that refuses, X11 asked for", "DISPLAY=:9999 SDL_VIDEODRIVER=x11",
         noDisplay + "the X display \":9999\" that DISPLAY names refused the connection or does "
                     "not exist)"},
        // The test's own display, whose OpenGL is held to version 3.0.
        {"OpenGL 3.0", "MESA_GL_VERSION_OVERRIDE=3.0 LIBGL_ALWAYS_SOFTWARE=1",
         "OpenGL 3.3 is not available (only OpenGL 3.0 is supported by your system)"},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(start.name);
        const bool runtime = start.environment.find("XDG_RUNTIME_DIR") == std::string::npos;
        const int status = std::system(("env " + start.environment + (runtime ? session : " ") +
                                        program + " > out.txt 2> err.txt")
                                           .c_str());
        const std::string out = TempDir::read("out.txt");
        const std::string err = TempDir::read("err.txt");
        ASSERT_TRUE(WIFEXITED(status)) << out << err;
        EXPECT_EQ(WEXITSTATUS(status), 1) << out << err;
        EXPECT_THAT(textLines(err), ElementsAre("Zyfon's window cannot start: " + start.missing +
                                                ". ./run.sh FILE runs command files without a "
                                                "window."));
        EXPECT_THAT(textLines(out), ElementsAre("Reading 'settings.json' file ...",
                                                "File 'settings.json' not found, using default "
                                                "settings."));
    }
}

}  // namespace
}  // namespace aem::test
