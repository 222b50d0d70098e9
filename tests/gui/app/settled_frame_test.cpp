// A test's frames are its view's clock, and its captures wait for a settled frame
// (tests/gui/view_fixture.h): the window's tooltip comes after the same frames whether they take
// no time or as long as on a loaded machine; a frame captured once settled shows it; a capture
// taken while it is still to come fails the test.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "gui/app/zyfon_view.h"
#include "gui/dialogs/gui.h"
#include "gui/tools/tool.h"
#include "tests/gui/view_fixture.h"

namespace aem::test {
namespace {

class SettledFrameTest : public ViewTest {
  protected:
    // A started view whose frames each take the milliseconds given, with the pointer brought
    // onto the palette's "E" from the canvas.
    void restOnAPaletteButton(Uint32 frameMilliseconds) {
        start();
        frames(2);
        if (frameMilliseconds > 0) {
            sre::SDLRenderer& renderer = gui().view->Renderer();
            renderer.updateHandler = [frameMilliseconds, update = renderer.updateHandler](float s) {
                SDL_Delay(frameMilliseconds);
                update(s);
            };
        }
        const std::string palette = gui().view->InputToolkit()->Name();
        const ImGuiWindow* window = shownWindow(palette.c_str());
        ASSERT_NE(window, nullptr);
        const std::optional<ImVec2> button = findItem(window, itemId(window->ID, "E"));
        ASSERT_TRUE(button.has_value());
        mouseFrames(SDL_MOUSEMOTION, ImVec2(400, 300), 2);
        mouseFrames(SDL_MOUSEMOTION, *button, 1);
    }
    static bool tooltipShown() {
        const ImGuiWindow* tooltip = shownWindow("##Tooltip_00");
        return tooltip != nullptr && !tooltip->Hidden;
    }
    // The frames after the one that brought the pointer until the tooltip shows; -1 when it has
    // not within a second of the UI's clock.
    int framesUntilTheTooltip(Uint32 frameMilliseconds) {
        restOnAPaletteButton(frameMilliseconds);
        int count = 0;
        while (count < 60 && !tooltipShown()) {
            frames(1);
            ++count;
        }
        const bool shown = tooltipShown();
        delete gui().view;
        gui().view = nullptr;
        return shown ? count : -1;
    }
};

TEST_F(SettledFrameTest, ATooltipComesAfterTheSameFramesHoweverLongTheyTake) {
    const int quick = framesUntilTheTooltip(0);
    // Its delay on the UI's clock at a frame's time a frame, and the frame in which the new
    // tooltip takes its size, hidden.
    EXPECT_EQ(quick, int(kTooltipDelayOn / kFrameSeconds + 0.5) + 1);
    EXPECT_EQ(framesUntilTheTooltip(40), quick);
}

TEST_F(SettledFrameTest, AFrameIsCapturedOnlyOnceTheTooltipToComeIsUp) {
    restOnAPaletteButton(0);
    EXPECT_NE(unsettled(), "");
    EXPECT_NONFATAL_FAILURE(
        {
            gui().view->RequestFrameCapture();
            gui().view->Renderer().drawFrame();
        },
        "was taken before its frame had settled");
    captureSettledFrame();
    EXPECT_TRUE(tooltipShown());
    EXPECT_EQ(gui().view->Renderer().numCapturedImages(), 2);
}

}  // namespace
}  // namespace aem::test
