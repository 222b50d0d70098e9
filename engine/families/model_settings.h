// The settings of the engine's modules that a model script carries: those that change what the
// model computes and that no object of the front end writes. Each module gives the lines of its
// settings that differ from those of a new session (its `scriptSettings` hook), in the order in
// which a script needs them: the main menu's own (the model time and the check of coinciding
// control points) first, then the modules of orders::kScriptSettings; the doublets' come on their
// own (orders::kScriptSettingsOfDoublets).
#pragma once

#include <string>
#include <vector>

namespace zyfon {

std::vector<std::string> modelsettingslines();

// Writes them, or the doublets' settings, through the model-line callback into the script being
// written.
void mnwritesettings();
void dbwritesettings();

}  // namespace zyfon
