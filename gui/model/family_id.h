// The window's families of model objects, numbered once. A family's number is the change kind its
// objects report (ModelValues::SetChanged), so that the kind an object reports names its family;
// the bounding polygon reports 1, which marks no group, and the line sinks, which live in the
// engine only, report none (0).
#pragma once

namespace aem {

enum class FamilyId {
    LineSinks = 0,
    BoundingPolygon = 1,
    Polygons = 2,
    Wells = 3,
    Varels = 4,
    Aquitards = 5,
    Curvilinear = 6,
    Doublets = 7,
    Aquifers = 8,
    Density = 9,
    WellAreas = 10,
    ReferencePoints = 12,
    // One past the highest number, no family: a new family takes its number before it.
    Limit,
};
// The size of a table indexed by family.
inline constexpr int kFamilyIdLimit = static_cast<int>(FamilyId::Limit);

// The change kind the family's objects report.
constexpr int ChangeKind(FamilyId id) {
    return static_cast<int>(id);
}

// Whether the family has a change flag: the kinds 0 and 1 mark no group.
constexpr bool HasChangeFlag(FamilyId id) {
    return ChangeKind(id) >= 2;
}

}  // namespace aem
