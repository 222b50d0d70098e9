#include "engine/families/model_settings.h"

#include <array>
#include <string>
#include <utility>

#include "engine/bridge/stubs.h"
#include "engine/commands/mainmenu.h"
#include "engine/elements/areasink/areasink_menu.h"
#include "engine/elements/curvilinear/string_menu.h"
#include "engine/elements/doublet/doublet_menu.h"
#include "engine/elements/varel/varel_menu.h"
#include "engine/elements/well/well_menu.h"
#include "engine/elements/wellarea/wellarea_menu.h"
#include "engine/model/polygon_menu.h"
#include "engine/trace/trace_settings_menu.h"

namespace zyfon {

namespace {

// Each line goes out as the 256-character record the model-script writer takes.
void writeLines(std::vector<std::string> lines) {
    for (std::string& line : lines) {
        line.resize(256, ' ');
        WRITEGUIMODELLINE(line);
    }
}

}  // namespace

std::vector<std::string> modelsettingslines() {
    using Settings = std::vector<std::string> (*)();
    static constexpr std::array<Settings, 8> kModules = {mnsettings, bnsettings, wlsettings,
                                                         arsettings, qvsettings, stsettings,
                                                         wasettings, trsettings};
    std::vector<std::string> lines;
    for (const Settings module : kModules) {
        for (std::string& line : module()) lines.push_back(std::move(line));
    }
    return lines;
}

void mnwritesettings() {
    writeLines(modelsettingslines());
}

void dbwritesettings() {
    writeLines(dbsettings());
}

}  // namespace zyfon
