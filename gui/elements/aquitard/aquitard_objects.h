// Aquitard data points: the values the engine's AQUITARD module interpolates over a polygon, at
// the top or bottom of a layer (resistance, fixed head, and the tables of the two multi kinds
// against the separating head) or in the separating bed between two layers (leaky points). Each
// point belongs to one polygon, hands itself to the engine, reads itself back and writes its lines
// of an "atard" block. The three single kinds have a dialog; the multi kinds come from the engine
// only.
//
// The container keeps each kind in an AtardKind: all points (owned), those of the current layer
// and side, and the selected ones.
#pragma once

#include <cmath>

#include <complex>
#include <cstdio>

#include "gui/bridge/aquitard_routines.h"
#include "gui/model/element_classes.h"
#include "gui/model/family_id.h"
#include "gui/model/inf_array.h"
#include "gui/model/line_kind.h"
#include "gui/model/object_lists.h"

namespace aem {

// The kind rows of the aquitard points.
namespace kinds {
inline constexpr KindInfo kAtRes{.className = "ATRes_c",
                                 .name = "Resistance AT",
                                 .kind = 19,
                                 .groupName = "AT",
                                 .zyfonType = 0,
                                 .family = FamilyId::Aquitards,
                                 .baseName = "AT_c"};
inline constexpr KindInfo kAtLeaky{.className = "ATLeaky_c",
                                   .name = "Leaky AT",
                                   .kind = 20,
                                   .groupName = "AT",
                                   .zyfonType = 0,
                                   .family = FamilyId::Aquitards,
                                   .baseName = "AT_c",
                                   .leakageSides = true};
inline constexpr KindInfo kAtHead{.className = "ATHead_c",
                                  .name = "Head AT",
                                  .kind = 21,
                                  .groupName = "AT",
                                  .zyfonType = 0,
                                  .family = FamilyId::Aquitards,
                                  .baseName = "AT_c"};
inline constexpr KindInfo kAtMRes{.className = "ATMRes_c",
                                  .name = "Multi-Resistance AT",
                                  .kind = 22,
                                  .groupName = "AT",
                                  .zyfonType = 0,
                                  .family = FamilyId::Aquitards,
                                  .baseName = "AT_c"};
inline constexpr KindInfo kAtMHead{.className = "ATMHead_c",
                                   .name = "Multi-Head AT",
                                   .kind = 23,
                                   .groupName = "AT",
                                   .zyfonType = 0,
                                   .family = FamilyId::Aquitards,
                                   .baseName = "AT_c"};
}  // namespace kinds
// Their rows in the list of every kind row.
inline constexpr KindRow kAquitardKinds[] = {{&kinds::kAtRes, 210},
                                             {&kinds::kAtLeaky, 220},
                                             {&kinds::kAtHead, 230},
                                             {&kinds::kAtMRes, 240},
                                             {&kinds::kAtMHead, 250}};

// The lines of the "atard" blocks: each point after its DELTA line, which the engine reads in
// single precision and carries to the points after it.
namespace lines {
inline constexpr LineKind kAquitardDelta{
    .name = "aquitard point's delta",
    .lead = "  delta ",
    .fields = {{{"D", "%lf", kSingle, LeftOut::Carried, 0.0}}}};
// A resistance, leaky or head point: its resistivity or head.
inline constexpr LineKind kAquitardPoint{
    .name = "aquitard point",
    .lead = "  ",
    .fields = {{{"X", "%.10le", kDouble}, {"Y", "%.10le", kDouble}, {"VALUE", "%lf", kDouble}}},
    .label = LineLabel::Always};
// A multi-resistance or multi-head point, followed by its pairs and a RETURN.
inline constexpr LineKind kAquitardMultiPoint{
    .name = "aquitard multi-point",
    .lead = "  ",
    .fields = {{{"X", "%.15le", kDouble}, {"Y", "%.15le", kDouble}}},
    .label = LineLabel::Always};
inline constexpr LineKind kAquitardPair{
    .name = "aquitard multi-point's pair",
    .lead = "  ",
    .fields = {{{"VALUE", "%lf", kDouble}, {"SEPHEAD", "%lf", kDouble}}},
    .end = " "};
}  // namespace lines
inline constexpr const LineKind* kAquitardLineKinds[] = {
    &lines::kAquitardDelta, &lines::kAquitardPoint, &lines::kAquitardMultiPoint,
    &lines::kAquitardPair};

// The container holds at most this many aquitard points of a kind, and of all kinds together.
inline constexpr int kMaxAtardSlots = 4001;
template <typename T>
using AtardList = ObjectList<T, kMaxAtardSlots>;
template <typename T>
using AtardKind = KindLists<T, kMaxAtardSlots>;

// The engine's data-point kinds (AquitardKind) by the number ENGNatput and ENGNatsend take.
namespace atkind {
inline constexpr int kResistance = static_cast<int>(zyfon::AquitardKind::kResistance);
inline constexpr int kLeaky = static_cast<int>(zyfon::AquitardKind::kLeaky);
inline constexpr int kMultiResistance = static_cast<int>(zyfon::AquitardKind::kMultiResistance);
inline constexpr int kHead = static_cast<int>(zyfon::AquitardKind::kFixedHead);
inline constexpr int kMultiHead = static_cast<int>(zyfon::AquitardKind::kMultiHead);
}  // namespace atkind

// The pen of the kind's points that are neither selected nor in error: resistance points the
// canvas's foreground; leaky and head points by the background (white 6, dark 9 and 17), else
// the pen stays as it is.
void SetAtardPen(Canvas& canvas, int kind);

class AT_c : public PolyElement_c {
  public:
    AT_c();
    // Leaves the error set and its polygon.
    ~AT_c() override;
    AT_c(const AT_c&) = delete;
    AT_c& operator=(const AT_c&) = delete;

