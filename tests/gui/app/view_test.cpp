// The view's parts in a started window: Values_c's change flags and layer checks, the canvas's
// palette, pens, line sets and window, the camera, and the user messages and questions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/bridge/callbacks.h"
#include "gui/app/gui_front_end.h"
#include "gui/app/zyfon_values.h"
#include "gui/dialogs/gui.h"
#include "tests/gui/view_fixture.h"

namespace aem::test {
namespace {

using ::testing::ElementsAre;

class ValuesTest : public ViewTest {
  protected:
    void SetUp() override {
        ViewTest::SetUp();
        start();
        frames(2);
    }
    Values_c& values() { return *gui().view->Values(); }
    std::vector<int> flags() {
        const Values_c& v = values();
        return {v.BnChanged(), v.WlChanged(), v.QvChanged(), v.AtChanged(), v.CuChanged(),
                v.DbChanged(), v.AqChanged(), v.VqChanged(), v.WaChanged(), v.RpChanged()};
    }
};

TEST_F(ValuesTest, APolygonChangeMarksEveryGroupThatDependsOnPolygons) {
    values().SetChanged(kind::kPolygon);
    //                           bn wl qv at cu db aq vq wa rp
    EXPECT_THAT(flags(), ElementsAre(1, 0, 1, 1, 0, 1, 1, 0, 1, 0));
    EXPECT_TRUE(values().Changed());
    values().ClearChanged(kind::kPolygon);
    EXPECT_THAT(flags(), ElementsAre(0, 0, 1, 1, 0, 1, 1, 0, 1, 0));
}

TEST_F(ValuesTest, KindsWithoutAGroupAndChangesInsideTheEngineMarkNothing) {
    values().SetChanged(0);
    values().SetChanged(11);
    EXPECT_FALSE(values().Changed());
    gui().view->Console()->insideEngine = true;
    values().SetChanged(kind::kWell);
    gui().view->Console()->insideEngine = false;
    EXPECT_FALSE(values().Changed());
    values().SetChanged(kind::kWell);
    EXPECT_THAT(flags(), ElementsAre(0, 1, 0, 0, 0, 0, 0, 0, 1, 0));
}

TEST_F(ValuesTest, TheDefaultsOfNewElements) {
    EXPECT_EQ(values().GivenVarelStrength(), 0.001);
    EXPECT_EQ(values().ResVarelThickness(), 5.0);
    EXPECT_EQ(values().ResVarelResistance(), 1000.0);
    EXPECT_EQ(values().ResVarelHead(), 20.0);
    EXPECT_EQ(values().LeakyVarelResistance(), 1000.0);
    EXPECT_EQ(values().LeakyVarelPorosity(), 0.3);
    EXPECT_EQ(values().DoubletOrder(), 6);
    EXPECT_EQ(values().DoubletFactor(), 4.0);
    EXPECT_EQ(values().CurviDOF(), 6);
    EXPECT_EQ(values().CurviFactor(), 4.0);
}

TEST_F(ValuesTest, BoundariesAndBedsOfTheCurrentLayer) {
    EXPECT_EQ(values().Layer(), 1);
    values().PutBoundary(2);
    EXPECT_FALSE(values().LBoundaryTop());
    EXPECT_EQ(values().ATopCurrent(), "bottom");
    values().PutBoundary(1);
    EXPECT_TRUE(values().LBoundaryTop());
    EXPECT_EQ(Values_c::SBed(true, 1), 0);
    EXPECT_EQ(Values_c::SBed(false, 1), 1);
    EXPECT_TRUE(Values_c::LTop(0, 1));
    EXPECT_EQ(Values_c::ATop(2, 3), "bottom");
    // The assertion path ends the program; the check is not an exception to catch.
    EXPECT_EXIT([&]() noexcept { values().PutBoundary(3); }(), ::testing::ExitedWithCode(1),
                "Values_c::PutBoundary");
}

class CanvasTest : public ViewTest {};

TEST_F(CanvasTest, EngineColoursMapOntoThePalette) {
    for (int engineColor : {7, 11, 14}) {
        const RGB_Color c = RGB_Color::FromEngine(engineColor);
        EXPECT_EQ(std::tie(c.m_r, c.m_g, c.m_b, c.m_iColor), std::make_tuple(255, 255, 0, 7))
            << engineColor;
    }
    EXPECT_EQ(RGB_Color::FromEngine(2).m_iColor, 1);
    EXPECT_EQ(RGB_Color::FromEngine(16).m_index, 0);
    EXPECT_EQ(RGB_Color::FromEngine(99).m_index, 0);
    EXPECT_EQ(Pen().LineWidth(), 3);
}

TEST_F(CanvasTest, ContoursOfLineTypeOneLieAtDepthOneTenth) {
    EXPECT_EQ(eLineTypeCode(1), 3);
    EXPECT_EQ(eLineTypeCode(7), 9);
    EXPECT_EQ(eLineTypeCode(-1), 1);
    EXPECT_EQ(eLineTypeCode(-2), 0);
    EXPECT_EQ(eLineTypeCode(8), 2);
    start();
    int lineType = 1;
    EBEGINGUICONTOURS(&lineType);
    std::complex<double> a(1.0, 2.0);
    std::complex<double> b(3.0, 4.0);
    EMOVEGUIPEN(&a);
    EDRAWGUILINE(&b);
    EENDGUICONTOURS();
    EXPECT_FLOAT_EQ(g_graphicsWindow->CurrentPoint()[2], 0.1f);
    EXPECT_EQ(g_graphicsWindow->CurrentPoint()[0], 3.0f);
}

// The engine's window arriving through SETGUIWINDOW refits the camera: the canvas's window holds
// the engine's and matches it in the direction that fills the window.
TEST_F(CanvasTest, TheEngineWindowIsFittedIntoView) {
    start();
    frames(2);
    float x1 = 100, y1 = 200, x2 = 500, y2 = 300;
    ESETGUIWINDOW(&x1, &y1, &x2, &y2);
    frames(1);
    float a1 = 0, b1 = 0, a2 = 0, b2 = 0;
    g_graphicsWindow->Coordinates().GetWindow(a1, b1, a2, b2);
    EXPECT_NEAR(a1, 100, 0.5);
    EXPECT_NEAR(a2, 500, 0.5);
    EXPECT_LE(b1, 200);
    EXPECT_GE(b2, 300);
    EXPECT_NEAR((b1 + b2) / 2, 250, 0.5);
    // A window without extent is refused with a message; the canvas keeps its window.
    float same = 7;
    ESETGUIWINDOW(&same, &same, &same, &same);
    float c1 = 0, d1 = 0, c2 = 0, d2 = 0;
    g_graphicsWindow->Coordinates().GetWindow(c1, d1, c2, d2);
    EXPECT_EQ(std::make_tuple(c1, d1, c2, d2), std::make_tuple(a1, b1, a2, b2));
    EXPECT_THAT(gui().view->PendingMessageNames(), ElementsAre("Error"));
}

TEST_F(CanvasTest, ThreeZoomStepsLeaveTheHeightTimesPointNinetyFourCubed) {
    start();
    frames(2);
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    g_graphicsWindow->Coordinates().GetWindow(x1, y1, x2, y2);
    for (int i = 0; i < 3; ++i) gui().view->ZoomCamera(-1.0f);
    frames(1);
    float a1 = 0, b1 = 0, a2 = 0, b2 = 0;
    g_graphicsWindow->Coordinates().GetWindow(a1, b1, a2, b2);
    EXPECT_NEAR((b2 - b1) / (y2 - y1), std::pow(0.94, 3), 1e-4);
}

// Zooming in stops where single-precision coordinates can no longer tell the corners apart.
TEST_F(CanvasTest, ZoomStopsAtTheResolutionOfTheCoordinates) {
    start();
    frames(2);
    // Each step's frame brings the canvas's window to the zoomed camera, the window the next step
    // is measured against; the UI's frame does so without drawing, and the last is drawn.
    for (int i = 0; i < 2000; ++i) {
        gui().view->ZoomCamera(-1.0f);
        gui().view->Renderer().uiFrame();
    }
    frames(1);
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    g_graphicsWindow->Coordinates().GetWindow(x1, y1, x2, y2);
    EXPECT_LT(x1, x2);
    EXPECT_LT(y1, y2);
}

class ProgressTest : public ViewTest {};

// A progress step draws one whole frame; without the process dialog up it still draws its frame
// and leaves a line on standard output instead of ending the program.
TEST_F(ProgressTest, AProgressStepWithoutTheProcessDialogDrawsItsFrameAndGoesOn) {
    start();
    frames(2);
    ASSERT_FALSE(gui().view->IsProcessDialogShown());
    const int frameBefore = gui().view->Renderer().getFrameNumber();
    ::testing::internal::CaptureStdout();
    EYIELDTONOTIFIER();
    EXPECT_THAT(::testing::internal::GetCapturedStdout(),
                ::testing::HasSubstr("Progress step without a process dialog"));
    EXPECT_EQ(gui().view->Renderer().getFrameNumber(), frameBefore + 1);
    EXPECT_FALSE(gui().view->IsExitRequested());
}

class UiFrameTest : public ViewTest {};

// A frame of the UI alone (the hover probes of findItem and clickMenu) counts as a frame and tells
// the item under the pointer as a drawn frame does; a capture asked for meanwhile is taken by the
// next drawn frame, not by the undrawn one.
TEST_F(UiFrameTest, TheUiAloneReportsTheHoveredItemAndACaptureWaitsForADrawnFrame) {
    start();
    frames(2);
    const ImGuiWindow* bar = shownWindow("##MainMenuBar");
    ASSERT_NE(bar, nullptr);
    const ImGuiID settings = itemId(itemId(bar->ID, "##menubar"), "Settings");
    const ImRect rect = bar->MenuBarRect();
    const float y = 0.5f * (rect.Min.y + rect.Max.y);
    std::optional<ImVec2> over;
    for (float x = rect.Min.x + 2.0f; x < rect.Max.x && !over; x += 4.0f) {
        mouseFrames(SDL_MOUSEMOTION, ImVec2(x, y), 1);
        if (ImGui::GetCurrentContext()->HoveredId == settings) over = ImVec2(x, y);
    }
    ASSERT_TRUE(over) << "no drawn frame reported the Settings menu under the pointer";
    const ImVec2 away(rect.Min.x + 2.0f, rect.Max.y + 200.0f);
    mouseFrames(SDL_MOUSEMOTION, away, 1);
    ASSERT_NE(ImGui::GetCurrentContext()->HoveredId, settings);

    const int frameBefore = gui().view->Renderer().getFrameNumber();
    EXPECT_TRUE(hovers(*over, settings));
    EXPECT_FALSE(hovers(away, settings));
    EXPECT_EQ(gui().view->Renderer().getFrameNumber(), frameBefore + 2);

    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_F8;
    event.key.keysym.scancode = SDL_SCANCODE_F8;
    SDL_PushEvent(&event);
    event.type = SDL_KEYUP;
    SDL_PushEvent(&event);
    gui().view->Renderer().getAndProcessEvents();
    gui().view->Renderer().uiFrame();
    EXPECT_FALSE(consoleHas("CAPTURED IMAGE"));
    frames(1);
    EXPECT_TRUE(consoleHas("CAPTURED IMAGE #1"));
}

class MessagesTest : public ViewTest {
  protected:
    void SetUp() override {
        ViewTest::SetUp();
        start();
        frames(2);
    }
    void message(const char* title, bool* stillBusy = nullptr) {
        gui().view->ShowUserMessage("text", title, false, false, stillBusy == nullptr, stillBusy);
    }
};

TEST_F(MessagesTest, PendingMessagesOfOneTitleGetNumberedNames) {
    message("Error");
    message("Error");
    message("Information");
    EXPECT_THAT(gui().view->PendingMessageNames(), ElementsAre("Error", "Error #2", "Information"));
}

TEST_F(MessagesTest, QuestionsAreServedLastInFirstOut) {
    EXPECT_EQ(gui().view->AskUserQuestion("first?", "First"), 2);
    EXPECT_EQ(gui().view->AskUserQuestion("second?", "Second"), 2);
    EXPECT_THAT(gui().view->PendingQuestionNames(), ElementsAre("Second", "First"));
}

TEST_F(MessagesTest, AMessageWithoutOkClosesWhenItsFlagClears) {
    bool busy = true;
    message("Please Wait", &busy);
    frames(3);
    EXPECT_TRUE(gui().view->MessagesPending());
    busy = false;
    frames(2);
    EXPECT_FALSE(gui().view->MessagesPending());
}

// Seven messages at once are shown as five: four of them and one that gathers the rest. The
// program goes on.
TEST_F(MessagesTest, SevenQueuedMessagesLeaveTheProgramRunning) {
    for (int i = 0; i < 7; ++i) message("Error");
    frames(2);
    EXPECT_EQ(gui().view->PendingMessageNames().size(), 5u);
    EXPECT_FALSE(gui().view->IsExitRequested());
}

}  // namespace
}  // namespace aem::test
