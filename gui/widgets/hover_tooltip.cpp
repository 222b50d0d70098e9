#include "gui/widgets/hover_tooltip.h"

#include <imgui.h>

#include <string>

namespace aem {

namespace {

double s_hoverTooltipDelay = kTooltipDelayOn;
std::string s_hoverTooltipKey;
double s_hoverTooltipStart = 0.0;

}  // namespace

void SetTooltipDelay(double seconds) {
    s_hoverTooltipDelay = seconds;
}

void TooltipAfterDelay(std::string_view key, std::string_view text) {
    if (!ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) {
        if (s_hoverTooltipKey == key) s_hoverTooltipKey.clear();
        return;
    }
    if (s_hoverTooltipKey != key) {
        s_hoverTooltipKey = key;
        s_hoverTooltipStart = ImGui::GetTime();
    }
    if (ImGui::GetTime() - s_hoverTooltipStart >= s_hoverTooltipDelay) {
        const std::string shown(text);
        ImGui::SetTooltip("%s", shown.c_str());
    }
}

}  // namespace aem
