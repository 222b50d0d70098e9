#include "gui/widgets/misc.h"

#include <cfloat>

#include <imgui.h>

#include "gui/bridge/external.h"
#include "gui/bridge/gui.h"
#include "gui/widgets/view_port.h"
#include "sre/ImGuiAddOn.h"
#include "sre/Log.h"
#include "sre/SDLRenderer.h"

namespace aem {

void UserMessage(std::string_view text, std::string_view title, bool insertAtFront,
                 bool waitForUser, bool showOk, bool* stillBusy) {
    if (gui().viewPort != nullptr) {
        gui().viewPort->ShowUserMessage(text, title, insertAtFront, waitForUser, showOk, stillBusy);
    }
}

int UserQuestion(std::string_view text, std::string_view title) {
    return gui().viewPort != nullptr ? gui().viewPort->AskUserQuestion(text, title) : 2;
}

void Check(bool ok, const char* expression, const char* function, const char* file, int line) {
    if (ok) return;
    StopEventRecording();
    sre::writeFailedAssertion(expression);
    sre::logAssert(function, file, line);
}

void PlaceNextWindowOnce(ImVec2 position, bool* replace, ImVec2 pivot) {
    ImGui::SetNextWindowPos(position, *replace ? ImGuiCond_Always : ImGuiCond_FirstUseEver, pivot);
    *replace = false;
}

void PlaceAndSizeNextWindow(ImVec2 position, ImVec2 size, bool* replace, ImVec2 pivot) {
    const ImGuiCond condition = *replace ? ImGuiCond_Always : ImGuiCond_FirstUseEver;
    ImGui::SetNextWindowPos(position, condition, pivot);
    ImGui::SetNextWindowSize(size, condition);
    *replace = false;
}

bool BeginDialogBelowMenu(const char* title, bool* open, float widthChars, float leftChars,
                          bool* replace) {
    ImGui::SetNextWindowSizeConstraints(ImVec2(0.0f, 0.0f),
                                        ImVec2(CharsToPixelsX(widthChars), FLT_MAX));
    const float top = gui().viewPort != nullptr ? gui().viewPort->MenuBarHeight() : 0.0f;
    PlaceNextWindowOnce(ImVec2(CharsToPixelsX(leftChars), top), replace, ImVec2(0.0f, 0.0f));
    if (ImGui::Begin(title, open, ImGuiWindowFlags_AlwaysAutoResize)) return true;
    ImGui::End();
    return false;
}

void CloseOnEscape(bool* open) {
    if (gui().viewPort == nullptr || !gui().viewPort->EscapePressed()) return;
    if (!ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows)) return;
    *open = false;
    gui().viewPort->SetEscapePressed(false);
}

void DrawFramesNow() {
    if (sre::SDLRenderer::instance == nullptr) return;
    for (int i = 0; i < 10; ++i) sre::SDLRenderer::instance->drawFrame();
}

}  // namespace aem
