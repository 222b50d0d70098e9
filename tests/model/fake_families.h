// Families of the tests' own for the registry's dispatchers: an entry with nothing to do anywhere,
// into which a test puts the hooks it exercises. In the place of a built family it keeps that
// family's menu, check menu and check reset, so that a test which replaces how a family evaluates
// still enters its menus.
#pragma once

#include <array>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "engine/families/family_table.h"
#include "engine/model/registry.h"

namespace zyfon::test {

constexpr FamilyEntry emptyFamily(FamilyId id) {
    FamilyEntry entry{.id = id,
                      .code = "xx",
                      .menu = kNoHook,
                      .point = kNoPointHooks,
                      .boxes = kNoBoxHooks,
                      .model = {kNoHook, kNoHook, kNoHook, kNoHook, kNoHook, kNoHook, kNoHook},
                      .equations = kNoEquationHooks,
                      .files = kNoFileHooks,
                      .check = kNoCheckHooks,
                      .boundary = kNoBoundaryHooks,
                      .enclosure = kNoEnclosureHooks,
                      .trace = kNoTraceHooks};
    for (const FamilyEntry* built : kBuiltFamilies) {
        if (built->id != id) continue;
        entry.menu = built->menu;
        entry.check.menu = built->check.menu;
        entry.check.reset = built->check.reset;
    }
    return entry;
}

// One entry of each family: make(std::integral_constant<FamilyId, id>{}) for every id, so that a
// test's family template can give each family hooks (captureless lambdas) that know it.
template <class Make>
constexpr std::array<FamilyEntry, kFamilyCount> everyFamily(Make make) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return std::array<FamilyEntry, kFamilyCount>{
            make(std::integral_constant<FamilyId, static_cast<FamilyId>(I)>{})...};
    }
    (std::make_index_sequence<kFamilyCount>{});
}

// The table that holds every entry, each in its family's place.
inline FamilyTable allOf(const std::array<FamilyEntry, kFamilyCount>& entries) {
    FamilyTable table{};
    for (const FamilyEntry& e : entries) table[familyIndex(e.id)] = &e;
    return table;
}

// The table that holds the given families and no others.
template <class... Entries>
FamilyTable tableOf(const Entries&... entries) {
    FamilyTable table{};
    ((table[familyIndex(entries.id)] = &entries), ...);
    return table;
}

}  // namespace zyfon::test
