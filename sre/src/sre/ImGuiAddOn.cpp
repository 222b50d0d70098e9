/*
 * Adds popups, a toggle button and sizes measured in characters to Dear ImGui. A popup is opened
 * once by name with OpenNamedPopup(), after which its Show function is called every frame until it
 * reports an answer or closes. All modals go through beginCentredModal() and closeModal(), which
 * keep the shared count behind IsModalPopupOpen(). Widths are given in characters and turned into
 * pixels from the current font, so layouts follow the font size.
 */
#include "sre/ImGuiAddOn.h"

#include <cassert>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// These widths are in characters, not pixels. With a character 7 pixels wide, 54 wraps at 378
// pixels, and 8.58 and 8.56 both round to 60 pixels, so Yes and No come out equally wide.
constexpr float kMessageWrapChars = 54.0f;
constexpr float kOkMessageWrapChars = 80.0f;
constexpr float kOkButtonChars = 17.0f;
constexpr float kYesButtonChars = 8.58f;
constexpr float kNoButtonChars = 8.56f;
constexpr float kToggleBorderChars = 0.15f;
// Taken off the button colour's alpha while the toggle is on, for example from 1.0 to 0.6.
constexpr float kToggleDisabledAlphaDrop = 0.4f;

// The modal popups the kit showed on the UI's current frame and did not close on it. The UI
// library's own question for open popups also counts combos, menus and context popups.
struct ModalCount {
    ImGuiContext* context = nullptr;
    // Frame counts start at 0, so -1 matches no frame and the initial count is treated as stale.
    int frame = -1;
    int open = 0;
};
ModalCount modals;

// The count is valid only for the context and frame it was taken in; a count from an earlier frame
// reads as no modal without having to be reset.
bool countedThisFrame() {
    return modals.context == ImGui::GetCurrentContext() && modals.frame == ImGui::GetFrameCount();
}

// The first modal of a frame starts the count again from 0, so a popup that is no longer shown
// drops out by itself.
void countModal(int change) {
    if (!countedThisFrame()) modals = {ImGui::GetCurrentContext(), ImGui::GetFrameCount(), 0};
    modals.open += change;
}

// Opens the modal popup's window at the display centre; false when it is not shown.
bool beginCentredModal(const std::string& name) {
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f),
                            ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    const bool shown =
        ImGui::BeginPopupModal(name.c_str(), nullptr, ImGuiWindowFlags_AlwaysAutoResize);
    if (shown) countModal(1);
    return shown;
}

// Must be called between a successful beginCentredModal() and EndPopup(), because it closes the
// popup being built. Its -1 cancels the +1 from the begin, so a modal closed on this frame no
// longer counts.
void closeModal() {
    ImGui::CloseCurrentPopup();
    countModal(-1);
}

void wrappedText(const std::string& text, float wrapChars) {
    // The wrap position is measured from the window's left edge, so the cursor's x is added to
    // make the width count from where the text starts.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + CharsToPixelsX(wrapChars));
    // The text goes in as an argument, not as the format, so percent signs in it are shown as they
    // are.
    ImGui::Text("%s", text.c_str());
    ImGui::PopTextWrapPos();
}

}  // namespace

// Dear ImGui 1.86 has no style.SeparatorTextBorderSize (1.89.4); its default of 3 pixels is
// scaled with the font like the rest of the style (ProggyClean is 13 pixels high).
float SeparatorTextBorderSize() {
    return std::round(3.0f * ImGui::GetFontSize() / 13.0f);
}

ImVec2 CharacterSize() {
    assert(ImGui::GetCurrentContext() != nullptr);
    // Averaging over four letters gives the advance per character; the height is that of one line.
    // It depends on the font current at the time of the call.
    const ImVec2 size = ImGui::CalcTextSize("EEEE");
    return ImVec2(size.x / 4.0f, size.y);
}

// Rounds to whole pixels: 17 characters of 7 pixels give 119, and 0.15 characters give 1.
ImVec2 CharsToPixels(ImVec2 chars) {
    const ImVec2 cell = CharacterSize();
    return ImVec2(std::round(chars.x * cell.x), std::round(chars.y * cell.y));
}

float CharsToPixelsX(float chars) {
    return CharsToPixels(ImVec2(chars, 0.0f)).x;
}

float CharsToPixelsY(float chars) {
    return CharsToPixels(ImVec2(0.0f, chars)).y;
}

void OpenNamedPopup(std::string_view name) {
    // The copy supplies the terminating null that a string_view does not promise. ImGui derives
    // the popup's identity from the name and the ID stack, so open and show it at the same level
    // of that stack.
    ImGui::OpenPopup(std::string(name).c_str());
}

// Sees only modals already shown on this frame, so the answer depends on being asked after the
// Show calls.
bool IsModalPopupOpen() {
    return countedThisFrame() && modals.open > 0;
}

// Returns true only on the frame that closes the popup. With *showOk set, the user closes it with
// the button and *stillBusy is not read; otherwise it stays up without a button until *stillBusy
// turns false. Both flags are only read here.
bool ShowMessagePopup(std::string_view name, std::string_view text, bool* showOk, bool* stillBusy) {
    bool closed = false;
    if (!beginCentredModal(std::string(name))) return closed;
    if (*showOk) {
        wrappedText(std::string(text), kMessageWrapChars);
        if (ImGui::Button("OK", ImVec2(CharsToPixelsX(kOkButtonChars), 0.0f))) {
            closeModal();
            closed = true;
        }
    } else {
        const float side = std::trunc(ImGui::GetFrameHeight());
        ImGui::Dummy(ImVec2(side, side));
        wrappedText(std::string(text), kMessageWrapChars);
        ImGui::Dummy(ImVec2(side, side));
        if (!*stillBusy) {
            closeModal();
            closed = true;
        }
    }
    // Required whenever the begin succeeded, also after closeModal().
    ImGui::EndPopup();
    return closed;
}

