#include "engine/families/model_settings.h"

#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "engine/bridge/stubs.h"
#include "engine/commands/mainmenu.h"
#include "engine/model/registry.h"

namespace zyfon {

namespace {

// The settings lines of the families of an order, in order.
template <std::size_t N>
void appendSettings(const std::array<FamilyId, N>& order, std::vector<std::string>& lines) {
    forEachFamily(order, [&](const FamilyEntry& f) {
        if (!f.files.scriptSettings.present()) return;
        for (std::string& line : f.files.scriptSettings()) lines.push_back(std::move(line));
    });
}

// Each line goes out as the 256-character record the model-script writer takes.
void writeLines(std::vector<std::string> lines) {
    for (std::string& line : lines) {
        line.resize(256, ' ');
        WRITEGUIMODELLINE(line);
    }
}

}  // namespace

std::vector<std::string> modelsettingslines() {
    std::vector<std::string> lines = mnsettings();
    appendSettings(orders::kScriptSettings, lines);
    return lines;
}

void mnwritesettings() {
    writeLines(modelsettingslines());
}

void dbwritesettings() {
    std::vector<std::string> lines;
    appendSettings(orders::kScriptSettingsOfDoublets, lines);
    writeLines(std::move(lines));
}

}  // namespace zyfon
