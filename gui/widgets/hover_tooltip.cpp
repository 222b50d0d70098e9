#include "gui/widgets/hover_tooltip.h"

#include <imgui.h>

#include <string>

namespace aem {

namespace {

double s_hoverTooltipDelay = kTooltipDelayOn;
std::string s_hoverTooltipKey;
double s_hoverTooltipStart = 0.0;
int s_hoverTooltipFrame = -1;  // the UI's frame at which the timed item was last hovered

}  // namespace

void SetTooltipDelay(double seconds) {
    s_hoverTooltipDelay = seconds;
}

void TooltipAfterDelay(std::string_view key, std::string_view text) {
    if (!ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) {
        if (s_hoverTooltipKey == key) s_hoverTooltipKey.clear();
        return;
    }
    // The item is timed from the first of the frames in a row in which it is hovered.
    const int frame = ImGui::GetFrameCount();
    if (s_hoverTooltipKey != key ||
        (s_hoverTooltipFrame != frame && s_hoverTooltipFrame != frame - 1)) {
        s_hoverTooltipKey = key;
        s_hoverTooltipStart = ImGui::GetTime();
    }
    s_hoverTooltipFrame = frame;
    if (ImGui::GetTime() - s_hoverTooltipStart >= s_hoverTooltipDelay) {
        const std::string shown(text);
        ImGui::SetTooltip("%s", shown.c_str());
    }
}

bool TooltipPending() {
    return !s_hoverTooltipKey.empty() && s_hoverTooltipFrame == ImGui::GetFrameCount() &&
           s_hoverTooltipDelay < kTooltipDelayOff &&
           ImGui::GetTime() - s_hoverTooltipStart < s_hoverTooltipDelay;
}

}  // namespace aem
