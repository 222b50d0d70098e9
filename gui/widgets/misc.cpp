/*
 * Passes messages, questions and the Escape key between the front end and one installed view, and
 * prepares the position and size of ImGui windows. The view pointer is shared by these helpers and
 * not owned, so it must be reset before the view goes away. The placement helpers act on the next
 * window begun, so they have to run before its Begin.
 */
#include "gui/widgets/misc.h"

#include <cfloat>

#include <imgui.h>

#include "gui/bridge/external.h"
#include "gui/widgets/view_port.h"
#include "sre/ImGuiAddOn.h"
#include "sre/Log.h"
#include "sre/SDLRenderer.h"

namespace aem {

namespace {

// The view the helpers below serve; null while there is none.
ViewPort* g_messageView = nullptr;

}  // namespace

void InstallMessageView(ViewPort* view) {
    g_messageView = view;
}

void UserMessage(std::string_view text, std::string_view title, bool insertAtFront,
                 bool waitForUser, bool showOk, bool* stillBusy) {
    // Without a view *stillBusy keeps the value the caller gave it.
    if (g_messageView != nullptr) {
        g_messageView->ShowUserMessage(text, title, insertAtFront, waitForUser, showOk, stillBusy);
    }
}

int UserQuestion(std::string_view text, std::string_view title) {
    return g_messageView != nullptr ? g_messageView->AskUserQuestion(text, title) : 2;
}

void Check(bool ok, const char* expression, const char* function, const char* file, int line) {
    if (ok) return;
    StopEventRecording();
    sre::writeFailedAssertion(expression);
    sre::logAssert(function, file, line);
}

void PlaceNextWindowOnce(ImVec2 position, bool* replace, ImVec2 pivot) {
    // FirstUseEver yields to a position ImGui has remembered for the window; Always overrides it.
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
    // FLT_MAX leaves the height free, so only the width is limited.
    ImGui::SetNextWindowSizeConstraints(ImVec2(0.0f, 0.0f),
                                        ImVec2(CharsToPixelsX(widthChars), FLT_MAX));
    const float top = g_messageView != nullptr ? g_messageView->MenuBarHeight() : 0.0f;
    PlaceNextWindowOnce(ImVec2(CharsToPixelsX(leftChars), top), replace, ImVec2(0.0f, 0.0f));
    if (ImGui::Begin(title, open, ImGuiWindowFlags_AlwaysAutoResize)) return true;
    // ImGui needs an End for every Begin, even a collapsed one, so the caller calls End only after
    // true.
    ImGui::End();
    return false;
}

void CloseOnEscape(bool* open) {
    if (g_messageView == nullptr || !g_messageView->EscapePressed()) return;
    if (!ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows)) return;
    *open = false;
    // Takes the key, so that one press does not close a second window checked later.
    g_messageView->SetEscapePressed(false);
}

void DrawFramesNow() {
    if (sre::SDLRenderer::instance == nullptr) return;
    for (int i = 0; i < 10; ++i) sre::SDLRenderer::instance->drawFrame();
}

}  // namespace aem
