// The bounding polygon the engine may hold: a closed polygon entered as pairs of a node and its
// image point. The front end keeps the nodes only and recomputes the images, draws it, writes it
// as the first block of a full model script and hands it back to the engine for solution files.
// It is not one of the model's polygons: it carries no elements and has no dialog.
#pragma once

#include <complex>
#include <cstdio>

#include "gui/model/family_id.h"
#include "gui/polygon/polygon_objects.h"

namespace aem {

// The kind row of the bounding polygon.
namespace kinds {
inline constexpr KindInfo kBoundingPolygon{.className = "BoundingPolygon_c",
                                           .name = "BoundingPolygon",
                                           .kind = 34,
                                           .groupName = "BoundingPolygon",
                                           .zyfonType = 0,
                                           .family = FamilyId::BoundingPolygon,
                                           .baseName = "BoundingPolygon_c"};
}  // namespace kinds
// Its row in the list of every kind row.
inline constexpr KindRow kBoundingPolygonKinds[] = {{&kinds::kBoundingPolygon, 350}};

class BoundingPolygon_c : public Kind<PolygonBase_c, kinds::kBoundingPolygon> {
  public:
    BoundingPolygon_c(const std::complex<double>* nodes, int count, const int* key, int keyLength);

    // "polygon", "  input " + key, per node the node and its image, "  return".
    void WriteInput(std::FILE* file) override;

    // The engine's form: two points per node (the node, then its image) and the key characters.
    void GetEngineData(std::complex<double>* points, int* count, int* key, int* keyLength) const;

    // The image of a node: the square of its principal natural logarithm.
    static std::complex<double> ImagePoint(std::complex<double> node);
};

}  // namespace aem
