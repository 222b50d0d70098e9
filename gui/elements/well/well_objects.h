// The wells: point elements with a radius, of four kinds. Given-strength and head-specified wells
// are placed with the well tools and edited in their dialogs; multi-aquifer wells (one discharge
// shared by consecutive layers) and Theis wells (a discharge from a start time on) come from the
// engine only. Each well pushes itself to the engine's well module, reads itself back and writes
// its lines of a "well" block.
//
// The wells' part keeps each kind in a WellKind: the kind array, which owns its wells, the wells
// of the current layer and the selected wells, each a fixed list of kMaxWellSlots entries.
#pragma once

#include <cmath>

#include <array>
#include <complex>
#include <cstdio>
#include <string>

#include "gui/bridge/well_routines.h"
#include "gui/model/element_classes.h"
#include "gui/model/family_id.h"
#include "gui/model/line_kind.h"
#include "gui/model/object_lists.h"

namespace aem {

// The kind rows of the wells.
namespace kinds {
inline constexpr KindInfo kGivenWell{.className = "GivenWell_c",
                                     .name = "Given Well",
                                     .kind = 11,
                                     .groupName = "Well",
                                     .zyfonType = 0,
                                     .family = FamilyId::Wells,
                                     .baseName = "Well_c"};
inline constexpr KindInfo kHeadWell{.className = "HeadWell_c",
                                    .name = "Head Well",
                                    .kind = 12,
                                    .groupName = "Well",
                                    .zyfonType = 0,
                                    .family = FamilyId::Wells,
                                    .baseName = "Well_c"};
inline constexpr KindInfo kMultiWell{.className = "MWell_c",
                                     .name = "Multi Aquifer Well",
                                     .kind = 30,
                                     .groupName = "Well",
                                     .zyfonType = 0,
                                     .family = FamilyId::Wells,
                                     .baseName = "Well_c"};
inline constexpr KindInfo kTheissWell{.className = "TheissWell_c",
                                      .name = "Theiss Well",
                                      .kind = 38,
                                      .groupName = "Well",
                                      .zyfonType = 0,
                                      .family = FamilyId::Wells,
                                      .baseName = "Well_c"};
}  // namespace kinds
// Their rows in the list of every kind row.
inline constexpr KindRow kWellKinds[] = {{&kinds::kGivenWell, 110},
                                         {&kinds::kHeadWell, 120},
                                         {&kinds::kMultiWell, 130},
                                         {&kinds::kTheissWell, 140}};

// The lines of the "well" blocks; the engine keeps a well's values in single precision, the
// specific yield of a Theis well in double precision.
namespace lines {
inline constexpr LineKind kGivenWell{.name = "given well",
                                     .lead = "  ",
                                     .fields = {{{"XW", "%.10le", kSingle},
                                                 {"YW", "%.10le", kSingle},
                                                 {"Q", "%.5le", kSingle},
                                                 {"RADIUS", "%lf", kSingle, LeftOut::Fixed, 0.3}}},
                                     .label = LineLabel::Always};
inline constexpr LineKind kHeadWell{.name = "head-specified well",
                                    .lead = "  ",
                                    .fields = {{{"XW", "%.10le", kSingle},
                                                {"YW", "%.10le", kSingle},
                                                {"HEAD", "%lf", kSingle},
                                                {"RADIUS", "%lf", kSingle}}},
                                    .label = LineLabel::Always};
inline constexpr LineKind kMultiWellLayers{
    .name = "multi-aquifer well's layers", .lead = "  multi ", .fields = {{{"N", "%d"}}}};
inline constexpr LineKind kMultiWell{.name = "multi-aquifer well",
                                     .lead = "  ",
                                     .fields = {{{"XW", "%.15le", kSingle},
                                                 {"YW", "%.15le", kSingle},
                                                 {"Q", "%.15le", kSingle},
                                                 {"RADIUS", "%.15le", kSingle}}},
                                     .label = LineLabel::Always};
inline constexpr LineKind kTransientWell{
    .name = "transient well",
    .lead = "  ",
    .fields = {{{"XW", "%.10le", kSingle}, {"YW", "%.10le", kSingle}}},
    .label = LineLabel::Always,
    .labelLead = "  "};
inline constexpr LineKind kTransientWellValues{
    .name = "transient well's values",
    .lead = " ",
    .fields = {{{"DISCHARGE", "%10le", kSingle},
                {"RADIUS", "%10le", kSingle},
                {"STARTING TIME", "%10le", kSingle},
                {"SPECIFIC YIELD", "%10le", kDouble, LeftOut::Fixed, 0.0}}}};
}  // namespace lines
inline constexpr const LineKind* kWellLineKinds[] = {
    &lines::kGivenWell, &lines::kHeadWell,      &lines::kMultiWellLayers,
    &lines::kMultiWell, &lines::kTransientWell, &lines::kTransientWellValues};

class WellContainer_c;
class WellSequences;

// The wells' part holds at most this many wells of a kind (2000 and a spare slot); the engine
// takes fewer (ENGNwlmaxcount).
inline constexpr int kMaxWellSlots = 2001;
// The lists of one kind of wells.
template <typename T>
using WellKind = KindLists<T, kMaxWellSlots>;

// The refusal of a radius that is not above 0: the engine would take the well's logarithm at
// the centre, and its WELL menu refuses such a well when the saved model is read back.
inline constexpr const char* kWellRadiusRefused = "The radius of a well must be greater than 0.";
inline bool IsValidWellRadius(double radius) {
    return std::isfinite(radius) && radius > 0.0;
}

// The pen of given wells.
inline constexpr int kGivenWellPen = 10;
// The pen of head wells: by the canvas background (white 6, dark 9 and 17), else as it is.
void SetHeadWellPen(Canvas& canvas);

class Well_c : public Point_c {
  public:
    Well_c() = default;
    Well_c(const Well_c&) = delete;
    Well_c& operator=(const Well_c&) = delete;

