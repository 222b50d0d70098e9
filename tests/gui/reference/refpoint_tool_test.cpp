// The reference-point tools and the edit tool on the canvas of a started window, driven by mouse
// events at window pixels: what they pick, what they move and what reaches the engine.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "gui/aquifer/aquifer_objects.h"
#include "gui/bridge/reference_routines.h"
#include "gui/dialogs/gui.h"
#include "gui/families/array_container.h"
#include "gui/reference/reference_objects.h"
#include "tests/gui/view_fixture.h"

namespace aem::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

class RefPointToolTest : public ToolCanvasTest {
  protected:
    void loadDemo() {
        fs::copy_file(fs::path(ZYFON_SOURCE_DIR) / "examples/demo.dat", "demo.dat");
        gui().view->OpenModelFile("demo.dat");
        frames(2);
    }
    static std::complex<double> enginePoint(double* head = nullptr) {
        int layer = 1;
        int flag = 0;
        double h = 0.0;
        std::complex<double> point;
        ENGNrfsend(&layer, &h, &point, &flag);
        if (head != nullptr) *head = h;
        return point;
    }
};

// Dragging the reference point with "RF" moves it with the pointer; on release it is pushed,
// and the engine holds it at the release point with its head unchanged.
TEST_F(RefPointToolTest, DraggingTheReferencePointMovesItInTheEngine) {
    loadDemo();
    ASSERT_EQ(gui().arrays->ReferencePoints().NumReferencePoints(), 1);
    select("RF");
    const auto grab = pixelOf({-3000.0, 0.0});
    const std::pair<int, int> drop{grab.first + 40, grab.second - 30};
    mouse(SDL_MOUSEMOTION, grab);
    mouse(SDL_MOUSEBUTTONDOWN, grab);
    ReferencePoint* point = gui().arrays->ReferencePoints().GetReferencePoint(0);
    EXPECT_EQ(gui().arrays->IsInErrorSet(point), 1);
    mouse(SDL_MOUSEMOTION, {grab.first + 20, grab.second - 10}, true);
    mouse(SDL_MOUSEMOTION, drop, true);
    mouse(SDL_MOUSEBUTTONUP, drop);
    EXPECT_EQ(gui().arrays->IsInErrorSet(point), 0);
    frames(2);
    double head = 0.0;
    const std::complex<double> moved = enginePoint(&head);
    const std::complex<double> expected = worldAt(drop.first, drop.second);
    EXPECT_NEAR(moved.real(), expected.real(), upp_);
    EXPECT_NEAR(moved.imag(), expected.imag(), upp_);
    EXPECT_EQ(head, 40.0);
}

// A press 15 pixels away from the point picks nothing: the point stays.
TEST_F(RefPointToolTest, APressBeyondTheToleranceMovesNothing) {
    loadDemo();
    select("RF");
    const auto grab = pixelOf({-3000.0, 0.0});
    const std::pair<int, int> beside{grab.first + 15, grab.second};
    mouse(SDL_MOUSEBUTTONDOWN, beside);
    mouse(SDL_MOUSEMOTION, {beside.first + 50, beside.second}, true);
    mouse(SDL_MOUSEBUTTONUP, {beside.first + 50, beside.second});
    frames(2);
    EXPECT_EQ(enginePoint(), std::complex<double>(-3000.0, 0.0));
}

// The edit tool opens the dialog of the reference point under the cursor, within 8 pixels; a
// click beside it lies on empty ground and opens the layer's global aquifer instead.
TEST_F(RefPointToolTest, TheEditToolOpensTheDialogOfThePointUnderTheCursor) {
    loadDemo();
    select("E");
    ReferencePoint* point = gui().arrays->ReferencePoints().GetReferencePoint(0);
    const auto at = pixelOf({-3000.0, 0.0});
    clickAt({at.first + 12, at.second});
    ASSERT_EQ(gui().view->ModalDialogs().size(), 1u);
    EXPECT_EQ(gui().view->ModalDialogs().front(), gui().arrays->Aquifers().GetInfAquifer(0));
    EXPECT_FALSE(point->IsDialogOpen());
    // The global aquifer's modal dialog takes the clicks until it is closed.
    clickLastRow("Global Aquifer Properties", 0.9f);
    ASSERT_TRUE(gui().view->ModalDialogs().empty());
    clickAt({at.first + 5, at.second});
    ASSERT_EQ(gui().view->ModalDialogs().size(), 1u);
    EXPECT_EQ(gui().view->ModalDialogs().front(), point);
    EXPECT_TRUE(point->IsDialogOpen());
}

// "+RF" on a layer without a reference point places a new one at the click and opens its
// dialog.
TEST_F(RefPointToolTest, AddingAReferencePointPlacesItOnceALayer) {
    select("+RF");
    const std::pair<int, int> at{250, 220};
    clickAt(at);
    ASSERT_EQ(gui().arrays->ReferencePoints().NumReferencePoints(), 1);
    ReferencePoint* point = gui().arrays->ReferencePoints().GetReferencePoint(0);
    EXPECT_EQ(point->GetLayer(), 1);
    const std::complex<double> expected = worldAt(at.first, at.second);
    EXPECT_NEAR(point->GetPosition().real(), expected.real(), upp_);
    EXPECT_NEAR(point->GetPosition().imag(), expected.imag(), upp_);
    EXPECT_EQ(gui().view->ModalDialogs().size(), 1u);
}

// On a layer whose point is defined "+RF" is refused with its message and changes nothing.
TEST_F(RefPointToolTest, ASecondReferencePointOnALayerIsRefused) {
    loadDemo();
    select("+RF");
    clickAt({250, 220});
    EXPECT_EQ(gui().arrays->ReferencePoints().NumReferencePoints(), 1);
    EXPECT_THAT(gui().view->PendingMessageNames(), ElementsAre("Error"));
    EXPECT_THAT(gui().view->PendingMessageTexts(),
                ElementsAre("Only one reference point can be added per layer.\n\nView or modify "
                            "the existing point, at (-3000, 0), with the Edit tool."));
    EXPECT_TRUE(gui().view->ModalDialogs().empty());
    frames(2);
    EXPECT_EQ(enginePoint(), std::complex<double>(-3000.0, 0.0));
}

// A point the engine refused for its coordinates stays where its numbers put it, far off the map:
// "+RF" then says where it lies.
TEST_F(RefPointToolTest, ASecondPointOnALayerWhosePointLiesOffTheMapIsToldWhereItLies) {
    loadDemo();
    ReferencePoint* point = gui().arrays->ReferencePoints().GetReferencePoint(0);
    point->EditDialogFields({-1.6e11, 0.0}, 40.0);
    point->PressDialogOk();
    frames(3);
    ASSERT_TRUE(gui().arrays->IsRefusedByEngine(point));
    dismissMessages();
    select("+RF");
    clickAt({250, 220});
    EXPECT_THAT(gui().view->PendingMessageTexts(),
                ElementsAre("Only one reference point can be added per layer.\n\nView or modify "
                            "the existing point, at (-1.6e+11, 0), with the Edit tool."));
}

}  // namespace
}  // namespace aem::test
