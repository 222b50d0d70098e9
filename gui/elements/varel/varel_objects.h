// Variable-strength area elements: points on a polygon, each of a kind (resistance, leaky, given
// strength, multi-resistance, phreatic storage) with the values of its kind. On an ordinary
// polygon an element is a VAREL, kept by the engine's varel module; on a four-node polygon keyed
// "AREL" it is the one element of an area sink (AREL), kept by the engine's area-sink module. The
// objects tell the two apart by the polygon's key whenever it matters: the push, the read-back,
// the script lines and the dialogs. What only an AREL does (the key test, the read-back of the
// engine's area sinks, the corners in the script) closes varel_objects.cpp.
#pragma once

#include <complex>
#include <cstdio>

#include "gui/bridge/varel_routines.h"
#include "gui/model/element_classes.h"
#include "gui/model/element_storage.h"
#include "gui/model/family_id.h"
#include "gui/model/inf_array.h"
#include "gui/model/line_kind.h"

namespace aem {

class PolygonContainer_c;

// The window's kind codes of the variable-strength area elements (GetKind), numbered in the list of
// every kind code the window keeps: not the engine's kinds, which the rows carry as zyfonType.
enum class VarelWindowKind : int {
    kResistance = 13,
    kLeaky = 14,
    kGiven = 15,
    kGivenConstant = 16,
    kMultiResistance = 17,
    kPhreatic = 18,
};
constexpr int varelwindowkind(VarelWindowKind kind) {
    return static_cast<int>(kind);
}

// The kind rows of the variable-strength area elements; a given one alone on its polygon and level
// is "constant".
namespace kinds {
inline constexpr KindInfo kQvRes{.className = "QVRes_c",
                                 .name = "Resistance VA",
                                 .kind = varelwindowkind(VarelWindowKind::kResistance),
                                 .groupName = "QV",
                                 .zyfonType = static_cast<int>(zyfon::VarelKind::kResistance),
                                 .family = FamilyId::Varels,
                                 .baseName = "QV_c"};
inline constexpr KindInfo kQvLeaky{.className = "QVLeaky_c",
                                   .name = "Leaky VA",
                                   .kind = varelwindowkind(VarelWindowKind::kLeaky),
                                   .groupName = "QV",
                                   .zyfonType = static_cast<int>(zyfon::VarelKind::kLeaky),
                                   .family = FamilyId::Varels,
                                   .baseName = "QV_c",
                                   .leakageSides = true};
inline constexpr KindInfo kQvGiven{.className = "QVGiven_c",
                                   .name = "Given VA",
                                   .kind = varelwindowkind(VarelWindowKind::kGiven),
                                   .groupName = "QV",
                                   .zyfonType = static_cast<int>(zyfon::VarelKind::kGiven),
                                   .family = FamilyId::Varels,
                                   .baseName = "QV_c"};
inline constexpr KindInfo kQvGivenConst{.className = "QVGiven_c",
                                        .name = "Given Const VA",
                                        .kind = varelwindowkind(VarelWindowKind::kGivenConstant),
                                        .groupName = "QV",
                                        .zyfonType = zyfon::kVarelConstantKind,
                                        .family = FamilyId::Varels,
                                        .baseName = "QV_c"};
inline constexpr KindInfo kQvMRes{.className = "QVMRes_c",
                                  .name = "M-Resistance VA",
                                  .kind = varelwindowkind(VarelWindowKind::kMultiResistance),
                                  .groupName = "QV",
                                  .zyfonType = static_cast<int>(zyfon::VarelKind::kMultiResistance),
                                  .family = FamilyId::Varels,
                                  .baseName = "QV_c"};
inline constexpr KindInfo kQvPhreatic{.className = "QVPhreaticStorage_c",
                                      .name = "Phreatic VA",
                                      .kind = varelwindowkind(VarelWindowKind::kPhreatic),
                                      .groupName = "QV",
                                      .zyfonType = 0,
                                      .family = FamilyId::Varels,
                                      .baseName = "QV_c"};
}  // namespace kinds
// Their rows in the list of every kind row.
inline constexpr KindRow kVarelKinds[] = {{&kinds::kQvRes, 150},   {&kinds::kQvLeaky, 160},
                                          {&kinds::kQvGiven, 170}, {&kinds::kQvGivenConst, 180},
                                          {&kinds::kQvMRes, 190},  {&kinds::kQvPhreatic, 200}};

// The lines of the "varel" blocks, one per VAREL (the engine keeps its values in double
// precision and carries a thickness or porosity left out from the element before on the same
// boundary), and of the "arel" blocks, the four corners and the values of an area element (the
// engine keeps them in single precision, and carries a thickness or porosity left out as the
// VAREL menu does). Phreatic-storage elements have no lines: the engine has no input for them.
namespace lines {
inline constexpr LineKind kVarelResistanceOnData{
    .name = "resistance varel on aquitard data",
    .lead = "  ",
    .fields = {{{"X", "%.10le", kDouble},
                {"Y", "%.10le", kDouble},
                {"THICKNESS", "%lf", kDouble, LeftOut::Carried, 1.0}}},
    .label = LineLabel::Always};
inline constexpr LineKind kVarelResistance{
    .name = "resistance varel",
    .lead = "  ",
    .fields = {{{"X", "%.10le", kDouble},
                {"Y", "%.10le", kDouble},
                {"RESISTIVITY", "%lf", kDouble},
                {"HEAD", "%lf", kDouble},
                {"THICKNESS", "%lf", kDouble, LeftOut::Carried, 1.0}}},
    .label = LineLabel::Always};
inline constexpr LineKind kVarelLeakyOnData{
    .name = "leaky varel on aquitard data",
    .lead = "  ",
    .fields = {{{"X", "%.10le", kDouble},
                {"Y", "%.10le", kDouble},
                {"POROSITY", "%lf", kDouble, LeftOut::Carried, 0.3}}},
    .label = LineLabel::Always};
inline constexpr LineKind kVarelLeaky{.name = "leaky varel",
                                      .lead = "  ",
                                      .fields = {{{"X", "%.10le", kDouble},
                                                  {"Y", "%.10le", kDouble},
                                                  {"RESISTIVITY", "%lf", kDouble},
                                                  {"POROSITY", "%lf", kDouble}}},
                                      .label = LineLabel::Always};
// A given-strength or constant-strength element.
inline constexpr LineKind kVarelGiven{.name = "given varel",
                                      .lead = "   ",
                                      .fields = {{{"X", "%.10le", kDouble},
                                                  {"Y", "%.10le", kDouble},
                                                  {"DISCHARGE/UNIT AREA", "%.5le", kDouble}}},
                                      .label = LineLabel::Always};
inline constexpr LineKind kVarelMultiResistance{
    .name = "multi-resistance varel",
    .lead = "  ",
    .fields = {{{"X", "%.15le", kDouble},
                {"Y", "%.15le", kDouble},
                {"THICKNESS", "%lf", kDouble, LeftOut::Carried, 1.0}}},
    .label = LineLabel::Always};
inline constexpr LineKind kArelCorner{
    .name = "area element's corner",
    .lead = "  ",
    .fields = {{{"X", "%.5le", kSingle}, {"Y", "%.5le", kSingle}}}};
inline constexpr LineKind kArelResistance{
    .name = "resistance area element's values",
    .lead = "  ",
    .fields = {{{"RESISTANCE", "%lf", kSingle},
                {"HEAD", "%lf", kSingle},
                {"THICKNESS", "%lf", kSingle, LeftOut::Carried, 1.0}}},
    .label = LineLabel::Always};
inline constexpr LineKind kArelLeaky{
    .name = "leaky area element's values",
    .lead = "  ",
    .fields = {{{"RESISTANCE", "%lf", kSingle},
                {"POROSITY", "%lf", kSingle, LeftOut::Carried, 0.3}}},
    .label = LineLabel::Always};
inline constexpr LineKind kArelGiven{.name = "given area element's value",
                                     .lead = "  ",
                                     .fields = {{{"SIGMA", "%.5le", kSingle}}},
                                     .label = LineLabel::Always};
inline constexpr LineKind kArelMultiResistance{
    .name = "multi-resistance area element's values",
    .lead = "  ",
    .fields = {{{"RES1", "%lf", kSingle},
                {"RES2", "%lf", kSingle},
                {"S.HEAD", "%lf", kSingle},
                {"HD1", "%lf", kSingle},
                {"HD2", "%lf", kSingle},
                {"THICK", "%lf", kSingle, LeftOut::Carried, 1.0}}},
    .label = LineLabel::Always};
}  // namespace lines
inline constexpr const LineKind* kVarelLineKinds[] = {&lines::kVarelResistanceOnData,
                                                      &lines::kVarelResistance,
                                                      &lines::kVarelLeakyOnData,
                                                      &lines::kVarelLeaky,
                                                      &lines::kVarelGiven,
                                                      &lines::kVarelMultiResistance,
                                                      &lines::kArelCorner,
                                                      &lines::kArelResistance,
                                                      &lines::kArelLeaky,
                                                      &lines::kArelGiven,
                                                      &lines::kArelMultiResistance};

// The values an element hands to the engine or receives from it; each kind uses its own.
struct VarelValues {
    double porosity = 0.0;
    double thickness = 0.0;
    double resistance = 0.0;
    double resistance2 = 0.0;
    double sepHead = 0.0;
    double head = 0.0;
    double head2 = 0.0;
    double strength = 0.0;
};

class QV_c : public PolyElement_c {
  public:
    QV_c() = default;
    QV_c(const QV_c&) = delete;
    QV_c& operator=(const QV_c&) = delete;
    // Leaves the error set and the polygon's lists.
    ~QV_c() override;