    // A filled square marker of 4 pixels.
    void DrawShape() override;
    void Draw() override;
    void DrawStatus() override;
    // Selected: colour 5; in the error set: 12; else given wells 10, head wells by the
    // background; the other kinds keep the pen.
    void DrawWithStatusPen() override;
    int IsOnLayer(int layer, int) const override { return layer == m_layer ? 1 : 0; }
    void RefreshOnLayer(int, int) override {}
    int GetLayerPlacement() const override { return 0; }

    double GetRadius() const { return m_radius; }
    // Stores the value unless it equals the stored one to five significant digits.
    void SetRadius(double radius);
    // The wells' part hands itself to the wells it makes.
    void SetPart(WellContainer_c* part) { m_part = part; }

  protected:
    friend class WellDialog_c;

    // What every kind's destructor does first: the change is reported and the well leaves its
    // region and the error set (while the kind still answers its name, which drawing needs).
    void LeaveModel();
    // The fields every well resets before a read-back.
    void ResetWellForRead();
    // The read-back's common end: the label, the region, unmodified.
    void FinishRead(const int* label, int labelLength);
    // The line of a given, head or multi-aquifer well in a "well" block: position, the kind's
    // value, radius and label.
    void WriteValueLine(std::FILE* file, const LineKind& line, double value) const;
    // Hands a given, head or multi-aquifer well to the engine with the kind's value; unmodified.
    void PutWithValue(zyfon::WellKind kind, int layers, double value);

    double m_radius = 0.01;             // in model length units
    WellContainer_c* m_part = nullptr;  // the part that made the well
};

// The dialog of given and head wells ("Given-Strength Well", "Head-Specified Well"): the layer,
// the position edited in place, the label, the radius and the kind's value. Tests drive it
// through EditDialogFields and PressDialogOk.
class WellDialog_c {
  public:
    // The value's field as its line gives it: its name and the precision the engine keeps it in.
    WellDialog_c(const char* title, const char* valueLabel, const LineField& valueField)
        : m_title(title), m_valueLabel(valueLabel), m_valueField(valueField) {}
    // Once a frame while the well is the dialog queue's last entry; "OK" applies the kind's
    // value through the setter.
    template <typename Setter>
    void Show(Well_c& well, double value, Setter setValue);
    void EditFields(Well_c& well, std::complex<double> position, const char* label, double radius,
                    double value);
    // Applies the edit, the kind's value through the setter, and closes the dialog; false when
    // the radius is refused: then the dialog stays open with what was typed, the well out of the
    // engine.
    template <typename Setter>
    bool PressOk(Well_c& well, Setter setValue);
    void Recentre() { m_recentre = true; }

