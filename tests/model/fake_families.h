// Families of the tests' own for the registry's dispatchers: an entry with nothing to do anywhere,
// into which a test puts the hooks it exercises.
#pragma once

#include "engine/model/registry.h"

namespace zyfon::test {

constexpr FamilyEntry emptyFamily(FamilyId id) {
    return {.id = id,
            .code = "xx",
            .point = kNoPointHooks,
            .boxes = kNoBoxHooks,
            .model = {kNoHook, kNoHook, kNoHook, kNoHook, kNoHook},
            .equations = kNoEquationHooks,
            .files = kNoFileHooks,
            .check = kNoCheckHooks,
            .boundary = kNoBoundaryHooks};
}

// The table that holds the given families and no others.
template <class... Entries>
FamilyTable tableOf(const Entries&... entries) {
    FamilyTable table{};
    ((table[familyIndex(entries.id)] = &entries), ...);
    return table;
}

}  // namespace zyfon::test
