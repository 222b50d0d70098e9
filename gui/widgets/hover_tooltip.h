// The window's tooltips, the shell's, the dialogs' and the tools' alike: Dear ImGui 1.86 shows a
// tooltip as soon as an item is hovered and has no hover-delay setting, so the window keeps its
// own timer. One item is timed at a time, the one last hovered; the Settings menu's "Show Tool
// Tips" sets the delay.
#pragma once

#include <string_view>

namespace aem {

// The delay while tool tips are on, and the one that hides them in practice while they are off.
inline constexpr double kTooltipDelayOn = 0.3;
inline constexpr double kTooltipDelayOff = 1000.0;

void SetTooltipDelay(double seconds);
// Call right after the item: shows the text once the item has been hovered (also when disabled)
// for the delay. `key` tells the items of one frame apart.
void TooltipAfterDelay(std::string_view key, std::string_view text);
// Whether the item hovered at the UI's last frame shows its tooltip only after a later frame: its
// delay has not yet run out (and tool tips are on).
bool TooltipPending();

}  // namespace aem
