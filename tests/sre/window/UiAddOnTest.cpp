/*
 * Runs the ImGui add-on helpers in real frames and checks their return values, their layout and
 * the state they change. A test hands runUi a callback that issues widgets inside a render pass,
 * and a script of mouse events keyed by frame number. Results are mostly gathered in captured
 * variables and checked once the frames are over. Popups have to be opened by name before their
 * Show function can display them, and that function is then called again on every frame.
 */
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdlib>
#include <cstring>
#include <map>

#include "KitWindow.h"
#include "sre/ImGuiAddOn.h"
#include "sre/RenderPass.h"

namespace {

// Every type other than motion is filled in as a left button event, and only SDL_MOUSEBUTTONDOWN
// counts as pressed. Zeroing first leaves the remaining fields defined.
SDL_Event mouseEvent(Uint32 type, int x, int y) {
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
    }
    return event;
}

// Pushes a click at a point over three frames, starting at the given one.
void scriptClick(std::map<int, SDL_Event>& script, int frame, ImVec2 point) {
    const int x = static_cast<int>(point.x);
    const int y = static_cast<int>(point.y);
    // One event per frame lets the UI see the pointer over the widget before the press, and the
    // press before the release. An event already scripted for one of these frames is overwritten.
    script[frame] = mouseEvent(SDL_MOUSEMOTION, x, y);
    script[frame + 1] = mouseEvent(SDL_MOUSEBUTTONDOWN, x, y);
    script[frame + 2] = mouseEvent(SDL_MOUSEBUTTONUP, x, y);
}

class UiAddOnTest : public testing::Test {
  protected:
    // Runs frames with a UI pass, pushing the scripted events at their frames.
    void runUi(int frames, const std::map<int, SDL_Event>& script, std::function<void(int)> ui) {
        window->renderHandler = [&]() {
            // The pass lives until the handler returns, so the widgets issued by ui fall within
            // it.
            sre::RenderPass pass = sre::RenderPass::create().build();
            // The number goes on counting from one runUi call to the next in the same test; it
            // does not restart at 0.
            ui(window->getFrameNumber());
        };
        window.runFrames(frames, [&](int frame) {
            // The script is held by reference and searched anew on every frame, so the UI callback
            // may add events for later frames while the run is going on.
            auto scripted = script.find(frame);
            if (scripted != script.end()) {
                // SDL_PushEvent takes a non-const pointer, hence the copy out of the const map.
                SDL_Event event = scripted->second;
                SDL_PushEvent(&event);
            }
        });
    }

    KitWindow window{{{640, 480}, true, false}};
};

TEST_F(UiAddOnTest, CharacterCellsOfTheDefaultFont) {
    ImVec2 cell;
    ImVec2 okButton;
    runUi(1, {}, [&](int) {
        cell = CharacterSize();
        okButton = CharsToPixels(ImVec2(17, 0));
        // A cell is 7 x 13 pixels: 54 * 7 = 378 and 2 * 13 = 26, while 8.58 * 7 = 60.06 comes out
        // as the whole number 60.
        EXPECT_EQ(CharsToPixelsX(54), 378);
        EXPECT_EQ(CharsToPixelsY(2), 26);
        EXPECT_EQ(CharsToPixelsX(8.58f), 60);
    });
    EXPECT_EQ(cell.x, 7);
    EXPECT_EQ(cell.y, 13);
    EXPECT_EQ(okButton.x, 119);
    EXPECT_EQ(okButton.y, 0);
}

TEST_F(UiAddOnTest, ABusyMessageWithoutOkClosesOnceTheWorkIsDone) {
    bool showOk = false;
    bool stillBusy = true;
    std::vector<int> closedAt;
    bool openWhileBusy = false;
    runUi(6, {}, [&](int frame) {
        if (frame == 1) OpenNamedPopup("Please Wait");
        // Cleared before the popup is shown, so the call on this same frame already returns true,
        // and it does so only once.
        if (frame == 3) stillBusy = false;
        if (ShowMessagePopup("Please Wait", "Working", &showOk, &stillBusy))
            closedAt.push_back(frame);
        if (frame == 2) openWhileBusy = IsModalPopupOpen();
    });
    EXPECT_TRUE(openWhileBusy);
    EXPECT_EQ(closedAt, std::vector<int>{3});
    EXPECT_FALSE(IsModalPopupOpen());

    // Already idle when it first shows: it closes on that frame.
    closedAt.clear();
    // stillBusy is still false from the first run. Six frames have passed, so these three include
    // frame 7.
    runUi(3, {}, [&](int frame) {
        if (frame == 7) OpenNamedPopup("Done");
        if (ShowMessagePopup("Done", "Finished", &showOk, &stillBusy)) closedAt.push_back(frame);
    });
    EXPECT_EQ(closedAt, std::vector<int>{7});
}