void ShowOkPopup(std::string_view name, std::string_view text) {
    if (!beginCentredModal(std::string(name))) return;
    wrappedText(std::string(text), kOkMessageWrapChars);
    if (ImGui::Button("OK", ImVec2(CharsToPixelsX(kOkButtonChars), 0.0f))) {
        closeModal();
    }
    ImGui::EndPopup();
}

// Returns 0 for Yes, 1 for No and 2 while there is no answer, which includes frames where the
// popup is not shown.
int ShowYesNoPopup(std::string_view name, std::string_view text) {
    int answer = 2;
    if (!beginCentredModal(std::string(name))) return answer;
    wrappedText(std::string(text), kMessageWrapChars);
    if (ImGui::Button("Yes", ImVec2(CharsToPixelsX(kYesButtonChars), 0.0f))) {
        closeModal();
        answer = 0;
    }
    ImGui::SameLine();
    if (ImGui::Button("No", ImVec2(CharsToPixelsX(kNoButtonChars), 0.0f))) {
        closeModal();
        answer = 1;
    }
    ImGui::EndPopup();
    return answer;
}

void TextCentered(std::string_view text) {
    const std::string line(text);
    const float available = ImGui::GetContentRegionAvail().x;
    const float width = ImGui::CalcTextSize(line.c_str()).x;
    ImGui::SetCursorPosX((available - width) * 0.5f);
    ImGui::Text("%s", line.c_str());
}

// Draws a frame of four bars and places a normal button inside it. A click flips *value and
// returns true; the colours were chosen before that, so the new look appears on the next frame.
bool ToggleButton(std::string_view label, bool* value, ImVec2 size) {
    const std::string text(label);
    const ImVec2 p = ImGui::GetCursorScreenPos();
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, CharsToPixelsX(kToggleBorderChars));
    const ImGuiStyle& style = ImGui::GetStyle();

    size = ImVec2(std::round(size.x), std::round(size.y));
    const float b = SeparatorTextBorderSize();
    // Only a size of zero in both directions is fitted to the label. A 40 by 13 text with padding
    // 4 by 3 and bars of 3 gives 54 by 25. The last argument leaves out anything after ## in the
    // label, as the button itself does.
    if (size.x == 0.0f && size.y == 0.0f) {
        const ImVec2 textSize = ImGui::CalcTextSize(text.c_str(), nullptr, true);
        size = ImVec2(textSize.x + 2.0f * style.FramePadding.x + 2.0f * b,
                      textSize.y + 2.0f * style.FramePadding.y + 2.0f * b);
    }
    const float w = size.x;
    const float h = size.y;
    const ImU32 barColor = ImGui::GetColorU32(*value ? ImGuiCol_Border : ImGuiCol_Button);
    ImDrawList* drawList = ImGui::GetWindowDrawList();
    const float rounding = style.FrameRounding;
    drawList->AddRectFilled(p, ImVec2(p.x + w, p.y + b), barColor, rounding);
    drawList->AddRectFilled(ImVec2(p.x, p.y + h - b), ImVec2(p.x + w, p.y + h), barColor, rounding);
    drawList->AddRectFilled(ImVec2(p.x, p.y + b), ImVec2(p.x + b, p.y + h - b), barColor, rounding);
    drawList->AddRectFilled(ImVec2(p.x + w - b, p.y + b), ImVec2(p.x + w, p.y + h - b), barColor,
                            rounding);

    // Remembered because the click below may flip *value, and the colour must be popped exactly
    // when it was pushed.
    const bool highlighted = *value;
    if (highlighted) {
        ImVec4 buttonColor = style.Colors[ImGuiCol_Button];
        buttonColor.w -= kToggleDisabledAlphaDrop;
        ImGui::PushStyleColor(ImGuiCol_Button, buttonColor);
    }
    bool clicked = false;
    ImGui::SetCursorScreenPos(ImVec2(p.x + b, p.y + b));
    if (ImGui::Button(text.c_str(), ImVec2(w - 2.0f * b, h - 2.0f * b))) {
        *value = !*value;
        clicked = true;
    }
    ImGui::PopStyleVar(2);
    if (highlighted) ImGui::PopStyleColor();
    // Goes back to the corner and claims the full size, so that the next widget is laid out clear
    // of the bars and not just of the smaller button.
    ImGui::SetCursorScreenPos(p);
    ImGui::Dummy(ImVec2(w, h));
    return clicked;
}

// The copy comes from malloc, so its owner must release it with free, not delete. Null gives null.
char* DuplicateCString(const char* text) {
    if (text == nullptr) return nullptr;
    const std::size_t length = std::strlen(text);
    char* buf = static_cast<char*>(std::malloc(length + 1));
    assert(buf);
    // Still stops the program in builds where assert is compiled out.
    if (buf == nullptr) std::abort();
    // The extra byte copies the terminating null.
    std::memcpy(buf, text, length + 1);
    return buf;
}
