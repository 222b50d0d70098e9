// String Data points: the boundary conditions of a curvilinear string, placed on its elements.
// CU_c is one point with a position, a width and the values of its kind; the ten kinds are the
// engine's kinds of curvilinear string (CurvilinearKind). A point belongs to one element, its
// owner, and lies on one layer; the kind of a string's points on a layer is the string's type
// there.
//
// The kinds differ only in their values: each kind's table (CuKindTable) says which values it has,
// the engine place each is pushed to and read from, its dialog labels and the order of its
// model-script line, so that the push, the read-back, the line and the dialog are one code.
#pragma once

#include <array>
#include <complex>
#include <cstdio>
#include <string>

#include "gui/elements/curvilinear/curvilinear_kinds.h"
#include "gui/model/element_classes.h"

namespace aem {

class CurviElement_c;

// The initial values of new String Data points, edited in the "+SD" tool's options window.
struct StringDataDefaults {
    float width = 1.0f;
    float leakyPorosity = 0.3f;
    float leakyResistance = 1000.0f;
    float crackPorosity = 0.3f;
    float crackTransmissivity = 100.0f;
    float qdrainTotalDischarge = 10.0f;
    float head = 20.0f;
    float givenStrength = 1.0f;
    float leftDischarge = 1.0f;
    float resResistance = 1000.0f;
    float resHead = 20.0f;
    float mresHead = 20.0f;
    float mresSeparatingHead = 10.0f;
    float mresResistance1 = 1000.0f;
    float mresResistance2 = 2000.0f;
};
extern StringDataDefaults g_stringDataDefaults;

// The engine's places of a data point's values, in the order of its boundary-value record.
enum class CuSlot {
    Resistance1,
    Resistance2,
    Width,
    Porosity,
    Transmissivity,
    Discharge,
    Head,
    SepHead,
    None
};
inline constexpr int kCuSlots = 8;

inline constexpr int kMaxCuValues = 4;
inline constexpr int kCuWidth = -1;  // the width in a kind's line order

struct CuKindTable {
    const KindInfo* info;
    const char* keyword;                     // GetKeyword
    const char* dialogTitle;                 // the properties dialog
    int valueCount;                          // the kind's own values, in field order
    std::array<CuSlot, kMaxCuValues> slots;  // the engine place of each value
    // The dialog's fields after "Width": label and value index.
    int fieldCount;
    std::array<const char*, kMaxCuValues> fieldLabels;
    std::array<int, kMaxCuValues> fieldValues;
    // The model-script line, and the values of its fields after x and y: value indices,
    // kCuWidth for the width.
    const LineKind* lineKind;
    std::array<int, kMaxCuValues + 1> line;
};

class CU_c : public Element_c {
  public:
    CU_c(const CU_c&) = delete;
    CU_c& operator=(const CU_c&) = delete;
    // Leaves the error set; every kind but the leaky wall reports the change first.
    ~CU_c() override;

    // A new point of one of the ten kinds with the defaults; null for any other kind number.
    static CU_c* Create(int kind);

    // Slots 1-31.
    void WriteInput(std::FILE* file) override;
    // A triangle marker of 9 pixels.
    void DrawShape() override;
    void Draw() override;
    void DrawStatus() override;
    void DrawWithStatusPen() override;
    const char* GetName() const override { return m_table.info->name; }
    int GetKind() const override { return m_table.info->kind; }
    const char* GetGroupName() const override { return m_table.info->groupName; }
    int GetChangeKind() const override { return m_table.info->ChangeKind(); }
    const char* GetClassName() const override { return m_table.info->baseName; }
    int IsInside(PolygonBase_c*) override { return 0; }
    int IsPartlyInside(PolygonBase_c*) override { return 0; }
    int IsOnLayer(int layer, int) const override { return layer == m_layer ? 1 : 0; }
    // The point and its owner's string enter (leave) the error set (defined with the string).
    void MarkError() override;
    void ClearError() override;
    // The kind's dialog.
    void PopupModal() override;
    // Appends the point to the engine's last curvilinear string; unmodified.
    void PutInZYFON() override { PushInZYFON(); }
    // The same; false when the engine refused the point.
    bool PushInZYFON();
    void RefreshOnLayer(int, int) override {}
    int IsNear(std::complex<double> z, double tolerance) override {
        return IsPointWithin(z, m_position, tolerance);
    }
    int GetLayerPlacement() const override { return 0; }
    // Reads data point d of the engine's curvilinear string s: position, width, values and label.
    void FromZYFON(int s, int d);
    const char* GetKeyword() const { return m_table.keyword; }