TEST_F(UiAddOnTest, OnlyTheKitsModalPopupsCountAsModal) {
    std::vector<bool> modal;
    runUi(6, {}, [&](int frame) {
        // A menu-like popup is open from the first frame on; a kit modal shows on frames 2-3.
        if (frame == 0) ImGui::OpenPopup("Choices");
        if (ImGui::BeginPopup("Choices")) {
            ImGui::Text("One");
            ImGui::EndPopup();
        }
        if (frame == 2) OpenNamedPopup("Note");
        bool showOk = false;
        // Both flags are made anew each frame. On frame 3 the work is done and the popup closes
        // before IsModalPopupOpen is asked, so only entry 2 is true; the open Choices popup leaves
        // the others false.
        bool stillBusy = frame < 3;
        ShowMessagePopup("Note", "Busy", &showOk, &stillBusy);
        modal.push_back(IsModalPopupOpen());
    });
    EXPECT_EQ(modal, (std::vector<bool>{false, false, true, false, false, false}));
    EXPECT_FALSE(IsModalPopupOpen());
}

TEST_F(UiAddOnTest, TheYesNoQuestionWaitsForItsAnswer) {
    std::map<int, SDL_Event> script;
    std::vector<int> answers;
    ImVec2 yes;
    // The script is empty at the start; the callback fills it on frame 3, once the popup has been
    // laid out and the button's place is known.
    runUi(14, script, [&](int frame) {
        if (frame == 0) OpenNamedPopup("Question");
        const int answer = ShowYesNoPopup("Question", "Delete it?");
        answers.push_back(answer);
        if (ImGuiWindow* popup = ImGui::FindWindowByName("Question")) {
            // The Yes button: after the window padding, one text line and the item spacing.
            const ImGuiStyle& style = ImGui::GetStyle();
            yes = ImVec2(popup->InnerRect.Min.x + style.WindowPadding.x + 20,
                         popup->InnerRect.Min.y + style.WindowPadding.y +
                             ImGui::GetTextLineHeight() + style.ItemSpacing.y + 6);
        }
        if (frame == 3) scriptClick(script, 4, yes);
    });
    ASSERT_GE(answers.size(), 8u);
    // 2 means that no answer has been given yet.
    EXPECT_EQ(answers[0], 2);
    EXPECT_EQ(answers[3], 2);
    EXPECT_EQ(std::count(answers.begin(), answers.end(), 0), 1) << "Yes, once";
    EXPECT_EQ(std::count(answers.begin(), answers.end(), 1), 0);
    EXPECT_FALSE(IsModalPopupOpen());
}

TEST_F(UiAddOnTest, AToggleButtonFlipsItsValueWhenClicked) {
    std::map<int, SDL_Event> script;
    bool value = false;
    std::vector<bool> seen;
    int clicks = 0;
    ImVec2 autoSize;
    runUi(14, script, [&](int frame) {
        // Fixing the position on every frame keeps the click point taken on frame 1 valid for both
        // clicks.
        ImGui::SetNextWindowPos(ImVec2(10, 10));
        ImGui::Begin("Toggles", nullptr,
                     ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_AlwaysAutoResize);
        const ImVec2 at = ImGui::GetCursorScreenPos();
        if (ToggleButton("Flip", &value, ImVec2(80, 30))) ++clicks;
        bool other = false;
        ToggleButton("Flip", &other, ImVec2(0, 0));
        autoSize = ImGui::GetItemRectSize();
        ImGui::End();
        seen.push_back(value);
        if (frame == 1) {
            // Half of the 80 x 30 button, so the click lands in its middle. The clicks take frames
            // 2-4 and 7-9, well within the 14 frames run.
            scriptClick(script, 2, ImVec2(at.x + 40, at.y + 15));
            scriptClick(script, 7, ImVec2(at.x + 40, at.y + 15));
        }
    });
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(value) << "two clicks restore the value";
    // The final false would also hold if nothing had happened, so true must have been seen in
    // between.
    EXPECT_NE(std::find(seen.begin(), seen.end(), true), seen.end());
    // "Flip" is 28 pixels wide and 13 high; frame padding (4, 3) and a 3-pixel frame each side.
    EXPECT_EQ(autoSize.x, 28 + 8 + 6);
    EXPECT_EQ(autoSize.y, 13 + 6 + 6);
}

TEST_F(UiAddOnTest, CentredTextAndStringCopies) {
    float textX = 0;
    runUi(1, {}, [&](int) {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(208, 100));
        ImGui::Begin("Centre", nullptr, ImGuiWindowFlags_NoTitleBar);
        TextCentered("abcd");
        textX = ImGui::GetItemRectMin().x;
        ImGui::End();
    });
    // Content 192 pixels wide (padding 8 each side), text 28: the cursor goes to (192 - 28) / 2,
    // measured from the window's edge.
    EXPECT_EQ(textX, 82);
    // The copy belongs to the caller and is released with free, not delete. A null input gives
    // null back.
    char* copy = DuplicateCString("copied text");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "copied text");
    std::free(copy);
    EXPECT_EQ(DuplicateCString(nullptr), nullptr);
}

}  // namespace
