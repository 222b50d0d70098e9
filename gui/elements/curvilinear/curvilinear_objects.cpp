/*
 * Implements the String Data points of curvilinear strings: making them, editing them in a dialog,
 * drawing them, writing their input lines and passing them to and from the engine. One class does
 * the work for every kind, steered by a constant table that maps a point's values to engine slots,
 * dialog fields and line columns, while the derived classes just choose the table. A new point
 * starts from the shared defaults in g_stringDataDefaults. Dialog edits collect in separate
 * fields, except the position, and reach the point through its setters once the engine's rule
 * accepts them. The setters raise the modified flag, which pushing the point to the engine lowers.
 */
#include "gui/elements/curvilinear/curvilinear_objects.h"
#include "gui/model/family_host.h"

#include <imgui.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "gui/bridge/curvilinear_routines.h"
#include "gui/bridge/external.h"
#include "gui/model/error_set.h"
#include "gui/model/line_kind.h"
#include "gui/model/model_values.h"
#include "gui/widgets/canvas.h"
#include "gui/widgets/dialog_widgets.h"
#include "gui/widgets/draw_primitives.h"

namespace aem {

// Read each time a point is constructed, so a change here affects later points and leaves existing
// ones as they are.
StringDataDefaults g_stringDataDefaults;
// Shared by the dialogs of all points, whatever their kind, as CenterNextWindow gets its address
// from each of them.
bool CU_c::s_recentreDialog = false;

namespace cukinds {
using S = CuSlot;
// Marks the width in a table's line indices. The width is no entry of m_values, so this number
// must not equal a value index.
constexpr int W = kCuWidth;
// Three orders meet in this table. The value order is porosity 0, resistance 1, as the slots list
// them; the dialog order {1, 0} shows the resistance first; the line order {1, W, 0} writes
// resistance, width, porosity. The field labels must follow the dialog order, since refusedFields
// and PopupModal pair label k with fieldValues[k].
const CuKindTable kLeaky{&kinds::kCuLeaky,
                         "leaky",
                         "Leaky Wall String Data",
                         2,
                         {S::Porosity, S::Resistance1},
                         2,
                         {"Resistance", "Porosity"},
                         {1, 0},
                         &lines::kCuLeakyPoint,
                         {1, W, 0}};
const CuKindTable kImperm{
    &kinds::kCuImperm,           "imperm", "Impermeable Wall String Data", 0, {}, 0, {}, {},
    &lines::kCuImpermeablePoint, {W}};
// Here the dialog keeps the value order, {0, 1}, and only the input line puts the transmissivity
// first.
const CuKindTable kCrack{&kinds::kCuCrack,
                         "crack Head",
                         "Crack String Data",
                         2,
                         {S::Porosity, S::Transmissivity},
                         2,
                         {"Porosity", "Transmissivity"},
                         {0, 1},
                         &lines::kCuCrackPoint,
                         {1, W, 0}};
const CuKindTable kDrain{&kinds::kCuDrain,      "drain Head", "Drain String Data", 0, {}, 0, {}, {},
                         &lines::kCuDrainPoint, {W}};
// The total discharge travels with the string, not with the point.
const CuKindTable kQDrain{&kinds::kCuQDrain,
                          "qdrain Head",
                          "Discharge (Q) Drain String Data",
                          1,
                          {S::None},
                          1,
                          {"Total Discharge"},
                          {0},
                          &lines::kCuQDrainPoint,
                          {W}};
// The single value is both the dialog's only field after the width and the first number after the
// coordinates in the line.
const CuKindTable kHead{&kinds::kCuHead, "Head", "Head-Specified String Data", 1,     {S::Head}, 1,
                        {"Head"},        {0},    &lines::kCuHeadPoint,         {0, W}};
const CuKindTable kGiven{
    &kinds::kCuGiven, "given", "Given Strength String Data", 1,     {S::Discharge}, 1,
    {"Strength"},     {0},     &lines::kCuGivenPoint,        {0, W}};
const CuKindTable kLDis{
    &kinds::kCuLDis, "ldis", "Left-Discharge String Data", 1,     {S::Discharge}, 1,
    {"Discharge"},   {0},    &lines::kCuLDisPoint,         {0, W}};
// Dialog field 0 is value 1, the head, and field 1 is value 0, the resistance, while the line
// keeps the value order.
const CuKindTable kRes{
    &kinds::kCuRes,        "res",  "Resistance String Data", 2,        {S::Resistance1, S::Head}, 2,
    {"Head", "Reistance"}, {1, 0}, &lines::kCuResPoint,      {0, 1, W}};
// The dialog order {3, 2, 0, 1} shows the two heads before the two resistances. Typing 12 in the
// first field therefore sets value 3, the head.
const CuKindTable kMRes{&kinds::kCuMRes,
                        "mres",
                        "Multi-Resistance String Data",
                        4,
                        {S::Resistance1, S::Resistance2, S::SepHead, S::Head},
                        4,
                        {"Head", "Separating Head", "Reistance1", "Reistance2"},
                        {3, 2, 0, 1},
                        &lines::kCuMResPoint,
                        {0, 1, 2, 3, W}};
}  // namespace cukinds

namespace {

// The double holds exactly what the float held, rounding included: a default of 0.1f arrives as
// about 0.100000001, not as 0.1.
double widened(float value) {
    return static_cast<double>(value);
}

// The values a new point of the kind takes from the "+SD" defaults, in the kind's value order.
std::array<double, kMaxCuValues> defaultValues(int kind) {
    // The order inside each returned list has to match the slots of the kind's table, because
    // engineSlots and the dialog go by index alone. Places after the listed values are zero.
    const StringDataDefaults& d = g_stringDataDefaults;
    switch (kind) {
        case kinds::kCuLeaky.kind:
            return {widened(d.leakyPorosity), widened(d.leakyResistance)};
        case kinds::kCuCrack.kind:
            return {widened(d.crackPorosity), widened(d.crackTransmissivity)};
        case kinds::kCuQDrain.kind:
            return {widened(d.qdrainTotalDischarge)};
        case kinds::kCuHead.kind:
            return {widened(d.head)};
        case kinds::kCuGiven.kind:
            return {widened(d.givenStrength)};
        case kinds::kCuLDis.kind:
            return {widened(d.leftDischarge)};
        case kinds::kCuRes.kind:
            return {widened(d.resResistance), widened(d.resHead)};
        case kinds::kCuMRes.kind:
            return {widened(d.mresResistance1), widened(d.mresResistance2),
                    widened(d.mresSeparatingHead), widened(d.mresHead)};
        default:
            return {};
    }
}

const CuKindTable* kindTable(int kind) {
    using K = zyfon::CurvilinearKind;
    static constexpr zyfon::CuByKind<const CuKindTable*> tables{
        {K::kLeaky, &cukinds::kLeaky},       {K::kImpermeable, &cukinds::kImperm},
        {K::kCrack, &cukinds::kCrack},       {K::kDrain, &cukinds::kDrain},
        {K::kQuickDrain, &cukinds::kQDrain}, {K::kHead, &cukinds::kHead},
        {K::kGiven, &cukinds::kGiven},       {K::kLeftDischarge, &cukinds::kLDis},
        {K::kResistance, &cukinds::kRes},    {K::kMultiResistance, &cukinds::kMRes}};
    // The check comes first because the table is indexed by enumerator: a number that is no point
    // kind gives null and never reaches cukindof.
    return zyfon::iscukind(kind) ? tables[zyfon::cukindof(kind)] : nullptr;
}

// The engine's places of a point's width and values.
std::array<double, kCuSlots> engineSlots(const CuKindTable& table, double width,
                                         const std::array<double, kMaxCuValues>& values) {
    // Slots the kind does not use stay 0. A leaky point with width 2 and values {0.3, 100} gives 2
    // in Width, 0.3 in Porosity, 100 in Resistance1 and 0 elsewhere.
    std::array<double, kCuSlots> slots{};
    slots[static_cast<std::size_t>(CuSlot::Width)] = width;
    for (int i = 0; i < table.valueCount; ++i) {
        const CuSlot slot = table.slots[static_cast<std::size_t>(i)];
        // A discharge drain's value has no slot, so it is left out here and the engine's check
        // never sees it.
        if (slot != CuSlot::None) {
            slots[static_cast<std::size_t>(slot)] = values[static_cast<std::size_t>(i)];
        }
    }
    return slots;
}

// Why the engine's menu would refuse a point of the table's kind with the width and values;
// empty when it takes them.
std::string valuesRefusal(const CuKindTable& table, double width,
                          const std::array<double, kMaxCuValues>& values) {
    const int kind = table.info->kind;
    // The engine alone decides; the messages below merely put its refusal into words, so a changed
    // rule there needs its text changed here.
    if (ENGNlfcuusablevalues(kind, engineSlots(table, width, values).data())) return {};
    switch (kind) {
        case kinds::kCuLeaky.kind:
            return "The resistance of a leaky wall must be greater than 0.";
        case kinds::kCuCrack.kind:
            return "The transmissivity of a crack must be greater than 0.";
        case kinds::kCuRes.kind:
            return "The resistance and the width of a resistance string must be greater than 0.";
        case kinds::kCuMRes.kind:
            return "The resistances and the width of a multi-resistance string must be greater "
                   "than 0.";
        default:
            return "The engine does not take these values.";
    }
}

// The labels of the dialog's fields, "Width" and the kind's, whose typed value the engine's rule
// refuses, in the dialog's order. Each is asked alone, beside 1 in every other place: the rule
// asks each value to be above 0 or takes it.
std::vector<std::string> refusedFields(const CuKindTable& table, double width,
                                       const std::array<double, kMaxCuValues>& values) {
    const int kind = table.info->kind;
    std::array<double, kMaxCuValues> others;
    // A neutral 1 in the other places keeps one bad value from getting a good one blamed. With
    // resistance 0 and width 2, the width passes beside resistance 1, and only the resistance is
    // listed.
    others.fill(1.0);
    std::vector<std::string> fields;
    if (!ENGNlfcuusablevalues(kind, engineSlots(table, width, others).data())) {
        fields.emplace_back("Width");
    }
    for (int k = 0; k < table.fieldCount; ++k) {
        // Field k is turned into its value index before the lookup: for a leaky wall, field 0
        // tests value 1 and reports the label "Resistance".
        const auto i = static_cast<std::size_t>(table.fieldValues[static_cast<std::size_t>(k)]);
        std::array<double, kMaxCuValues> alone = others;
        alone[i] = values[i];
        if (!ENGNlfcuusablevalues(kind, engineSlots(table, 1.0, alone).data())) {
            fields.emplace_back(table.fieldLabels[static_cast<std::size_t>(k)]);
        }
    }
    return fields;
}

}  // namespace

// The table fixes the kind for the point's whole life, and both the width and the values come from
// the defaults as they stand at this moment.
CU_c::CU_c(const CuKindTable& table)
    : m_table(table),
      m_width(widened(g_stringDataDefaults.width)),
      m_values(defaultValues(table.info->kind)) {}

// Each derived constructor must hand over the table of its own kind, as Create relies on the class
// alone to give the point its kind.
CULeaky_c::CULeaky_c() : CU_c(cukinds::kLeaky) {}
CUImperm_c::CUImperm_c() : CU_c(cukinds::kImperm) {}
CUCrack_c::CUCrack_c() : CU_c(cukinds::kCrack) {}
CUDrain_c::CUDrain_c() : CU_c(cukinds::kDrain) {}
CUQDrain_c::CUQDrain_c() : CU_c(cukinds::kQDrain) {}
CUHead_c::CUHead_c() : CU_c(cukinds::kHead) {}
CUGiven_c::CUGiven_c() : CU_c(cukinds::kGiven) {}
CULDis_c::CULDis_c() : CU_c(cukinds::kLDis) {}
CURes_c::CURes_c() : CU_c(cukinds::kRes) {}
CUMRes_c::CUMRes_c() : CU_c(cukinds::kMRes) {}

std::string CU_c::DefaultsRefusal(int kind) {
    const CuKindTable* table = kindTable(kind);
    // A number that is no point kind gives the same empty answer as defaults the engine accepts,
    // so the caller has to know that the kind is valid.
    if (table == nullptr) return {};
    return valuesRefusal(*table, widened(g_stringDataDefaults.width), defaultValues(kind));
}

// The derived part is already gone here, so a virtual call goes no further down than CU_c. The
// host, if there is one, must drop the point from its error set before the memory is freed, or it
// would be left with a dangling pointer.
CU_c::~CU_c() {
    if (GetKind() != kinds::kCuLeaky.kind) SetChanged();
    if (m_host != nullptr) m_host->RemoveFromErrorSet(this);
}

// The caller owns the new point. An unknown kind returns null at once, whereas a failed
// allocation, which nothrow turns into null instead of an exception, goes to eDumpModelAndStop.
CU_c* CU_c::Create(int kind) {
    CU_c* cu = nullptr;
    switch (kind) {
        case kinds::kCuLeaky.kind:
            cu = new (std::nothrow) CULeaky_c();
            break;
        case kinds::kCuImperm.kind:
            cu = new (std::nothrow) CUImperm_c();
            break;
        case kinds::kCuCrack.kind:
            cu = new (std::nothrow) CUCrack_c();
            break;
        case kinds::kCuDrain.kind:
            cu = new (std::nothrow) CUDrain_c();
            break;
        case kinds::kCuQDrain.kind:
            cu = new (std::nothrow) CUQDrain_c();
            break;
        case kinds::kCuHead.kind:
            cu = new (std::nothrow) CUHead_c();
            break;
        case kinds::kCuGiven.kind:
            cu = new (std::nothrow) CUGiven_c();
            break;
        case kinds::kCuLDis.kind:
            cu = new (std::nothrow) CULDis_c();
            break;
        case kinds::kCuRes.kind:
            cu = new (std::nothrow) CURes_c();
            break;
        case kinds::kCuMRes.kind:
            cu = new (std::nothrow) CUMRes_c();
            break;
        default:
            return nullptr;
    }
    if (cu == nullptr) eDumpModelAndStop("No memory available to complete action.");
    return cu;
}

// A label follows the values, where the engine's reader takes it as the point's: one line, so
// that a line longer than the engine reads gives all its numbers in their fewest digits.
void CU_c::WriteInput(std::FILE* file) {
    std::vector<double> values{m_position.real(), m_position.imag()};
    // The two coordinates are already in the list, so the table's line indices cover the remaining
    // fields. A leaky point gives x, y, value 1, the width and value 0, in the order of
    // kCuLeakyPoint.
    const std::size_t count = m_table.lineKind->FieldCount() - 2;
    for (std::size_t k = 0; k < count; ++k) {
        const int i = m_table.line[k];
        values.push_back(i == kCuWidth ? m_width : Value(i));
    }
    WriteLine(file, *m_table.lineKind, values, GetLabel()[0] != '\0' ? GetScriptLabel() : "");
}

void CU_c::DrawShape() {
    DrawTriangleMarker(DrawCanvas(), m_position, 9);
}

// Draws with the pen as it stands; DrawStatus is the variant that chooses a color first.
void CU_c::Draw() {
    DrawCanvas().BeginObjectDraw();
    DrawShape();
    DrawCanvas().EndObjectDraw();
}

void CU_c::DrawStatus() {
    DrawCanvas().BeginObjectDraw();
    DrawWithStatusPen();
    DrawCanvas().EndObjectDraw();
}

// Selection wins over an error, and an error over the kind's color, so a selected point with an
// error looks just selected. It opens no object draw itself: DrawStatus wraps the call in the
// begin and end pair.
void CU_c::DrawWithStatusPen() {
    if (m_selected != 0) {
        DrawCanvas().SetPenColor(pen::kSelected);
    } else if (HasError()) {
        DrawCanvas().SetPenColor(pen::kError);
    } else if (GetKind() == kinds::kCuRes.kind || GetKind() == kinds::kCuHead.kind) {
        // On any background other than these three no pen is set, and the shape takes the color
        // that is current.
        const int background = DrawCanvas().GetBackgroundColor();
        if (background == 9 || background == 17) {
            DrawCanvas().SetPenColor(1);
        } else if (background == 6) {
            DrawCanvas().SetPenColor(18);
        }
    } else {
        DrawCanvas().SetPenColor(10);
    }
    DrawShape();
}

bool CU_c::PushInZYFON() {
    // Copies are passed because the routine takes addresses; the point's own members stay out of
    // its reach. The eight slots go in index order, which has to agree with CuSlot and with
    // FromZYFON.
    std::array<double, kCuSlots> slots = engineSlots(m_table, m_width, m_values);
    std::complex<double> position = m_position;
    std::array<int, kLabelLength> label;
    std::copy_n(GetZYFONLabel(), kLabelLength, label.begin());
    // Cleared before the call, so the flag is down whatever the engine answers; the caller learns
    // the outcome from the return value.
    m_modified = 0;
    return ENGNlfcusetbc(&position, &slots[0], &slots[1], &slots[2], &slots[3], &slots[4],
                         &slots[5], &slots[6], &slots[7], label.data());
}

// The reverse of PushInZYFON, with s and d passed by address to pick the point. Position, width
// and values are written straight to the members and not through the setters, so taking over the
// engine's state does not count as an edit.
void CU_c::FromZYFON(int s, int d) {
    std::array<double, kCuSlots> slots{};
    std::array<int, kLabelLength> label{};
    int labelLength = 0;
    ENGNcusendbc(&s, &d, &m_position, &slots[0], &slots[1], &slots[2], &slots[3], &slots[4],
                 &slots[5], &slots[6], &slots[7], label.data(), &labelLength);
    SetLabelFromZYFON(label.data(), labelLength);
    m_width = slots[static_cast<std::size_t>(CuSlot::Width)];
    for (int i = 0; i < m_table.valueCount; ++i) {
        const CuSlot slot = m_table.slots[static_cast<std::size_t>(i)];
        // Without a slot the engine has nothing to give back, so a discharge drain keeps the total
        // discharge it had.
        if (slot != CuSlot::None)
            m_values[static_cast<std::size_t>(i)] = slots[static_cast<std::size_t>(slot)];
    }
}

void CU_c::SetPosition(std::complex<double> position) {
    // The comparison is exact: setting the same position again leaves the flag alone, while the
    // smallest difference raises it.
    if (position == m_position) return;
    m_position = position;
    m_modified = 1;
}

void CU_c::SetWidth(double width) {
    if (width == m_width) return;
    m_width = width;
    m_modified = 1;
}

void CU_c::SetRelativePosition(double relative) {
    if (relative == m_relativePosition) return;
    m_relativePosition = relative;
    m_modified = 1;
    // Beyond the point's own flag, a new relative position marks the model's curvilinear values as
    // changed, provided the point has access to them.
    if (Values() != nullptr) Values()->SetChanged(kind::kCurvilinear);
}

// The index is in value order, not dialog order, and is not checked against the table's
// valueCount.
void CU_c::SetValue(int i, double value) {
    if (value == Value(i)) return;
    m_values[static_cast<std::size_t>(i)] = value;
    m_modified = 1;
}

// Stands in for typing in the dialog. The fields are in dialog order, so a leaky wall takes
// {resistance, porosity}. The position goes directly into m_position, as the coordinate input
// does, and PressDialogOk then compares it with m_savedPosition, which PopupModal sets on opening.
void CU_c::EditDialogFields(std::complex<double> position, const char* label, double width,
                            std::array<double, kMaxCuValues> fields) {
    m_position = position;
    m_labelBuffer = label;
    m_dialogWidth = width;
    m_dialogFields = fields;
}

bool CU_c::PressDialogOk() {
    // Starting from the present values keeps any value without a dialog field as it is when the
    // engine checks the whole set.
    std::array<double, kMaxCuValues> typed = m_values;
    for (int k = 0; k < m_table.fieldCount; ++k) {
        typed[static_cast<std::size_t>(m_table.fieldValues[static_cast<std::size_t>(k)])] =
            m_dialogFields[static_cast<std::size_t>(k)];
    }
    const std::string refusal = valuesRefusal(m_table, m_dialogWidth, typed);
    if (!refusal.empty()) {
        // A refusal returns before any setter runs and leaves m_dialogOpen set, so the dialog
        // stays up with the typed text and the named fields.
        RefuseDialogFields(refusal, refusedFields(m_table, m_dialogWidth, typed));
        return false;
    }
    ClearError();
    // The fields edited the position itself: back to where the dialog found it, then set.
    const std::complex<double> edited = m_position;
    // Without this step SetPosition would compare the edited position with itself, find no change
    // and never raise the modified flag.
    m_position = m_savedPosition;
    SetPosition(edited);
    SetLabel(m_labelBuffer.c_str());
    SetWidth(m_dialogWidth);
    for (int k = 0; k < m_table.fieldCount; ++k) {
        SetValue(m_table.fieldValues[static_cast<std::size_t>(k)],
                 m_dialogFields[static_cast<std::size_t>(k)]);
    }
    // Comes after all the setters, so one notice covers every field changed by this OK.
    NotifyIfChanged();
    m_dialogOpen = false;
    UpdateRegion();
    return true;
}

void CU_c::LoadDialogFields() {
    CopyLabelToBuffer(&m_labelBuffer);
    m_dialogWidth = m_width;
    for (int k = 0; k < m_table.fieldCount; ++k) {
        m_dialogFields[static_cast<std::size_t>(k)] =
            Value(m_table.fieldValues[static_cast<std::size_t>(k)]);
    }
}

zyfon::KeptAs CU_c::ValueKept(int i) const {
    const std::size_t count = m_table.lineKind->FieldCount() - 2;
    // For a leaky wall's porosity, value 0, the match is at k = 2 in {1, W, 0}, which leads to
    // field 4, POROSITY. The width is found the same way through kCuWidth.
    for (std::size_t k = 0; k < count; ++k) {
        if (m_table.line[k] == i) return m_table.lineKind->fields[k + 2].kept;
    }
    // The total discharge of a discharge drain is the string's, on its own line.
    return lines::kCurelTotalDischarge.fields[0].kept;
}

// The button is as wide as the coordinates, except in the dialogs without a field after "Width"
// that is wider than their title and in those with the longest field labels.
float CU_c::OkButtonWidth(float coordinatesWidth) const {
    const ImGuiStyle& style = ImGui::GetStyle();
    const int kind = GetKind();
    if (kind == kinds::kCuImperm.kind || kind == kinds::kCuQDrain.kind) {
        return ImGui::CalcTextSize(m_table.dialogTitle).x - 0.5f * style.WindowPadding.x;
    }
    if (kind == kinds::kCuCrack.kind || kind == kinds::kCuMRes.kind) {
        // These texts repeat labels from the kind tables. If a label there changes, this one has
        // to follow, or the button no longer lines up with the fields.
        const char* longest = kind == kinds::kCuCrack.kind ? "Transmissivity" : "Separating Head";
        return ImGui::CalcTextSize(longest).x + InputFieldWidth() + style.ItemSpacing.x -
               0.5f * style.WindowPadding.x;
    }
    return coordinatesWidth;
}

void CU_c::PopupModal() {
    const char* title = m_table.dialogTitle;
    // A request to open is served once. The position is saved before InputCoordinates can alter
    // it, and the fields are loaded here alone, so the reopening below keeps what the user has
    // typed.
    if (m_openPopup) {
        m_openPopup = false;
        MarkError();
        m_savedPosition = m_position;
        LoadDialogFields();
        ImGui::OpenPopup(title);
    }
    // Another modal (a message) closes the popup under it: it opens again when it is served next.
    if (m_dialogOpen && !ImGui::IsPopupOpen(title)) ImGui::OpenPopup(title);
    // Has to come before BeginPopupModal, since it places the next window to begin.
    CenterNextWindow(&s_recentreDialog);
    if (!ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    // The dialog may have been closed from outside while its popup is still open. The popup is
    // then closed, and EndPopup is still due because BeginPopupModal returned true.
    if (!m_dialogOpen) {
        ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
        return;
    }
    CenteredLabelWithInt("Layer ", m_layer);
    const float width = InputCoordinates(&m_position, "");
    ImGui::Separator();
    ImGui::PushItemWidth(InputFieldWidth());
    FocusFirstFieldOnAppear();
    // The copy adds no terminator, so the zeroed array supplies it. The buffer size given to
    // InputText counts the terminator, which limits the text to kLabelTextLength characters.
    char label[kLabelLength + 1]{};
    m_labelBuffer.copy(label, kLabelTextLength);
    if (ImGui::InputText("Label", label, kLabelTextLength + 1)) m_labelBuffer = label;
    // The format shows three decimals, while ValueKept tells the field how the number is kept in
    // the model, taken from the same line kind that writes it.
    InputDoubleField("Width", &m_dialogWidth, "%.3f", 0, ValueKept(kCuWidth));
    for (int k = 0; k < m_table.fieldCount; ++k) {
        const auto f = static_cast<std::size_t>(k);
        InputDoubleField(m_table.fieldLabels[f], &m_dialogFields[f], "%.3f", 0,
                         ValueKept(m_table.fieldValues[f]));
    }
    ImGui::PopItemWidth();
    ImGui::Separator();
    // PressDialogOk runs only on a click, and the popup closes only when it accepts the fields.
    if (ImGui::Button("OK", ImGuiButtonSize(1, OkButtonWidth(width))) && PressDialogOk()) {
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

}  // namespace aem