    // A star marker of 6 pixels, or the overspecified marker.
    void DrawShape() override;
    void Draw() override;
    void DrawStatus() override;
    // Selected: 5; in the error set: 12; else the kind's pen for the background.
    void DrawWithStatusPen() override;
    void RefreshOnLayer(int, int) override {}
    int GetLayerPlacement() const override { return 2; }
    // Binds the element to the polygon (listed among its area elements) when it is another one.
    void PutPolygon(Polygon_c* polygon) override;
    // Registers the polygon with the engine's varel module; the engine's varel polygon number.
    int PutPolygonInZYFON(int layer, int polygonNumber, int isTop, int type) override;

    // The element's polygon is keyed "AREL".
    bool IsAREL() const;
    // The top flag (1 top, 0 bottom); the separating bed of a leaky element.
    int GetTopOrBoundary() const { return m_topOrBoundary; }

  protected:
    // What every kind's destructor does first: the change is reported and the element leaves
    // its region.
    void LeaveModel();
    // Hands the element to the engine: a VAREL of the engine type with ENGNqvput, an AREL with
    // its four corners and the area-sink kind of the engine type with ENGNlfarput; unmodified
    // afterwards.
    void Push(int type, int side, int bed, int useAquitard, VarelValues* values);
    // The end of a VAREL read-back: the polygon of the engine's number, the label, the region,
    // unmodified.
    void FinishVarelRead(int polygonNumber, const int* label, int labelLength);
    // The n-th area sink of the area-sink kind of the engine type: the layer, the top flag or
    // bed, the position, the values and the label; a new "AREL" polygon of the polygons from its
    // corners. The modified flag stays.
    void ReadArel(int type, int n, VarelValues* values, PolygonContainer_c& polygons);
    // The four corners of the AREL polygon, one line each.
    void WriteCorners(std::FILE* file) const;
    // The pen of the kind for the canvas background (given: always 10).
    void SetKindPen() const;

