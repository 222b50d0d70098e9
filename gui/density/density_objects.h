// The variable-density points: a position, an elevation and a density from which the engine
// builds a layer's density function. The front end mirrors the engine's points so that they are
// drawn, selected, deleted and written as "vdens" blocks; they come only from the engine's
// read-back, no tool creates them.
#pragma once

#include <complex>
#include <cstdio>

#include "gui/model/element_classes.h"
#include "gui/model/family_id.h"
#include "gui/model/line_kind.h"

namespace aem {

// The kind row of the density points.
namespace kinds {
inline constexpr KindInfo kDensity{.className = "Density_c",
                                   .name = "Density",
                                   .kind = 31,
                                   .groupName = "Density",
                                   .zyfonType = 0,
                                   .family = FamilyId::Density,
                                   .baseName = "Density_c"};
}  // namespace kinds
// Its row in the list of every kind row.
inline constexpr KindRow kDensityKinds[] = {{&kinds::kDensity, 320}};

// The line of a density point in the "vdens" block's input.
namespace lines {
inline constexpr LineKind kDensityPoint{.name = "density point",
                                        .lead = "  ",
                                        .fields = {{{"X", "%.10le", kDouble},
                                                    {"Y", "%.10le", kDouble},
                                                    {"Z", "%lf", kDouble},
                                                    {"DENSITY", "%lf", kDouble}}}};
}  // namespace lines
inline constexpr const LineKind* kDensityLineKinds[] = {&lines::kDensityPoint};

class Density_c : public Kind<Point_c, kinds::kDensity> {
  public:
    Density_c() = default;
    ~Density_c() override;
    Density_c(const Density_c&) = delete;
    Density_c& operator=(const Density_c&) = delete;

    // "  x y elevation density", each to the digits that read back to the stored value.
    void WriteInput(std::FILE* file) override;
    // A plus marker of 7 pixels.
    void DrawShape() override;
    void Draw() override;
    void DrawStatus() override;
    // Selected: colour 5; only in the error set: 12; else the canvas's foreground colour.
    void DrawWithStatusPen() override;
    int IsOnLayer(int layer, int) const override { return layer == m_layer ? 1 : 0; }
    void PutInZYFON() override;
    void RefreshOnLayer(int, int) override {}
    int GetLayerPlacement() const override { return 0; }
    const char* GetKeyword() const override { return "vdens"; }

    // Engine point i (from 1, over the layers, layer 1 first).
    void ReadFromZYFON(int i);
    double GetDensity() const { return m_density; }
    double GetElevation() const { return m_elevation; }

  private:
    double m_density = 0.0;    // in the unit of the layer's reference density
    double m_elevation = 0.0;  // z of the point
    int m_flag = 0;            // the engine's own per-point flag, handed back unchanged
};

}  // namespace aem