    // A square marker of 5 pixels.
    void DrawShape() override;
    void Draw() override;
    void DrawStatus() override;
    // Selected: colour 5; in the error set: 12; else by kind and the canvas background.
    void DrawWithStatusPen() override;
    int IsOnLayer(int layer, int isTop) const override;
    void RefreshOnLayer(int, int) override {}
    int GetLayerPlacement() const override { return 2; }
    // Binds the point to the polygon (leaving the one it held) unless it holds it already.
    void PutPolygon(Polygon_c* polygon) override;
    // Registers the polygon with the engine's aquitard polygons for the layer (leaky: the bed);
    // the engine's entry number.
    int PutPolygonInZYFON(int layer, int polygonNumber, int isTop, int type) override;
    int IsTop() const override { return m_topOrBoundary; }

    // The engine's data-point kind.
    virtual int EngineKind() const = 0;
    // Reads the n-th point of the kind (from 1) back from the engine; the point is then bound to
    // the polygon the engine names and unmodified.
    virtual void FromZYFON(int n) = 0;

    double GetDelta() const { return m_delta; }
    // Stores the value unless it equals the stored one to five significant digits.
    void SetDelta(double delta);
    int GetTopOrBoundary() const { return m_topOrBoundary; }
    // The side of a point of a layer's top or bottom (not of a leaky point, whose level is its
    // bed, SetLayer): 1 top, 0 bottom.
    void SetTop(int top);

    // The defaults of new points, edited in the "Add Aquitard Elements" window.
    static float s_defaultDelta;
    static float s_defaultHead;
    static float s_defaultRResistance;
    static float s_defaultLResistance;

  protected:
    // What every kind's destructor does first: the change is reported and the point leaves its
    // region and the error set (while the kind still answers its name and change kind).
    void LeaveModel();
    // The engine's side code of the level: 1 top, 2 bottom.
    int EngineSide() const { return m_topOrBoundary != 0 ? 1 : 2; }
    // The read-back's common end: the polygon of the engine's number, the label, unmodified.
    void FinishRead(int polygonNumber, const int* label, int labelLength);

    double m_delta = 0.0;     // under the multiquadric's square root, in length units squared
    int m_topOrBoundary = 1;  // 1 top, 0 bottom of the layer; leaky: the separating bed
};

// The refusal of a negative delta: it enters the multiquadric under a square root, and the
// engine's AQUITARD menu refuses it.
inline constexpr const char* kAtardDeltaRefused =
    "The delta of an aquitard data point may not be negative.";
inline bool IsValidAtardDelta(double delta) {
    return std::isfinite(delta) && delta >= 0.0;
}

// The three kinds of one value: resistance, head and leaky resistance.
class ATSingle_c : public AT_c {
  public:
    // "  delta d" and "  x y value label".
    void WriteInput(std::FILE* file) override;
    void PutInZYFON() override;
    void FromZYFON(int n) override;
    // The kind's dialog ("Surface Resistance Aquitard", "Surface Head Aquitard", "Layer Leakage
    // Aquitard").
    void PopupModal() override;