    int m_topOrBoundary = 1;  // top flag; the separating bed of a leaky element
};

class QVRes_c : public Kind<QV_c, kinds::kQvRes> {
  public:
    QVRes_c() = default;
    ~QVRes_c() override;

    void WriteInput(std::FILE* file) override;
    const char* GetKeyword() const override { return "resistance"; }
    int IsOnLayer(int layer, int isTop) const override {
        return layer == m_layer && isTop == m_topOrBoundary ? 1 : 0;
    }
    int IsTop() const override { return m_topOrBoundary; }
    // The "Resistance VAREL" / "Resistance AREL" dialog.
    void PopupModal() override;
    // What the dialog's "OK" does with the edit copies; tests drive the dialog through it. An
    // AREL's resistance not above 0 is refused with its message, as the AREL menu refuses it: the
    // dialog stays open with what was typed. Whether it closes.
    bool PressDialogOk();
    void PutInZYFON() override;

    void SetTop(int top);
    void SetResistance(double resistance);
    void SetHead(double head);
    void SetThickness(double thickness);
    void SetUseAquitardData(int use);
    double GetResistance() const { return m_resistance; }
    double GetHead() const { return m_head; }
    double GetThickness() const { return m_thickness; }
    int GetUseAquitardData() const { return m_useAquitardData; }
    bool UsesAquitardData() const override { return m_useAquitardData != 0; }
    float AquitardHeadAt();
    float AquitardResistivityAt();