    std::complex<double> GetPosition() const { return m_position; }
    void SetPosition(std::complex<double> position);
    CurviElement_c* GetElement() const { return m_element; }
    // Makes the element the owner and puts the point in its list (defined with the element).
    void SetElement(CurviElement_c* element);
    double GetWidth() const { return m_width; }
    void SetWidth(double width);
    double GetRelativePosition() const { return m_relativePosition; }
    // Called by the owner only; reports the curvilinear change.
    void SetRelativePosition(double relative);
    const CuKindTable& Table() const { return m_table; }
    double Value(int i) const { return m_values[static_cast<std::size_t>(i)]; }

    // What the dialog's fields and its "OK" button do: the values of the dialog's fields after
    // "Width", in their order.
    void EditDialogFields(std::complex<double> position, const char* label, double width,
                          std::array<double, kMaxCuValues> fields);
    // Values the engine's menu refuses for the kind (a width, resistance or transmissivity not
    // above 0 where the engine divides by it) are refused with their message, which names the
    // fields: the dialog stays open with what was typed. Whether the dialog closes.
    bool PressDialogOk();
    // Why a new point of the kind with the "+SD" defaults would be refused; empty when it would
    // not.
    static std::string DefaultsRefusal(int kind);
    static void RecentreDialog() { s_recentreDialog = true; }

  protected:
    explicit CU_c(const CuKindTable& table);
    // Stores value i unless it is equal; the total discharge mirrors it to the string.
    virtual void SetValue(int i, double value);

    const CuKindTable& m_table;
    std::complex<double> m_position{0.0, 0.0};
    CurviElement_c* m_element = nullptr;  // the owner, not owned
    double m_width;
    double m_relativePosition = 0.5;  // arc length from the owner's start over its arc length
    std::array<double, kMaxCuValues> m_values{};

  private:
    float OkButtonWidth(float coordinatesWidth) const;
    // The precision the engine keeps the value i (kCuWidth the width) in, as the point's line
    // gives it.
    zyfon::KeptAs ValueKept(int i) const;
    // The fields show the point's label, width and values.
    void LoadDialogFields();

    static bool s_recentreDialog;
    // The dialog's edit values.
    std::complex<double> m_savedPosition{};
    std::string m_labelBuffer;
    double m_dialogWidth = 0.0;
    std::array<double, kMaxCuValues> m_dialogFields{};
};

namespace cukinds {
extern const CuKindTable kLeaky, kImperm, kCrack, kDrain, kQDrain, kHead, kGiven, kLDis, kRes,
    kMRes;
}

class CULeaky_c : public CU_c {
  public:
    CULeaky_c();
    double GetPorosity() const { return m_values[0]; }
    void SetPorosity(double v) { SetValue(0, v); }
    double GetResistance() const { return m_values[1]; }
    void SetResistance(double v) { SetValue(1, v); }
};

class CUImperm_c : public CU_c {
  public:
    CUImperm_c();
};

class CUCrack_c : public CU_c {
  public:
    CUCrack_c();
    double GetPorosity() const { return m_values[0]; }
    void SetPorosity(double v) { SetValue(0, v); }
    double GetTransmissivity() const { return m_values[1]; }
    void SetTransmissivity(double v) { SetValue(1, v); }
};

class CUDrain_c : public CU_c {
  public:
    CUDrain_c();
};

class CUQDrain_c : public CU_c {
  public:
    CUQDrain_c();
    double GetTotalDischarge() const { return m_values[0]; }
    // One value per string and layer: the string's value on the point's layer follows.
    void SetTotalDischarge(double v) { SetValue(0, v); }

  protected:
    // Defined with the string, which takes the value.
    void SetValue(int i, double value) override;
};

class CUHead_c : public CU_c {
  public:
    CUHead_c();
    double GetHead() const { return m_values[0]; }
    void SetHead(double v) { SetValue(0, v); }
};

class CUGiven_c : public CU_c {
  public:
    CUGiven_c();
    double GetStrength() const { return m_values[0]; }
    void SetStrength(double v) { SetValue(0, v); }
};

class CULDis_c : public CU_c {
  public:
    CULDis_c();
    double GetDischarge() const { return m_values[0]; }
    void SetDischarge(double v) { SetValue(0, v); }
};

class CURes_c : public CU_c {
  public:
    CURes_c();
    double GetResistance() const { return m_values[0]; }
    void SetResistance(double v) { SetValue(0, v); }
    double GetHead() const { return m_values[1]; }
    void SetHead(double v) { SetValue(1, v); }
};

class CUMRes_c : public CU_c {
  public:
    CUMRes_c();
    double GetResistance1() const { return m_values[0]; }
    void SetResistance1(double v) { SetValue(0, v); }
    double GetResistance2() const { return m_values[1]; }
    void SetResistance2(double v) { SetValue(1, v); }
    double GetSeparatingHead() const { return m_values[2]; }
    void SetSeparatingHead(double v) { SetValue(2, v); }
    double GetHead() const { return m_values[3]; }
    void SetHead(double v) { SetValue(3, v); }
};

}  // namespace aem
