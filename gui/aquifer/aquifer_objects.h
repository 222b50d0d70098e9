// The aquifer objects: the global aquifer of a layer (InfAquifer_c: base, hydraulic
// conductivity, thickness and porosity of the whole layer) and the aquifer inhomogeneity
// (PolyAquifer_c: one to four of these properties given at a point inside a polygon, applied by
// the engine inside that polygon). Both mirror the engine's aquifer data, show their own dialog
// and write their lines of the model script's "aquifer" block.
//
// The file also keeps the model's settings of the doublets the engine generates along the
// inhomogeneity polygons, with their "Aquifer Inhomogeneity Settings" dialog.
#pragma once

#include <complex>
#include <cstdio>
#include <string>

#include "gui/model/element_classes.h"
#include "gui/model/family_id.h"
#include "gui/model/line_kind.h"

namespace aem {

class AquiferContainer_c;
class ModelValues;

// The kind rows of the global aquifers and the inhomogeneities.
namespace kinds {
inline constexpr KindInfo kInfAquifer{.className = "InfAquifer_c",
                                      .name = "Global AQ",
                                      .kind = 26,
                                      .groupName = "Global AQ",
                                      .zyfonType = 0,
                                      .family = FamilyId::Aquifers,
                                      .baseName = "InfAquifer_c"};
inline constexpr KindInfo kPolyAquifer{.className = "PolyAquifer_c",
                                       .name = "AQ Inhomogeneity",
                                       .kind = 27,
                                       .groupName = "AQ Inhomogeneity",
                                       .zyfonType = 0,
                                       .family = FamilyId::Aquifers,
                                       .baseName = "PolyAquifer_c"};
}  // namespace kinds
// Their rows in the list of every kind row.
inline constexpr KindRow kAquiferKinds[] = {{&kinds::kInfAquifer, 280},
                                            {&kinds::kPolyAquifer, 290}};

// The lines of the aquifer blocks: a layer's global properties, the properties an inhomogeneity
// gives at its point (the engine keeps them in double precision; a layer without its line keeps
// the engine's starting value), and the model's window line and "given" block after the last
// layer's aquifer block (in single precision; an angle left out is 0).
namespace lines {
inline constexpr LineKind kGlobalBase{.name = "layer's base",
                                      .lead = "    base ",
                                      .fields = {{{"B", "%lf", kDouble, LeftOut::Fixed, 0.0}}}};
inline constexpr LineKind kGlobalPermeability{
    .name = "layer's hydraulic conductivity",
    .lead = "    perm ",
    .fields = {{{"K", "%.5le", kDouble, LeftOut::Fixed, 1.0}}}};
inline constexpr LineKind kGlobalThickness{
    .name = "layer's thickness",
    .lead = "    thick ",
    .fields = {{{"H", "%lf", kDouble, LeftOut::Fixed, 10.0}}}};
inline constexpr LineKind kGlobalPorosity{.name = "layer's porosity",
                                          .lead = "    por ",
                                          .fields = {{{"N", "%lf", kDouble, LeftOut::Fixed, 0.3}}}};
inline constexpr LineKind kZoneBase{
    .name = "inhomogeneity's base",
    .lead = "    base ",
    .fields = {{{"X", "%lf", kDouble}, {"Y", "%lf", kDouble}, {"B", "%lf", kDouble}}}};
inline constexpr LineKind kZonePermeability{
    .name = "inhomogeneity's hydraulic conductivity",
    .lead = "    perm ",
    .fields = {{{"X", "%lf", kDouble}, {"Y", "%lf", kDouble}, {"K", "%.5le", kDouble}}}};
inline constexpr LineKind kZoneThickness{
    .name = "inhomogeneity's thickness",
    .lead = "    thick ",
    .fields = {{{"X", "%lf", kDouble}, {"Y", "%lf", kDouble}, {"H", "%lf", kDouble}}}};
inline constexpr LineKind kZonePorosity{
    .name = "inhomogeneity's porosity",
    .lead = "    por ",
    .fields = {{{"X", "%lf", kDouble}, {"Y", "%lf", kDouble}, {"N", "%lf", kDouble}}}};
inline constexpr LineKind kWindow{.name = "window",
                                  .lead = "window ",
                                  .fields = {{{"X1", "%.5f", kSingle},
                                              {"Y1", "%.5f", kSingle},
                                              {"X2", "%.5f", kSingle},
                                              {"Y2", "%.5f", kSingle}}}};
inline constexpr LineKind kPond{.name = "pond",
                                .lead = "    ",
                                .fields = {{{"XC", "%f", kSingle},
                                            {"YC", "%f", kSingle},
                                            {"RAD", "%f", kSingle},
                                            {"EXTRACTION RATE", "%f", kSingle}}}};
inline constexpr LineKind kRain{.name = "rain",
                                .lead = "  rain ",
                                .fields = {{{"N", "%f", kSingle},
                                            {"XC", "%f", kSingle},
                                            {"YC", "%f", kSingle},
                                            {"A", "%f", kSingle},
                                            {"B", "%f", kSingle},
                                            {"ANGLE", "%f", kSingle, LeftOut::Fixed, 0.0}}}};
inline constexpr LineKind kUniformFlow{
    .name = "uniform flow",
    .lead = "  uniflow ",
    .fields = {{{"Q0", "%f", kSingle}, {"ANGLE", "%f", kSingle, LeftOut::Fixed, 0.0}}}};
}  // namespace lines
inline constexpr const LineKind* kAquiferLineKinds[] = {&lines::kGlobalBase,
                                                        &lines::kGlobalPermeability,
                                                        &lines::kGlobalThickness,
                                                        &lines::kGlobalPorosity,
                                                        &lines::kZoneBase,
                                                        &lines::kZonePermeability,
                                                        &lines::kZoneThickness,
                                                        &lines::kZonePorosity,
                                                        &lines::kWindow,
                                                        &lines::kPond,
                                                        &lines::kRain,
                                                        &lines::kUniformFlow};

class Aquifer_c : public PolyElement_c {
  public:
    Aquifer_c() = default;
    // Leaves the error set and reports the change, so that the next frame pushes what is left.
    ~Aquifer_c() override;
    Aquifer_c(const Aquifer_c&) = delete;
    Aquifer_c& operator=(const Aquifer_c&) = delete;