    // "Resistance AT" and "Head AT" points at the point on the layer side; with report 1 a
    // message says what is missing.
    bool HasAquitardDataAt(std::complex<double> point, int layer, int isTop, int report);
    bool HasHeadDataAt(std::complex<double> point, int layer, int isTop);
    bool HasResistanceDataAt(std::complex<double> point, int layer, int isTop);
    bool PolygonHasAquitardData() const;
    int CheckAquitardDefaults(int report);
    void ReadVarelFromZYFON(int n);
    // The area sinks' read-back: the n-th area sink of the kind, its "AREL" polygon made among
    // the polygons.
    void ReadArelFromZYFON(int n, PolygonContainer_c& polygons);

  private:
    double m_resistance = 0.0;
    double m_head = 0.0;
    double m_thickness = 10.0;
    int m_useAquitardData = 0;
};

class QVLeaky_c : public Kind<QV_c, kinds::kQvLeaky> {
  public:
    QVLeaky_c() = default;
    ~QVLeaky_c() override;

    void WriteInput(std::FILE* file) override;
    const char* GetKeyword() const override { return "leaky"; }
    // A point on bed b is on layer b at its bottom and on layer b + 1 at its top.
    int IsOnLayer(int layer, int isTop) const override;
    // A leaky point counts as lying at the bottom of the layer above its bed.
    int IsTop() const override { return 0; }
    int GetLayer() const override { return m_topOrBoundary; }
    void SetLayer(int layer) override { SetSeparatingBed(layer); }
    int GetLayerPlacement() const override { return 1; }
    // The "Leakage VAREL" / "Leakage AREL" dialog.
    void PopupModal() override;
    // As the resistance element's: an AREL's resistance not above 0 is refused.
    bool PressDialogOk();
    void PutInZYFON() override;

    void SetSeparatingBed(int bed);
    void SetResistance(double resistance);
    void SetPorosity(double porosity);
    void SetUseAquitardData(int use);
    double GetResistance() const { return m_resistance; }
    double GetPorosity() const { return m_porosity; }
    int GetUseAquitardData() const { return m_useAquitardData; }
    bool UsesAquitardData() const override { return m_useAquitardData != 0; }
    float AquitardResistivityAt();

    bool HasAquitardDataAt(std::complex<double> point, int bed, int report);
    bool PolygonHasAquitardData() const;
    int CheckAquitardDefaults(int report);
    void ReadVarelFromZYFON(int n);
    // The area sinks' read-back: the n-th area sink of the kind, its "AREL" polygon made among
    // the polygons.
    void ReadArelFromZYFON(int n, PolygonContainer_c& polygons);

  private:
    double m_resistance = 0.0;
    double m_porosity = 0.0;
    int m_useAquitardData = 0;
};

// A given strength per unit area; alone on its polygon and layer side a constant-strength
// element ("Given Const VA").
class QVGiven_c : public Kind<QV_c, kinds::kQvGiven> {
  public:
    QVGiven_c() = default;
    ~QVGiven_c() override;
    bool IsGivenVarel() const override { return true; }

