// The reference point of a layer: where the head is given that fixes the layer's constant. The
// front end mirrors the engine's point of each layer; its "Reference Point" dialog sets the head
// and may move the point.
#pragma once

#include <complex>
#include <cstdio>

#include "gui/model/element_classes.h"
#include "gui/model/family_id.h"
#include "gui/model/line_kind.h"

namespace aem {

// The kind row of the reference points.
namespace kinds {
inline constexpr KindInfo kReferencePoint{.className = "ReferencePoint",
                                          .name = "Reference Point",
                                          .kind = 25,
                                          .groupName = "Reference Point",
                                          .zyfonType = 0,
                                          .family = FamilyId::ReferencePoints,
                                          .baseName = "ReferencePoint"};
}  // namespace kinds
// Its row in the list of every kind row.
inline constexpr KindRow kReferenceKinds[] = {{&kinds::kReferencePoint, 270}};

// The line of a reference point in its "reference" block; the engine keeps it in single
// precision.
namespace lines {
inline constexpr LineKind kReferencePoint{
    .name = "reference point",
    .lead = "  ",
    .fields = {{{"XREF", "%lf", kSingle}, {"YREF", "%lf", kSingle}, {"HEADREF", "%lf", kSingle}}}};
}  // namespace lines
inline constexpr const LineKind* kReferenceLineKinds[] = {&lines::kReferencePoint};

class ReferencePoint : public Kind<Point_c, kinds::kReferencePoint> {
  public:
    ReferencePoint() = default;
    ~ReferencePoint() override;
    ReferencePoint(const ReferencePoint&) = delete;
    ReferencePoint& operator=(const ReferencePoint&) = delete;

    // "reference", "  layer", the position and the head, "  return".
    void WriteInput(std::FILE* file) override;
    // The reference marker, while the engine holds the layer's point as set, or while the point is
    // one the engine refused: it stays on the map, in the error colour, until it is mended.
    void DrawShape() override;
    void Draw() override;
    void DrawStatus() override;
    void DrawWithStatusPen() override;
    int IsOnLayer(int layer, int) const override { return layer == m_layer ? 1 : 0; }
    // The "Reference Point" dialog.
    void PopupModal() override;
    void PutInZYFON() override;
    void RefreshOnLayer(int, int) override {}
    int GetLayerPlacement() const override { return 0; }
    const char* GetKeyword() const override { return "reference"; }

    double GetReferenceHead() const { return m_referenceHead; }
    // Stores the head unless it equals the stored one to five significant digits.
    void SetReferenceHead(double head);
    int IsInitialized() const { return m_initialized; }
    void SetInitialized(int initialized);
    // Reads the point of the layer from the engine; the point is then unmodified.
    void FromZYFON(int layer);
    // The engine's set flag of the point's layer, which must agree with the initialised flag; a
    // point the engine refused is set on the map while the engine holds none for the layer.
    bool IsReferencePointInitialized() const;
    // What the dialog's fields and its "OK" button do: the coordinate fields edit the position,
    // the head field the dialog's copy of the head; "OK" takes the edit over. Tests drive the
    // dialog through these.
    void EditDialogFields(std::complex<double> position, double head);
    void PressDialogOk();
    // The next show of the dialog centres it again.
    static void RecentreDialog() { s_recentreDialog = true; }

  private:
    bool IsRefusedByEngine() const;
    // What the dialog's coordinate fields edit: the position itself.
    std::complex<double>* DialogPositionField();

    double m_referenceHead = 0.0;  // the head given at the point
    int m_initialized = 0;         // confirmed by the dialog or reported set by the engine
    // The dialog's copies: the position as the dialog found it, the head being edited.
    std::complex<double> m_dialogPosition{0.0, 0.0};
    double m_dialogHead = 0.0;
    static bool s_recentreDialog;
};

}  // namespace aem
