// The main menu bar's Settings menu and the placement of the dialogs, driven through SDL events:
// the Settings toggles are ticked menu items clicked along their rows, and a change of the
// display scale puts the solve, grid and plot dialogs and the Shortcuts window back at their
// places.
#include <gtest/gtest.h>

#include "gui/bridge/model_routines.h"
#include "gui/dialogs/gui.h"
#include "gui/dialogs/layer_dialog.h"
#include "gui/elements/well/well_objects.h"
#include "gui/families/array_container.h"
#include "gui/reference/reference_objects.h"
#include "gui/shell/graphics_window.h"
#include "tests/gui/view_fixture.h"

namespace aem::test {
namespace {

class WindowMenusTest : public ViewTest {
  protected:
    // A click at the right end of the item's row in the shown menu: only an item that spans its
    // row (a menu item, not a checkbox) is there.
    static void clickRowEnd(const char* menu, const char* label) {
        const ImGuiWindow* window = shownWindow(menu);
        ASSERT_NE(window, nullptr) << menu;
        const ImGuiID id = itemId(window->ID, label);
        const std::optional<ImVec2> at = findItem(window, id);
        ASSERT_TRUE(at.has_value()) << label;
        const ImVec2 end(window->InnerRect.Max.x - 0.5f * ImGui::GetFontSize(), at->y);
        ASSERT_TRUE(hovers(end, id)) << label << " does not reach the end of its row";
        mouseFrames(SDL_MOUSEBUTTONDOWN, end, 1);
        mouseFrames(SDL_MOUSEBUTTONUP, end, 2);
        EXPECT_NE(shownWindow(menu), nullptr) << "the menu closed after " << label;
    }
};

// Each toggle of the Settings menu flips its setting by a click anywhere along its row and leaves
// the menu open; a second click flips it back.
TEST_F(WindowMenusTest, TheSettingsTogglesAreMenuItemsThatStayOpen) {
    start();
    frames(3);
    ASSERT_TRUE(clickMenu("Settings"));
    const std::string menu = menuWindow(0);
    const std::string submenu = menuWindow(1);
    for (int click = 0; click < 2; ++click) {
        const bool mode = s_autoToggleResultsMode;
        clickRowEnd(menu.c_str(), "Auto-Toggle Results Mode");
        EXPECT_NE(s_autoToggleResultsMode, mode);
        waitOutDoubleClick();
    }

    ASSERT_TRUE(clickItem(menu.c_str(), "Layers"));
    const bool bottom = ShowBottomBoundary();
    clickRowEnd(submenu.c_str(), "Show Bottom Boundary");
    EXPECT_NE(ShowBottomBoundary(), bottom);

    ASSERT_TRUE(clickItem(menu.c_str(), "Advanced"));
    const bool overwrite = ENGNlfluoverwrite();
    clickRowEnd(submenu.c_str(), "Overwrite Files without Asking");
    EXPECT_NE(ENGNlfluoverwrite(), overwrite);
    ENGNlusetoverwrite(overwrite);
    const bool grid = s_autoGridAfterSolve;
    clickRowEnd(submenu.c_str(), "Automatically Grid After Solve");
    EXPECT_NE(s_autoGridAfterSolve, grid);
    const bool plot = s_autoPlotAfterGrid;
    clickRowEnd(submenu.c_str(), "Automatically Plot After Grid");
    EXPECT_NE(s_autoPlotAfterGrid, plot);
}

// After the user has moved them, a change of the display scale (the window's size changes with
// another pixel density) places the dialogs and the Shortcuts window at their places below the
// menu bar again: the dialogs at their columns, the Shortcuts window at the right edge.
TEST_F(WindowMenusTest, ADisplayScaleChangePlacesTheDialogsAndShortcutsAgain) {
    Settings settings = testSettings();
    settings.width = 1300;
    start(settings);
    frames(2);
    gui().view->Dialogs().m_showSolveDialog = true;
    gui().view->Dialogs().m_showGridDialog = true;
    gui().view->Dialogs().m_showPlotDialog = true;
    frames(4);
    const char* names[] = {"Solve Equations", "Grid Size and Type", "Plot Contours", "Shortcuts"};
    for (const char* name : names) {
        const ImGuiWindow* window = shownWindow(name);
        ASSERT_NE(window, nullptr) << name;
        const ImVec2 title(window->Pos.x + 0.5f * window->Size.x,
                           window->Pos.y + 0.5f * window->TitleBarHeight());
        dragThrough(title, {ImVec2(title.x - 40.0f, title.y + 150.0f)});
        ASSERT_GT(shownWindow(name)->Pos.y, gui().view->MenuBarHeight() + 100.0f) << name;
    }
    // The view last drew at another scale; the window grows, as it does when it moves to a
    // display of another density.
    g_graphicsWindow->SetDisplayScale(2.0f);
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 1200, 650);
    for (int i = 0; i < 50 && gui().view->WindowSize().x != 1200; ++i) eventFrames(1);
    ASSERT_EQ(gui().view->WindowSize().x, 1200);
    frames(3);
    EXPECT_EQ(g_graphicsWindow->GetDisplayScale(), 1.0f);