    const char* GetName() const override;
    int GetKind() const override;
    int GetZYFONType() const override;
    const char* GetKeyword() const override;
    void WriteInput(std::FILE* file) override;
    int IsOnLayer(int layer, int isTop) const override {
        return layer == m_layer && isTop == m_topOrBoundary ? 1 : 0;
    }
    int IsTop() const override { return m_topOrBoundary; }
    // The "Given-Strength VAREL" / "Given-Strength AREL" dialog.
    void PopupModal() override;
    void PressDialogOk();
    void PutInZYFON() override;

    bool IsConstant() const;
    void SetTop(int top);
    void SetStrength(double strength);
    double GetStrength() const { return m_strength; }
    void ReadVarelFromZYFON(int n);
    // The area sinks' read-back: the n-th area sink of the kind, its "AREL" polygon made among
    // the polygons.
    void ReadArelFromZYFON(int n, PolygonContainer_c& polygons);

  private:
    double m_strength = 0.0;
};

// Two resistivities, a separating head, two heads and a thickness; a VAREL of this kind takes
// its values from the multi-resistance and multi-head aquitard points. It has no dialog.
class QVMRes_c : public Kind<QV_c, kinds::kQvMRes> {
  public:
    QVMRes_c() = default;
    ~QVMRes_c() override;
    bool IsMultiResistanceVarel() const override { return true; }

    void WriteInput(std::FILE* file) override;
    const char* GetKeyword() const override { return "mres"; }
    int IsOnLayer(int layer, int isTop) const override {
        return layer == m_layer && isTop == m_topOrBoundary ? 1 : 0;
    }
    int IsTop() const override { return m_topOrBoundary; }
    void PutInZYFON() override;

    void SetTop(int top);
    double GetThickness() const { return m_thickness; }
    bool HasAquitardDataAt(std::complex<double> point, int layer, int isTop, int report);
    int CheckAquitardDefaults(int report);
    void ReadVarelFromZYFON(int n);
    // The area sinks' read-back: the n-th area sink of the kind, its "AREL" polygon made among
    // the polygons.
    void ReadArelFromZYFON(int n, PolygonContainer_c& polygons);

  private:
    double m_resistance1 = 0.0;
    double m_resistance2 = 0.0;
    double m_separatingHead = 0.0;
    double m_head1 = 0.0;
    double m_head2 = 0.0;
    double m_thickness = 0.0;
};

// A point of a storage polygon: its data per polygon side live in storages that its polygon's
// nodes keep. The engine has no keyword for it: it is never pushed nor written, only drawn,
// selected and moved. It has no dialog.
class QVPhreaticStorage_c : public Kind<QV_c, kinds::kQvPhreatic> {
  public:
    QVPhreaticStorage_c() = default;
    ~QVPhreaticStorage_c() override;

    void WriteInput(std::FILE* file) override;
    const char* GetKeyword() const override { return "pstore"; }
    int IsOnLayer(int layer, int) const override { return layer == m_layer ? 1 : 0; }
    int IsTop() const override { return 1; }
    void PutInZYFON() override {}
    PolyElementStorage_c* NewStorage() override;

  private:
    double m_value = 0.0;
};

// The phreatic storage of one polygon side: a value and the coefficients of the side's series,
// which the engine computes from the side and the element's position.
class QVPhreaticStorageStorage_c : public PolyElementStorage_c {
  public:
    explicit QVPhreaticStorageStorage_c(PolyElement_c* element) : PolyElementStorage_c(element) {}

    // Asks the engine for the value and six coefficients when the side or the element changed
    // and the element is placed.
    void Update(std::complex<double> node1, std::complex<double> node2) override;
    PolyElementStorage_c* Clone() const override;

    double GetValue() const { return m_value; }
    const InfArray<std::complex<double>>& GetCoefficients() const { return m_coefficients; }

  private:
    double m_value = 0.0;
    InfArray<std::complex<double>> m_coefficients{15, std::complex<double>(0.0, 0.0)};
};

}  // namespace aem
