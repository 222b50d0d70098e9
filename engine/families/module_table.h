// The main menu's module table: one row per module, in the order of ModuleId.
#pragma once

#include <optional>
#include <string_view>

#include "engine/command/modules.h"
#include "engine/model/registry.h"

namespace zyfon {

struct Module {
    std::string_view name;  // as the not-available message names it
    ModuleInput input;
    Hook<ModuleEntry> entry;  // the module's own entry; kNoHook for a family's menu and
                              // for a module not built yet
    std::optional<FamilyId> family =
        std::nullopt;  // the family whose `menu` hook runs; none for a command
};

// The module's row.
const Module& moduleOf(ModuleId id);

}  // namespace zyfon