  private:
    const char* m_title;
    const char* m_valueLabel;
    bool m_recentre = false;
    const LineField& m_valueField;
    double m_value = 0.0;  // the kind's value being edited
};

class GivenWell_c : public Kind<Well_c, kinds::kGivenWell> {
  public:
    GivenWell_c() = default;
    // Deletes its well-area sequence first.
    ~GivenWell_c() override;

    // "  x y strength radius label".
    void WriteInput(std::FILE* file) override;
    const char* GetKeyword() const override { return "given"; }
    // The "Given-Strength Well" dialog.
    void PopupModal() override;
    void PutInZYFON() override;
    // Reads the n-th given well of the engine (1-based, over the layers).
    virtual void ReadWellFromZYFON(int n);
    // Also deletes its well-area sequence.
    virtual void ResetForRead();

    double GetStrength() const { return m_strength; }
    void SetStrength(double strength);
    // What the dialog's fields and its "OK" button do.
    void EditDialogFields(std::complex<double> position, const char* label, double radius,
                          double strength);
    void PressDialogOk();
    static void RecentreDialog() { s_dialog.Recentre(); }

    // The well in error brings its well-area sequence's element on its layer and the current
    // side, and that element's polygon, into the error set with it; cleared, it takes them out
    // again (WellSequences, through the part that made the well).
    void MarkError() override;
    void ClearError() override;

  protected:
    double m_strength = 0.0;  // the given discharge

  private:
    // The well-area sequences of the part that made the well; null without either.
    WellSequences* Sequences() const;
    // Deletes the well's sequence, its last element first.
    void DeleteWarelSequence();

    static WellDialog_c s_dialog;
};

class HeadWell_c : public Kind<Well_c, kinds::kHeadWell> {
  public:
    HeadWell_c() = default;
    ~HeadWell_c() override;

    // "  x y head radius label".
    void WriteInput(std::FILE* file) override;
    const char* GetKeyword() const override { return "head"; }
    // The "Head-Specified Well" dialog.
    void PopupModal() override;
    void PutInZYFON() override;
    void ReadWellFromZYFON(int n);
    void ResetForRead();

    double GetHead() const { return m_head; }
    void SetHead(double head);
    void EditDialogFields(std::complex<double> position, const char* label, double radius,
                          double head);
    void PressDialogOk();
    static void RecentreDialog() { s_dialog.Recentre(); }

  private:
    double m_head = 0.0;
    static WellDialog_c s_dialog;
};

// One discharge over the layers from its layer to layer + number - 1; edited, where it is, in
// the given well's dialog.
class MWell_c : public Kind<GivenWell_c, kinds::kMultiWell> {
  public:
    MWell_c() = default;
    ~MWell_c() override;

    // "  multi n", then "  x y strength radius label".
    void WriteInput(std::FILE* file) override;
    const char* GetKeyword() const override { return "multi"; }
    void PutInZYFON() override;
    void ReadWellFromZYFON(int n) override;
    void ResetForRead() override;

    bool ScreensLayer(int layer) const {
        return layer >= m_layer && layer <= m_layer + m_numberOfLayers - 1;
    }

  private:
    int m_numberOfLayers = 0;  // screened layers
};

// A transient well: a discharge from a start time on; it has no dialog.
class TheissWell_c : public Kind<Well_c, kinds::kTheissWell> {
  public:
    TheissWell_c() = default;
    ~TheissWell_c() override;

    // "  x y  label", then " discharge radius start-time specific-yield".
    void WriteInput(std::FILE* file) override;
    const char* GetKeyword() const override { return "Theiss"; }
    void PutInZYFON() override;
    void ReadWellFromZYFON(int n);
    void ResetForRead();

  private:
    double m_discharge = 0.0;
    double m_specificYield = 0.3;
    double m_startTime = 0.0;
};

}  // namespace aem
