/*
 * ImGui helpers that place dialogs and size their labels, buttons and fields. Text is measured in
 * the font in use, so the widths follow it, and they must be called while an ImGui frame is being
 * built.
 */
#include "gui/DialogWidgets.h"

#include <string>

namespace aem {

namespace {
constexpr float kFieldCharacters = 13.2f;
}  // namespace

void CenterNextWindow(bool* recentre) {
    const ImVec2 centre = ImGui::GetMainViewport()->GetCenter();
    // A recentre request forces the position once and is then cleared; otherwise the window is
    // centred only when it appears, so the user can drag it away.
    const ImGuiCond condition = *recentre ? ImGuiCond_Always : ImGuiCond_Appearing;
    *recentre = false;
    ImGui::SetNextWindowPos(centre, condition, ImVec2(0.5f, 0.5f));
}

float CenteredLabel(const char* text) {
    const float width = ImGui::CalcTextSize(text).x;
    ImGui::SetCursorPosX((ImGui::GetWindowWidth() - width) * 0.5f);
    ImGui::TextUnformatted(text);
    return width;
}

float CenteredLabelWithInt(const char* text, int value) {
    return CenteredLabel((std::string(text) + std::to_string(value)).c_str());
}

void FocusFirstFieldOnAppear() {
    // The focus goes to the next widget submitted, so this call belongs directly before the first
    // field.
    if (ImGui::IsWindowAppearing() && !ImGui::IsAnyItemActive()) ImGui::SetKeyboardFocusHere();
}

ImVec2 ImGuiButtonSize(int buttonsAcross, float width) {
    const float available = width > 0.0f ? width : ImGui::GetContentRegionAvail().x;
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    // Three buttons across 320 with a spacing of 10 get (320 - 20) / 3 = 100 each; height 0 leaves
    // the height to ImGui.
    return {(available - (buttonsAcross - 1) * spacing) / buttonsAcross, 0.0f};
}

float InputCoordinates(std::complex<double>* point, const char* label) {
    const char* shown = label[0] != '\0' ? label : "Coordinates:";
    const float labelWidth = ImGui::CalcTextSize(shown).x;
    ImGui::SetCursorPosX((ImGui::GetWindowWidth() - labelWidth) * 0.5f);
    ImGui::TextUnformatted(shown);
    double x = point->real();
    double y = point->imag();
    // 13.2 * 1.6 is about 21 digit widths, close to the 22 characters of the number format.
    const float fieldWidth = InputFieldWidth() * 1.6f;
    ImGui::SetNextItemWidth(fieldWidth);
    ImGui::InputDouble("x", &x, 0.0, 0.0, "%22.15le");
    ImGui::SetNextItemWidth(fieldWidth);
    ImGui::InputDouble("y", &y, 0.0, 0.0, "%22.15le");
    *point = {x, y};
    return fieldWidth + ImGui::GetStyle().ItemInnerSpacing.x + ImGui::CalcTextSize("x").x;
}

float InputFieldWidth() {
    return kFieldCharacters * ImGui::CalcTextSize("0").x;
}

}  // namespace aem
