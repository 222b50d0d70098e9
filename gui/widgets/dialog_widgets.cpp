#include "gui/widgets/dialog_widgets.h"

// Dear ImGui 1.86 has no public call for a menu item that keeps its menu open (PushItemFlag).
#include <imgui_internal.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/bridge/numbers.h"
#include "gui/widgets/misc.h"

namespace aem {

namespace {
constexpr float kFieldCharacters = 13.2f;
// A coordinate in the fewest digits, up to 15, that give its value back (-2800, not
// -2.800000000000000e+03); a value that needs more shows in the fewest that do.
constexpr const char* kCoordinateFormat = "%.15g";
constexpr const char* kLongestCoordinate = "-1.2345678901234567e-308";

// A number field under edit: the value it had when the edit began, and whether the text typed
// last was refused.
struct FieldEdit {
    double start = 0.0;
    bool refused = false;
};
std::map<ImGuiID, FieldEdit> s_fieldEdits;

// The part of a label the UI shows: the text before "##".
std::string_view renderedLabel(const char* label) {
    const std::string_view text(label);
    return text.substr(0, text.find("##"));
}

// The label as the dialog shows it; a hidden one ("##End") by its name.
std::string shownLabel(const char* label) {
    const std::string_view text(label);
    const std::size_t hidden = text.find("##");
    return std::string(hidden == 0 ? text.substr(2) : text.substr(0, hidden));
}

bool readTyped(const char* text, zyfon::KeptAs, int& value) {
    std::int32_t read = 0;
    const bool taken = zyfon::readEngineInteger(text, read);
    value = read;
    return taken;
}

// The text typed, read as the engine reads a number word and kept as the field keeps it.
bool readTyped(const char* text, zyfon::KeptAs, float& value) {
    double read = 0.0;
    return zyfon::readEngineNumber(text, read) && zyfon::toSinglePrecision(read, value);
}

bool readTyped(const char* text, zyfon::KeptAs kept, double& value) {
    double read = 0.0;
    float single = 0.0f;
    if (!zyfon::readEngineNumber(text, read)) return false;
    if (kept == zyfon::KeptAs::kSingle && !zyfon::toSinglePrecision(read, single)) return false;
    value = zyfon::keptValue(read, kept);
    return true;
}

// The text a field shows of its value: a whole number in the format, any other as a model file
// writes it.
std::string shownText(int value, const char* format, zyfon::KeptAs) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string shownText(double value, const char* format, zyfon::KeptAs kept) {
    return zyfon::scriptNumber(value, format, kept);
}

// The text field `id` of a number field named `name`: it shows its value (shownText) and reads
// the text typed into it. True when the value changed.
template <typename T>
bool numberText(const char* id, const std::string& name, T* value, const char* format,
                ImGuiInputTextFlags flags, zyfon::KeptAs kept) {
    const T before = *value;
    const ImGuiID key = ImGui::GetID(id);
    // While the field is edited the UI keeps the text typed and hands it back when it changes.
    char text[64];
    std::snprintf(
        text, sizeof text, "%s",
        shownText(std::conditional_t<std::is_same_v<T, int>, int, double>(*value), format, kept)
            .c_str());
    const bool typed =
        ImGui::InputText(id, text, sizeof text, flags | ImGuiInputTextFlags_AutoSelectAll);
    if (ImGui::IsItemActivated()) s_fieldEdits[key] = FieldEdit{static_cast<double>(before), false};
    if (typed) {
        FieldEdit& edit =
            s_fieldEdits.try_emplace(key, FieldEdit{static_cast<double>(before), false})
                .first->second;
        T read{};
        edit.refused = !readTyped(text, kept, read);
        *value = edit.refused ? static_cast<T>(edit.start) : read;
    }
    const auto edit = s_fieldEdits.find(key);
    if (ImGui::IsItemDeactivated() && edit != s_fieldEdits.end()) {
        if (edit->second.refused) {
            UserMessage("The text typed in the field \"" + name +
                            "\" is no number, or a number too large or too small for the field; "
                            "it was refused, and the field keeps its value.",
                        "Error");
        }
        s_fieldEdits.erase(edit);
    }
    return *value != before;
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

bool InputFloatField(const char* label, float* value, const char* format,
                     ImGuiInputTextFlags flags) {
    return numberText(label, shownLabel(label), value, format, flags, zyfon::KeptAs::kSingle);
}

bool InputDoubleField(const char* label, double* value, const char* format,
                      ImGuiInputTextFlags flags, zyfon::KeptAs kept) {
    return numberText(label, shownLabel(label), value, format, flags, kept);
}

// Laid out as the UI lays out its own integer field with steps: the text field, "-" and "+"
// buttons that repeat while held (Ctrl for the fast step), and the label.
bool InputIntField(const char* label, int* value, int step, int stepFast) {
    const int before = *value;
    const ImGuiStyle& style = ImGui::GetStyle();
    const float button = ImGui::GetFrameHeight();
    ImGui::BeginGroup();
    ImGui::PushID(label);
    ImGui::SetNextItemWidth(
        std::max(1.0f, ImGui::CalcItemWidth() - 2.0f * (button + style.ItemInnerSpacing.x)));
    numberText("", shownLabel(label), value, "%d", 0, zyfon::KeptAs::kDouble);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                        ImVec2(style.FramePadding.y, style.FramePadding.y));
    ImGui::PushButtonRepeat(true);
    const std::int64_t by = ImGui::GetIO().KeyCtrl ? stepFast : step;
    const auto stepped = [value](std::int64_t change) {
        *value = static_cast<int>(std::clamp<std::int64_t>(
            *value + change, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    ImGui::SameLine(0.0f, style.ItemInnerSpacing.x);
    if (ImGui::Button("-", ImVec2(button, button))) stepped(-by);
    ImGui::SameLine(0.0f, style.ItemInnerSpacing.x);
    if (ImGui::Button("+", ImVec2(button, button))) stepped(by);
    ImGui::PopButtonRepeat();
    const std::string_view rendered = renderedLabel(label);
    if (!rendered.empty()) {
        ImGui::SameLine(0.0f, style.ItemInnerSpacing.x);
        ImGui::TextUnformatted(rendered.data(), rendered.data() + rendered.size());
    }
    ImGui::PopStyleVar();
    ImGui::PopID();
    ImGui::EndGroup();
    return *value != before;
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
    // Wide enough for the longest number a field shows: 17 digits, a sign, a point and a
    // three-digit exponent.
    const float longest =
        ImGui::CalcTextSize(kLongestCoordinate).x + 2.0f * ImGui::GetStyle().FramePadding.x;
    const float fieldWidth = std::max(InputFieldWidth() * 1.6f, longest);
    ImGui::SetNextItemWidth(fieldWidth);
    InputDoubleField("x", &x, kCoordinateFormat);
    ImGui::SetNextItemWidth(fieldWidth);
    InputDoubleField("y", &y, kCoordinateFormat);
    *point = {x, y};
    return fieldWidth + ImGui::GetStyle().ItemInnerSpacing.x + ImGui::CalcTextSize("x").x;
}

float InputFieldWidth() {
    return kFieldCharacters * ImGui::CalcTextSize("0").x;
}

bool StayOpenToggle(const char* label, bool* flag) {
    ImGui::PushItemFlag(ImGuiItemFlags_SelectableDontClosePopup, true);
    const bool clicked = ImGui::MenuItem(label, nullptr, flag);
    ImGui::PopItemFlag();
    return clicked;
}

}  // namespace aem