    void Draw() override;
    void DrawStatus() override;
    // Selected: pen 5, in the error set: pen 12, else pen 0; then the shape.
    void DrawWithStatusPen() override;
    int GetChangeKind() const override { return kinds::kInfAquifer.ChangeKind(); }
    int IsOnLayer(int layer, int) const override { return layer == m_layer ? 1 : 0; }
    int GetLayerPlacement() const override { return 0; }
    void RefreshOnLayer(int, int) override {}
    int IsTop() const override { return 0; }

    // Each stores the value unless it equals the stored one to five significant digits.
    void SetBase(double value);
    void SetPermeability(double value);
    void SetThickness(double value);
    void SetPorosity(double value);
    double GetBase() const { return m_base; }
    double GetPermeability() const { return m_permeability; }
    double GetThickness() const { return m_thickness; }
    double GetPorosity() const { return m_porosity; }

  protected:
    // Stores the value in the member unless both agree to five digits; then modified.
    void SetValue(double* member, double value);

    double m_base = 0.0;          // base elevation
    double m_permeability = 0.0;  // hydraulic conductivity
    double m_thickness = 0.0;     // aquifer thickness
    double m_porosity = 0.0;      // porosity
};

class InfAquifer_c : public Kind<Aquifer_c, kinds::kInfAquifer> {
  public:
    // "  global", the four values, "  ret".
    void WriteInput(std::FILE* file) override;
    void DrawShape() override {}
    void DrawWithStatusPen() override {}
    // The "Global Aquifer Properties" dialog.
    void PopupModal() override;
    // The layer's values and defined flag to the engine.
    void PutInZYFON() override;
    // A global aquifer has no position and no polygon: both are programming errors.
    void Move(std::complex<double> z) override;
    void PutPolygon(Polygon_c* polygon) override;
    int PutPolygonInZYFON(int, int, int, int) override { return 0; }
    const char* GetKeyword() const override { return "aquifer"; }

    int IsDefined() const { return m_defined; }
    void SetDefined(const int* defined);
    // Reads layer n from the engine; the object is then unmodified.
    void FromZYFON(int layer);

    // The dialog's fields in their order on screen and its buttons; the popup's widgets and
    // tests drive the dialog through these. "OK" answers whether the dialog closed: an edit
    // the engine refuses (a separating boundary of negative thickness) leaves the object and
    // the engine as they were, keeps the typed fields and shows the engine's report.
    struct DialogFields {
        double base = 0.0;
        double porosity = 0.0;
        double thickness = 0.0;
        double permeability = 0.0;
    };
    static DialogFields& Fields();
    static const std::string& ErrorText();
    // "OK": a hydraulic conductivity or a thickness that is not greater than 0 is refused as the
    // AQUIFER menu refuses it, nothing applied (the reason in ErrorText); else the layer is
    // pushed. Whether the dialog closes.
    bool PressDialogOk();
    void PressDialogCancel();
    static void RecentreDialog();
    // The aquifers' part hands itself to the global aquifers it makes: their dialog pushes the
    // layer system through it.
    void SetPart(AquiferContainer_c* part) { m_part = part; }

