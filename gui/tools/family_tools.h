// A family's tools: the buttons it adds to the "Input" palette, its part of the Settings menu and
// its part in the edit tool's press. Each family states them in its folder, beside its tools; the
// family list (gui/families/container_families.h) names them with the family's entry, and the
// view builds the palette, the shell draws the Settings menu and the edit tool ("E") walks the
// families in rank order. The tools and the edit tool's passes are given the family's part of the
// model container; what else they need they reach through it.
#pragma once

#include <complex>
#include <memory>
#include <span>
#include <vector>

#include "gui/model/family_entry.h"
#include "gui/tools/tool.h"

namespace aem {

class AEMObject_c;

// Makes a tool of the class, registered with the palette, with the family's part.
using MakeTool = std::unique_ptr<Tool_c> (*)(Toolkit_c* toolkit, FamilyPart& part);
template <class Part, class T>
std::unique_ptr<Tool_c> makeTool(Toolkit_c* toolkit, FamilyPart& part) {
    return std::make_unique<T>(toolkit, static_cast<Part&>(part));
}

// A press of the edit tool: the point, the pick tolerance and the current layer; the objects the
// press puts into the error set, taken out again on release.
struct EditPress {
    std::complex<double> point;
    double tolerance;
    int layer;
    std::vector<AEMObject_c*>& shown;
};

// A family's part in one pass of the edit tool's press, and its place among the families' parts.
struct EditPass {
    int rank = 0;
    bool (*run)(FamilyPart& part, const EditPress& press) = nullptr;
};

// The run of a pass for a function that takes the family's part.
template <auto Run>
struct EditHook;
template <class Part, bool (*Run)(Part&, const EditPress&)>
struct EditHook<Run> {
    static bool run(FamilyPart& part, const EditPress& press) {
        return Run(static_cast<Part&>(part), press);
    }
};
template <auto Run>
inline constexpr auto editHook = &EditHook<Run>::run;

// The dialog of the first listed object near the point; whether there was one.
template <typename List>
bool OpenFirstNear(const List& list, std::complex<double> p, double tolerance) {
    auto* object = list.FirstNear(p, tolerance);
    if (object != nullptr) object->OpenDialog();
    return object != nullptr;
}

// The dialogs of every listed object near the point; whether there was one.
template <typename List>
bool OpenEveryNear(const List& list, std::complex<double> p, double tolerance) {
    bool found = false;
    for (int i = 0; i < list.count; ++i) {
        if (list[i]->IsNear(p, tolerance) != 0) {
            list[i]->OpenDialog();
            found = true;
        }
    }
    return found;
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
    // The edit tool's press. First the selected objects: a pass that opens a dialog ends the
    // press. Then the objects of the current layer: every one hit opens its dialog, and a pass
    // tells whether it hit one. When none was hit, the passes for a press on nothing, until one
    // ends the press.
    EditPass editSelected = {};
    EditPass editAt = {};
    EditPass editNothingHit = {};
};

}  // namespace aem
