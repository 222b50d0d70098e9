// A family's tools: the buttons it adds to the "Input" palette and its part of the Settings menu.
// Each family states them in its folder, beside its tools; the family list
// (gui/families/container_families.h) names them with the family's entry, and the view builds the
// palette and the shell draws the Settings menu by walking the families in rank order.
#pragma once

#include <memory>
#include <span>

#include "gui/tools/tool.h"

namespace aem {

// Makes a tool of the class, registered with the palette.
using MakeTool = std::unique_ptr<Tool_c> (*)(Toolkit_c* toolkit);
template <class T>
std::unique_ptr<Tool_c> makeTool(Toolkit_c* toolkit) {
    return std::make_unique<T>(toolkit);
}

// The ranks run in tens, so that a new family finds a place between two others; 0 where the family
// has no part.
struct FamilyTools {
    // The family's place among the families' buttons of the "Input" palette, and its tools in
    // button order.
    int paletteRank = 0;
    std::span<const MakeTool> tools = {};
    // The family's place among the families' items of the Settings menu, and the drawing of its
    // items.
    int settingsRank = 0;
    void (*settings)() = nullptr;
};

}  // namespace aem