    const float top = gui().view->MenuBarHeight();
    const float columns[] = {12.0f, 53.5f, 106.8f};
    for (int k = 0; k < 3; ++k) {
        const ImGuiWindow* window = shownWindow(names[k]);
        ASSERT_NE(window, nullptr) << names[k];
        EXPECT_NEAR(window->Pos.x, CharsToPixelsX(columns[k]), 1.0f) << names[k];
        EXPECT_NEAR(window->Pos.y, top, 1.0f) << names[k];
    }
    const ImGuiWindow* shortcuts = shownWindow("Shortcuts");
    ASSERT_NE(shortcuts, nullptr);
    // Placed by its right edge with the size it had on that frame; the new style then narrows it.
    EXPECT_NEAR(shortcuts->Pos.x + shortcuts->Size.x, 1200.0f, 0.25f * shortcuts->Size.x);
    EXPECT_NEAR(shortcuts->Pos.y, top, 1.0f);
}

// A resize of the application window, the display's scale unchanged: the console goes back to the
// lower right corner and the Shortcuts window to the upper right one, instead of staying where the
// old size put them, over the map; an open model object's dialog is centred in the new size.
TEST_F(WindowMenusTest, AResizePlacesTheConsoleAndShortcutsAtTheCornersAgain) {
    start();
    frames(3);
    // A model object's dialog, open and moved away from the centre, is centred in the new size.
    ReferencePoint* point = gui().arrays->ReferencePoints().NewReferencePoint();
    point->SetLayer(1);
    point->OpenDialog();
    frames(3);
    const ImGuiWindow* dialog = shownWindow("Reference Point");
    ASSERT_NE(dialog, nullptr);
    const ImVec2 title(dialog->Pos.x + 0.5f * dialog->Size.x,
                       dialog->Pos.y + 0.5f * dialog->TitleBarHeight());
    dragThrough(title, {ImVec2(title.x - 200.0f, title.y - 150.0f)});
    dialog = shownWindow("Reference Point");
    ASSERT_NE(dialog, nullptr);
    ASSERT_LT(dialog->Pos.x + 0.5f * dialog->Size.x, gui().view->WindowSize().x * 0.5f - 100.0f);
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 1100, 750);
    for (int i = 0; i < 50 && gui().view->WindowSize().x != 1100; ++i) eventFrames(1);
    ASSERT_EQ(gui().view->WindowSize().x, 1100);
    frames(3);
    const ImGuiWindow* console = shownWindow("Command Console");
    ASSERT_NE(console, nullptr);
    EXPECT_NEAR(console->Pos.x + console->Size.x, 1100.0f, 1.0f);
    EXPECT_NEAR(console->Pos.y + console->Size.y, 750.0f, 1.0f);
    const ImGuiWindow* shortcuts = shownWindow("Shortcuts");
    ASSERT_NE(shortcuts, nullptr);
    EXPECT_NEAR(shortcuts->Pos.x + shortcuts->Size.x, 1100.0f, 1.0f);
    EXPECT_NEAR(shortcuts->Pos.y, gui().view->MenuBarHeight(), 1.0f);
    dialog = shownWindow("Reference Point");
    ASSERT_NE(dialog, nullptr);
    EXPECT_NEAR(dialog->Pos.x + 0.5f * dialog->Size.x, 550.0f, 1.0f);
    EXPECT_NEAR(dialog->Pos.y + 0.5f * dialog->Size.y, 375.0f, 1.0f);
    point->PressDialogOk();
    frames(2);
}

// "Delete Selected Objects" asks first, and only when something is selected.
TEST_F(WindowMenusTest, DeleteSelectedAsksOnlyWhenSomethingIsSelected) {
    start();
    frames(3);
    TempDir::write("well.dat", "well\ngiven\n100 200 5 0.5\nreturn\n");
    gui().view->Console()->LoadFileIntoZYFON("well.dat");
    frames(2);
    ASSERT_TRUE(chooseMenuItem("Edit", {"Delete Selected Objects"}));
    eventFrames(3);
    EXPECT_TRUE(gui().view->PendingQuestionNames().empty());
    ASSERT_EQ(gui().arrays->Wells().GivenWells().all.count, 1);
    ASSERT_TRUE(gui().arrays->Wells().ToggleWellSelectionAt({100.0, 200.0}, 1.0));
    waitOutDoubleClick();
    ASSERT_TRUE(chooseMenuItem("Edit", {"Delete Selected Objects"}));
    eventFrames(3);
    EXPECT_EQ(gui().view->PendingQuestionNames(), std::vector<std::string>{"Delete Selected"});
}

}  // namespace
}  // namespace aem::test
