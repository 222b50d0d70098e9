#include "gui/widgets/dialog_widgets.h"

#include <cmath>
#include <map>
#include <string>

#include "gui/widgets/misc.h"

namespace aem {

namespace {
constexpr float kFieldCharacters = 13.2f;

// A number field under edit: the value it had when the edit began, and whether the text typed
// last read as no finite number.
struct FieldEdit {
    double start = 0.0;
    bool refused = false;
};
std::map<ImGuiID, FieldEdit> s_fieldEdits;

// The label as the dialog shows it; a hidden one ("##End") by its name.
std::string shownLabel(const char* label) {
    std::string text(label);
    const std::size_t hidden = text.find("##");
    if (hidden == 0) return text.substr(2);
    return hidden == std::string::npos ? text : text.substr(0, hidden);
}

template <typename T, typename Widget>
bool finiteField(const char* label, T* value, Widget widget) {
    const T before = *value;
    const ImGuiID id = ImGui::GetID(label);
    bool changed = widget();
    if (ImGui::IsItemActivated()) s_fieldEdits[id] = FieldEdit{static_cast<double>(before), false};
    const auto edit = s_fieldEdits.find(id);
    if (changed && edit != s_fieldEdits.end()) edit->second.refused = !std::isfinite(*value);
    if (changed && !std::isfinite(*value)) {
        *value = edit != s_fieldEdits.end() ? static_cast<T>(edit->second.start) : before;
        changed = false;
    }
    if (ImGui::IsItemDeactivated() && edit != s_fieldEdits.end()) {
        if (edit->second.refused) {
            UserMessage("The number typed in the field \"" + shownLabel(label) +
                            "\" is too large or no number at all; it was refused, and the field "
                            "keeps its value.",
                        "Error");
        }
        s_fieldEdits.erase(edit);
    }
    return changed;
}

}  // namespace

std::string RefusedFieldsText(std::string_view reason, const std::vector<std::string>& fields) {
    std::string text(reason);
    if (fields.empty()) return text;
    text.append(fields.size() == 1 ? "\n\nThe field " : "\n\nThe fields ");
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) text.append(i + 1 == fields.size() ? " and " : ", ");
        text.append("\"").append(shownLabel(fields[i].c_str())).append("\"");
    }
    text.append(fields.size() == 1 ? " holds the refused value" : " hold the refused values");
    return text.append("; the dialog keeps what was typed.");
}

void RefuseDialogFields(std::string_view reason, const std::vector<std::string>& fields) {
    UserMessage(RefusedFieldsText(reason, fields), "Error");
}

bool InputFloatField(const char* label, float* value, float step, float stepFast,
                     const char* format, ImGuiInputTextFlags flags) {
    return finiteField(label, value, [&] {
        return ImGui::InputFloat(label, value, step, stepFast, format, flags);
    });
}

bool InputDoubleField(const char* label, double* value, double step, double stepFast,
                      const char* format, ImGuiInputTextFlags flags) {
    return finiteField(label, value, [&] {
        return ImGui::InputDouble(label, value, step, stepFast, format, flags);
    });
}

void CenterNextWindow(bool* recentre) {
    const ImVec2 centre = ImGui::GetMainViewport()->GetCenter();
    const ImGuiCond condition = *recentre ? ImGuiCond_Always : ImGuiCond_Appearing;
    *recentre = false;
    ImGui::SetNextWindowPos(centre, condition, ImVec2(0.5f, 0.5f));
}

float CenteredLabel(const std::string& text) {
    const float width = ImGui::CalcTextSize(text.c_str()).x;
    ImGui::SetCursorPosX((ImGui::GetWindowWidth() - width) * 0.5f);
    ImGui::TextUnformatted(text.c_str());
    return width;
}

float CenteredLabelWithInt(const char* text, int value) {
    return CenteredLabel(std::string(text) + std::to_string(value));
}

void FocusFirstFieldOnAppear() {
    if (ImGui::IsWindowAppearing() && !ImGui::IsAnyItemActive()) ImGui::SetKeyboardFocusHere();
}

ImVec2 ImGuiButtonSize(int buttonsAcross, float width) {
    const float available = width > 0.0f ? width : ImGui::GetContentRegionAvail().x;
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    return {(available - (buttonsAcross - 1) * spacing) / buttonsAcross, 0.0f};
}

float InputCoordinates(std::complex<double>* point, const char* label) {
    const char* shown = label[0] != '\0' ? label : "Coordinates:";
    const float labelWidth = ImGui::CalcTextSize(shown).x;
    ImGui::SetCursorPosX((ImGui::GetWindowWidth() - labelWidth) * 0.5f);
    ImGui::TextUnformatted(shown);
    double x = point->real();
    double y = point->imag();
    const float fieldWidth = InputFieldWidth() * 1.6f;
    ImGui::SetNextItemWidth(fieldWidth);
    InputDoubleField("x", &x, 0.0, 0.0, "%22.15le");
    ImGui::SetNextItemWidth(fieldWidth);
    InputDoubleField("y", &y, 0.0, 0.0, "%22.15le");
    *point = {x, y};
    return fieldWidth + ImGui::GetStyle().ItemInnerSpacing.x + ImGui::CalcTextSize("x").x;
}

float InputFieldWidth() {
    return kFieldCharacters * ImGui::CalcTextSize("0").x;
}

}  // namespace aem