  private:
    // The fields from the object, as the dialog shows them on its first frame.
    void LoadDialogFields();
    // Every aquifer object to the engine, by the aquifers' part (defined with the part); false
    // when the engine found the layer system inconsistent, or the aquifer is in no part.
    bool PutAquifers();

    int m_defined = 0;                     // the layer's global properties were given
    AquiferContainer_c* m_part = nullptr;  // the part that made the aquifer
};

class PolyAquifer_c : public Kind<Aquifer_c, kinds::kPolyAquifer> {
  public:
    // Leaves its polygon.
    ~PolyAquifer_c() override;

    // One line per given property.
    void WriteInput(std::FILE* file) override;
    // A filled square of 6 pixels at the position.
    void DrawShape() override;
    // The "Aquifer Inhomogeneity" dialog.
    void PopupModal() override;
    // One engine aquifer point per given property: base, conductivity, thickness, porosity.
    void PutInZYFON() override;
    std::string GetSideName(int) const override { return ""; }
    const char* GetKeyword() const override { return ""; }
    // Binds the element to the polygon (attaching it as an area element) unless it holds it.
    void PutPolygon(Polygon_c* polygon) override;
    // Registers the polygon with the engine for the layer; the engine's entry number.
    int PutPolygonInZYFON(int layer, int polygonNumber, int isTop, int type) override;

    void SetBaseGiven(int given);
    void SetPermeabilityGiven(int given);
    void SetThicknessGiven(int given);
    void SetPorosityGiven(int given);
    int IsBaseGiven() const { return m_baseGiven; }
    int IsPermeabilityGiven() const { return m_permeabilityGiven; }
    int IsThicknessGiven() const { return m_thicknessGiven; }
    int IsPorosityGiven() const { return m_porosityGiven; }
    int NumGivenProperties() const;
    // Reads engine aquifer point n (from 1) into the property of its code and binds the
    // element to the point's polygon.
    void FromZYFON(int n);
    // Before the first point of a read-back: no property given, no polygon.
    void ClearForReadBack();

    // The dialog's four properties, in their order on screen.
    enum Property { kPermeabilityRow, kBaseRow, kThicknessRow, kPorosityRow, kNumRows };
    struct DialogFields {
        bool given[kNumRows]{};
        double value[kNumRows]{};
    };
    static DialogFields& Fields();
    // The reason of the last refused "OK".
    static const std::string& ErrorText();
    // A checkbox changed by the user: clearing one applies the fields at once and lets the
    // element reach the engine, so that the field shows what applies there without it.
    void ToggleDialogProperty(Property row);
    // "OK": refused, changing nothing, while no property is given or a given value is one the
    // engine refuses (the reason in the dialog's error popup); else the fields and the typed
    // position are applied and the dialog closes. Whether it closed.
    bool PressDialogOk();
    // Why the engine would refuse the given values of the fields; empty when it takes them.
    static std::string DialogValueError();
    // The fields of the properties not given: the engine's values at the position.
    void ShowInheritedValues();
    void ApplyDialogValues();
    // What the dialog's coordinate fields edit: the position itself.
    std::complex<double>* DialogPositionField() { return &m_position; }
    static void RecentreDialog();

  private:
    void SetGiven(int* member, int given);
    // The fields and the saved position from the object, as the dialog opens.
    void LoadDialogFields();

    int m_baseGiven = 0;
    int m_permeabilityGiven = 0;
    int m_thicknessGiven = 0;
    int m_porosityGiven = 0;
};

// The automatic doublets along the inhomogeneity polygons: one setting for the whole model.
bool IsAutoDoublets();
int GetDoubletOrder();
int GetDoubletOverspecification();
// Each stores the value and reports change kind 8 only when it changed.
void SetAutoDoublets(ModelValues* values, const bool* automatic);
void SetDoubletOrder(ModelValues* values, const int* order);
void SetDoubletOverspecification(ModelValues* values, const int* overspecification);

// The "Aquifer Inhomogeneity Settings" dialog, drawn every frame; the Settings menu opens it.
void ShowInhomogeneitySettingsDialog(ModelValues* values);
void OpenInhomogeneitySettingsDialog();
void RecentreInhomogeneitySettingsDialog();
// The reason of the settings dialog's last refused "OK".
const std::string& InhomogeneitySettingsErrorText();

}  // namespace aem