    // What the dialog's fields and its "OK" button do; tests drive the dialog through these.
    void EditDialogFields(std::complex<double> position, const char* label, double delta,
                          double value);
    // A negative delta is refused with its message: the dialog stays open with what was typed.
    // Whether the dialog closes.
    bool PressDialogOk();
    static void RecentreDialog();

  protected:
    double GetValue() const { return m_value; }
    // Stores the value unless it equals the stored one to five significant digits.
    void SetValue(double value);
    virtual const char* DialogTitle() const = 0;
    virtual const char* ValueLabel() const = 0;
    // The header lines of the dialog; the widest line's width.
    virtual float DrawDialogHeader();

    double m_value = 0.0;  // resistance (days) or head (length)
};

class ATRes_c : public Kind<ATSingle_c, kinds::kAtRes> {
  public:
    // At the current leakage side, with the default resistance.
    ATRes_c();
    ~ATRes_c() override;
    const char* GetKeyword() const override { return "rresistivity"; }
    int EngineKind() const override { return atkind::kResistance; }
    double GetResistance() const { return GetValue(); }
    void SetResistance(double resistance) { SetValue(resistance); }

  protected:
    const char* DialogTitle() const override { return "Surface Resistance Aquitard"; }
    const char* ValueLabel() const override { return "Resistance"; }
};

class ATHead_c : public Kind<ATSingle_c, kinds::kAtHead> {
  public:
    // At the top, with the default head.
    ATHead_c();
    ~ATHead_c() override;
    const char* GetKeyword() const override { return "fhead"; }
    int EngineKind() const override { return atkind::kHead; }
    double GetHead() const { return GetValue(); }
    void SetHead(double head) { SetValue(head); }

  protected:
    const char* DialogTitle() const override { return "Surface Head Aquitard"; }
    const char* ValueLabel() const override { return "Head"; }
};

// A point of the separating bed b (between layer b and b + 1); its layer is the bed, and it counts
// as lying at the bottom of layer b.
class ATLeaky_c : public Kind<ATSingle_c, kinds::kAtLeaky> {
  public:
    // On bed 1, with the default resistance.
    ATLeaky_c();
    ~ATLeaky_c() override;
    const char* GetKeyword() const override { return "lresistivity"; }
    int EngineKind() const override { return atkind::kLeaky; }
    int IsOnLayer(int layer, int isTop) const override;
    int GetLayer() const override { return m_topOrBoundary; }
    void SetLayer(int bed) override;
    int GetLayerPlacement() const override { return 1; }
    int IsTop() const override { return 0; }
    double GetResistance() const { return GetValue(); }
    void SetResistance(double resistance) { SetValue(resistance); }

  protected:
    const char* DialogTitle() const override { return "Layer Leakage Aquitard"; }
    const char* ValueLabel() const override { return "Resistance"; }
    float DrawDialogHeader() override;
};

// The two kinds of a table of (value, separating head) pairs.
class ATMulti_c : public AT_c {
  public:
    // "  delta d", "  x y label", one line per pair and "  return".
    void WriteInput(std::FILE* file) override;
    void PutInZYFON() override;
    void FromZYFON(int n) override;

    int GetNumPairs() const { return m_numPairs; }
    double GetPairValue(int i) { return m_pairValues[i]; }
    double GetPairSeparatingHead(int i) { return m_pairSeparatingHeads[i]; }
    // Replaces the table.
    void SetPairs(const double* values, const double* separatingHeads, int count);

  protected:
    // The engine's number of pairs of its n-th point of the kind.
    virtual int EnginePairs(int n) const = 0;

    int m_numPairs = 0;
    InfArray<double> m_pairValues{10, 0.0};           // resistivity or head
    InfArray<double> m_pairSeparatingHeads{10, 0.0};  // the separating head of each pair
};

class ATMRes_c : public Kind<ATMulti_c, kinds::kAtMRes> {
  public:
    ~ATMRes_c() override;
    const char* GetKeyword() const override { return "mresistivity"; }
    int EngineKind() const override { return atkind::kMultiResistance; }

  protected:
    int EnginePairs(int n) const override;
};

class ATMHead_c : public Kind<ATMulti_c, kinds::kAtMHead> {
  public:
    ~ATMHead_c() override;
    const char* GetKeyword() const override { return "mfhead"; }
    int EngineKind() const override { return atkind::kMultiHead; }

  protected:
    int EnginePairs(int n) const override;
};

}  // namespace aem
