// The VAREL ELEMENT menu (main-menu keywords QVAR and VARE) and its point input.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/command/menu.h"

namespace zyfon {

struct MainContext;

// The menu, until RETURN; on RETURN the set-up runs when the number of points and constant
// elements changed since the entry or a setting that the set-up reads changed.
MenuStep qvinput(MainContext& context);

// Whether the model can take `steps` time steps: the storage varels' series hold time levels 0 to
// 75, so while the model holds one a number of steps outside 0..75 is refused (false, after the
// refusal naming the limit and the number that stays).
bool qvstepsfit(std::int32_t steps);

// The VAREL block of a model script that gives the settings the set-up and the evaluation of the
// varels read where they differ from those of a new session; no lines otherwise.
std::vector<std::string> qvsettings();

}  // namespace zyfon
