// The "Layer" window in a started view, driven by clicks on its buttons where the UI's own state
// of the window places them: choosing the boundary of the current layer, the refusal of a
// boundary or a layer out of reach, and adding the next layer after a Yes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/model/aquifer.h"
#include "gui/app/zyfon_values.h"
#include "gui/bridge/aquifer_routines.h"
#include "gui/dialogs/gui.h"
#include "gui/dialogs/layer_dialog.h"
#include "gui/shell/graphics_window.h"
#include "tests/gui/view_fixture.h"

namespace aem::test {
namespace {

using ::testing::ElementsAre;

class LayerDialogTest : public ViewTest {
  protected:
    void SetUp() override {
        ViewTest::SetUp();
        start();
        frames(2);
        // The engine lives on from test to test: one layer in use, the first current.
        zyfon::aqreset();
        gui().view->Values()->PutILayer(1);
        gui().view->Values()->PutBoundary(1);
        // The window sizes itself on its first frames and then takes its place.
        LayerDialogOpen() = true;
        frames(6);
    }
    void TearDown() override {
        LayerDialogOpen() = false;
        ViewTest::TearDown();
    }
    // The engine with three layers, layer 2 current and its top the current boundary.
    static void threeLayersOnLayerTwo() {
        Values_c& values = *gui().view->Values();
        values.PutILayer(3);
        values.PutILayer(2);
        values.PutBoundary(2);
        frames(3);
        ASSERT_EQ(ENGNaqnlayers(), 3);
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) gui().view->Renderer().drawFrame();
    }
    // The centre of the boundary button (boundary) or the layer button of row i: the rows follow
    // one another from the window's content start, a boundary button above each layer button.
    static ImVec2 buttonCentre(int i, bool boundary) {
        const ImGuiWindow* window = ImGui::FindWindowByName("Layer");
        EXPECT_NE(window, nullptr);
        if (window == nullptr) return ImVec2(0, 0);
        const LayerButtonSizes sizes = LayerDialogButtonSizes();
        const float spacing = LayerDialogItemSpacing().y;
        const float hb = std::round(sizes.boundary.y);
        const float hl = std::round(sizes.layer.y);
        float top = window->DC.CursorStartPos.y + float(i - 1) * (hb + hl + 2.0f * spacing);
        if (!boundary) top += hb + spacing;
        return ImVec2(window->DC.CursorStartPos.x + sizes.layer.x / 2.0f,
                      top + (boundary ? hb : hl) / 2.0f);
    }
    // Closes the view's pending messages with their "OK" buttons.
    static void answerMessages() {
        for (int i = 0; i < 5 && !gui().view->PendingMessageNames().empty(); ++i) {
            const std::string name = gui().view->PendingMessageNames().front();
            frames(3);
            dismiss(name.c_str());
        }
    }
    static void clickBoundary(int i) { clickAt(buttonCentre(i, true)); }
    static void clickLayer(int i) { clickAt(buttonCentre(i, false)); }
    static bool popupOpen(const char* name) {
        const ImGuiWindow* popup = ImGui::FindWindowByName(name);
        return popup != nullptr && popup->Active;
    }
    // Closes a message popup by a click on its "OK" button, the last row's first button.
    static void dismiss(const char* name) {
        const ImGuiWindow* popup = ImGui::FindWindowByName(name);
        ASSERT_NE(popup, nullptr);
        const ImGuiStyle& style = ImGui::GetStyle();
        clickAt(ImVec2(
            popup->Pos.x + style.WindowPadding.x + CharsToPixelsX(2.0f),
            popup->Pos.y + popup->Size.y - style.WindowPadding.y - 0.5f * ImGui::GetFrameHeight()));
    }
};

TEST_F(LayerDialogTest, TheBoundaryBelowTheCurrentLayerBecomesCurrentAndOneAboveItIsRefused) {
    threeLayersOnLayerTwo();
    clickBoundary(3);
    EXPECT_EQ(gui().view->Values()->Layer(), 2);
    EXPECT_EQ(gui().view->Values()->Boundary(), 3);
    EXPECT_FALSE(gui().view->Values()->LBoundaryTop());

    clickBoundary(2);
    EXPECT_EQ(gui().view->Values()->Boundary(), 2);
    clickBoundary(1);
    EXPECT_TRUE(popupOpen("Boundary Error"));
    EXPECT_EQ(LayerDialogMessage("Boundary Error"),
              "The selected aquifer boundary must be in contact with the current aquifer layer."
              "\n\nPlease select the desired layer first, then select the boundary.");
    EXPECT_EQ(gui().view->Values()->Layer(), 2);
    EXPECT_EQ(gui().view->Values()->Boundary(), 2);
    dismiss("Boundary Error");
    EXPECT_FALSE(popupOpen("Boundary Error"));
}

TEST_F(LayerDialogTest, ALayerBeyondTheNextNewOneIsRefused) {
    threeLayersOnLayerTwo();
    SetLayersShown(5);
    frames(3);
    clickLayer(5);
    EXPECT_TRUE(popupOpen("Layer Error"));
    EXPECT_EQ(LayerDialogMessage("Layer Error"), "Layer 4 must be added before adding Layer 5.");
    EXPECT_TRUE(gui().view->PendingQuestionNames().empty());
    EXPECT_EQ(ENGNaqnlayers(), 3);
    EXPECT_EQ(gui().view->Values()->Layer(), 2);
    dismiss("Layer Error");
    EXPECT_FALSE(popupOpen("Layer Error"));
}

TEST_F(LayerDialogTest, TheNextLayerIsAddedAfterYes) {
    threeLayersOnLayerTwo();
    SetLayersShown(4);
    frames(3);
    clickLayer(4);
    EXPECT_THAT(gui().view->PendingQuestionNames(), ElementsAre("Add New Layer?"));
    EXPECT_EQ(ENGNaqnlayers(), 3);
    answer("Add New Layer?", true);
    frames(2);
    EXPECT_EQ(ENGNaqnlayers(), 4);
    EXPECT_EQ(gui().view->Values()->Layer(), 4);
    EXPECT_TRUE(popupOpen("Layer Information"));
    EXPECT_EQ(LayerDialogMessage("Layer Information"),
              "Layer 4 has been added to the model.\n\nPlease set the aquifer properties and "
              "reference point for Layer 4 with the +AQ and +RP tools.");
    dismiss("Layer Information");
    EXPECT_FALSE(popupOpen("Layer Information"));
}

TEST_F(LayerDialogTest, NoToTheNewLayerQuestionChangesNothing) {
    threeLayersOnLayerTwo();
    SetLayersShown(4);
    frames(3);
    clickLayer(4);
    answer("Add New Layer?", false);
    frames(2);
    EXPECT_EQ(ENGNaqnlayers(), 3);
    EXPECT_EQ(gui().view->Values()->Layer(), 2);
}

TEST_F(LayerDialogTest, SelectingALayerKeepsATouchingBoundaryElseTakesTheEngines) {
    threeLayersOnLayerTwo();
    gui().view->Values()->PutBoundary(3);
    frames(2);
    SelectLayer(3);
    EXPECT_EQ(gui().view->Values()->Boundary(), 3);
    // Boundary 3 does not touch layer 1: the engine's boundary of layer 1 comes, its top as
    // the top of layer 3 was.
    SelectLayer(1);
    EXPECT_EQ(gui().view->Values()->Boundary(), 1);
}

TEST_F(LayerDialogTest, HidingTheCurrentBottomBoundaryMakesTheTopOfTheLayerCurrent) {
    threeLayersOnLayerTwo();
    SetLayersShown(3);
    SelectLayer(3);
    gui().view->Values()->PutBoundary(4);
    frames(2);
    SetShowBottomBoundary(false);
    EXPECT_EQ(gui().view->Values()->Boundary(), 3);
    EXPECT_TRUE(gui().view->Values()->LBoundaryTop());
    SetShowBottomBoundary(true);
}

// The Settings menu's "Number of Layers to Show" keeps the count within 1 and the engine's
// maximum, and never below the layers in use, each correction with its message.
TEST_F(LayerDialogTest, TheLayersToShowAreClampedWithTheirMessages) {
    // Typed inside the frame render, where the messages are queued without waiting.
    g_graphicsWindow->SetInRender(true);
    EXPECT_EQ(gui().view->GetSettingsMenu().TakeLayersToShow(0), 1);
    EXPECT_TRUE(gui().view->PendingMessageTexts().empty());
    EXPECT_EQ(gui().view->GetSettingsMenu().TakeLayersToShow(9), 6);
    g_graphicsWindow->SetInRender(false);
    EXPECT_THAT(gui().view->PendingMessageTexts(),
                ElementsAre("The maximum number of layers in this version of ZYFON is 6.\n\nThe "
                            "layer tool has been set to show 6 layers."));
    answerMessages();

    threeLayersOnLayerTwo();
    g_graphicsWindow->SetInRender(true);
    EXPECT_EQ(gui().view->GetSettingsMenu().TakeLayersToShow(0), 3);
    EXPECT_EQ(gui().view->GetSettingsMenu().TakeLayersToShow(4), 4);
    g_graphicsWindow->SetInRender(false);
    EXPECT_THAT(gui().view->PendingMessageTexts(),
                ElementsAre("The Layer tool cannot be set to display fewer layers than contained "
                            "in the model, which is 3.\n\nThe layer tool has been set to show 3 "
                            "layers."));
}

// Closing every window (F12) closes the layer dialog too.
TEST_F(LayerDialogTest, ClosingAllWindowsClosesTheLayerDialog) {
    ASSERT_NE(ImGui::FindWindowByName("Layer"), nullptr);
    EXPECT_TRUE(ImGui::FindWindowByName("Layer")->Active);
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_F12;
    gui().view->KeyEvent(event);
    frames(2);
    EXPECT_FALSE(LayerDialogOpen());
    EXPECT_FALSE(ImGui::FindWindowByName("Layer")->Active);
}

}  // namespace
}  // namespace aem::test
