// A window whose display cannot be opened: the builder keeps why, in words for the user, and
// builds nothing; the process goes on and the window object ends as usual. No display is opened
// here, whatever the environment of the test has.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "sre/Renderer.h"
#include "sre/SDLRenderer.h"

namespace {

// An environment variable set (or unset, for no value) for the life of the object.
class EnvironmentOverride {
  public:
    EnvironmentOverride(const char* name, const char* value) : name_(name) {
        if (const char* before = std::getenv(name)) before_ = before;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvironmentOverride() {
        if (before_) {
            setenv(name_, before_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

  private:
    const char* name_;
    std::optional<std::string> before_;
};

TEST(StartFailureTest, AWindowWithoutADisplaySaysSoAndBuildsNothing) {
    const EnvironmentOverride audio("SDL_AUDIODRIVER", "dummy");
    const EnvironmentOverride display("DISPLAY", nullptr);
    for (const char* driver : {"x11", "nonesuch"}) {
        SCOPED_TRACE(driver);
        const EnvironmentOverride videoDriver("SDL_VIDEODRIVER", driver);
        sre::SDLRenderer window;
        window.init();
        EXPECT_EQ(window.startFailure(),
                  std::string(driver) == "x11"
                      ? "no display could be opened (DISPLAY is not set)"
                      : "no display could be opened (the video driver \"nonesuch\" that "
                        "SDL_VIDEODRIVER names cannot be started)");
        EXPECT_EQ(window.getSDLWindow(), nullptr);
        EXPECT_EQ(sre::Renderer::instance, nullptr);
    }
}

}  // namespace
