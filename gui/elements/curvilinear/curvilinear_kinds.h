// The kind rows of the curvilinear elements, their strings and their elements, which the classes
// of all three answer their slots from.
#pragma once

#include "gui/bridge/curvilinear_routines.h"
#include "gui/model/element_classes.h"
#include "gui/model/family_id.h"
#include "gui/model/line_kind.h"

namespace aem {

// The layers a string's values and its elements' orders are kept for, by layer number.
inline constexpr int kMaxCurviLayers = 50;

// The kind rows of the curvilinear elements' kinds, their strings and their elements. A String
// Data point's kind is the engine's kind of the string it makes.
namespace kinds {
// The kind number is worked out at compile time from the engine's enumerator, which lets
// kCuLeaky.kind stand as a case label in the switches over point kinds. Two point rows with the
// same number would stop such a switch from compiling. The ten String Data rows share the group
// "CU" and the base "CU_c", while the class name, the name and the number tell them apart.
inline constexpr KindInfo kCuLeaky{.className = "CULeaky_c",
                                   .name = "Leaky CU",
                                   .kind = zyfon::cukindnumber(zyfon::CurvilinearKind::kLeaky),
                                   .groupName = "CU",
                                   .zyfonType = 0,
                                   .family = FamilyId::Curvilinear,
                                   .baseName = "CU_c"};
// A point of this kind carries a width and no values of its own, so defaultValues has no case for
// it and answers zeros. The same holds for kCuDrain.
inline constexpr KindInfo kCuImperm{
    .className = "CUImperm_c",
    .name = "imperm CU",
    .kind = zyfon::cukindnumber(zyfon::CurvilinearKind::kImpermeable),
    .groupName = "CU",
    .zyfonType = 0,
    .family = FamilyId::Curvilinear,
    .baseName = "CU_c"};
inline constexpr KindInfo kCuCrack{.className = "CUCrack_c",
                                   .name = "crack CU",
                                   .kind = zyfon::cukindnumber(zyfon::CurvilinearKind::kCrack),
                                   .groupName = "CU",
                                   .zyfonType = 0,
                                   .family = FamilyId::Curvilinear,
                                   .baseName = "CU_c"};
inline constexpr KindInfo kCuDrain{.className = "CUDrain_c",
                                   .name = "drain CU",
                                   .kind = zyfon::cukindnumber(zyfon::CurvilinearKind::kDrain),
                                   .groupName = "CU",
                                   .zyfonType = 0,
                                   .family = FamilyId::Curvilinear,
                                   .baseName = "CU_c"};
// The one point kind with a value that its own line does not carry: the total discharge is shown
// in the point's dialog but belongs to the string's line kCurelTotalDischarge.
inline constexpr KindInfo kCuQDrain{
    .className = "CUQDrain_c",
    .name = "qdrain CU",
    .kind = zyfon::cukindnumber(zyfon::CurvilinearKind::kQuickDrain),
    .groupName = "CU",
    .zyfonType = 0,
    .family = FamilyId::Curvilinear,
    .baseName = "CU_c"};
// CU_c::DrawWithStatusPen picks out this kind and kCuRes by number, because their pen depends on
// the canvas background and not on a fixed color.
inline constexpr KindInfo kCuHead{.className = "CUHead_c",
                                  .name = "Head CU",
                                  .kind = zyfon::cukindnumber(zyfon::CurvilinearKind::kHead),
                                  .groupName = "CU",
                                  .zyfonType = 0,
                                  .family = FamilyId::Curvilinear,
                                  .baseName = "CU_c"};
inline constexpr KindInfo kCuGiven{.className = "CUGiven_c",
                                   .name = "given CU",
                                   .kind = zyfon::cukindnumber(zyfon::CurvilinearKind::kGiven),
                                   .groupName = "CU",
                                   .zyfonType = 0,
                                   .family = FamilyId::Curvilinear,
                                   .baseName = "CU_c"};
inline constexpr KindInfo kCuLDis{
    .className = "CULDis_c",
    .name = "ldis CU",
    .kind = zyfon::cukindnumber(zyfon::CurvilinearKind::kLeftDischarge),
    .groupName = "CU",
    .zyfonType = 0,
    .family = FamilyId::Curvilinear,
    .baseName = "CU_c"};
inline constexpr KindInfo kCuRes{.className = "CURes_c",
                                 .name = "res CU",
                                 .kind = zyfon::cukindnumber(zyfon::CurvilinearKind::kResistance),
                                 .groupName = "CU",
                                 .zyfonType = 0,
                                 .family = FamilyId::Curvilinear,
                                 .baseName = "CU_c"};
// The kind with the most values, four beside the width, so the value arrays sized by kMaxCuValues
// must have room for at least four.
inline constexpr KindInfo kCuMRes{
    .className = "CUMRes_c",
    .name = "mres CU",
    .kind = zyfon::cukindnumber(zyfon::CurvilinearKind::kMultiResistance),
    .groupName = "CU",
    .zyfonType = 0,
    .family = FamilyId::Curvilinear,
    .baseName = "CU_c"};
// A string is not a String Data point, so its number is written out instead of coming from
// cukindnumber, and it names itself as its base. Its order number in the list below, 300, puts it
// after the point kinds, which end at 100.
inline constexpr KindInfo kCurviString{.className = "CurviString_c",
                                       .name = "string",
                                       .kind = 28,
                                       .groupName = "string",
                                       .zyfonType = 0,
                                       .family = FamilyId::Curvilinear,
                                       .baseName = "CurviString_c"};
// Like the string, the element has a literal number, a group of its own and itself as base, so
// nothing that goes by the group "CU" or the base "CU_c" takes it in.
inline constexpr KindInfo kCurviElement{.className = "CurviElement_c",
                                        .name = "curel",
                                        .kind = 29,
                                        .groupName = "curel",
                                        .zyfonType = 0,
                                        .family = FamilyId::Curvilinear,
                                        .baseName = "CurviElement_c"};
}  // namespace kinds
// Their rows in the list of every kind row.
inline constexpr KindRow kCurvilinearKinds[] = {
    {&kinds::kCuLeaky, 10}, {&kinds::kCuImperm, 20},     {&kinds::kCuCrack, 30},
    {&kinds::kCuDrain, 40}, {&kinds::kCuQDrain, 50},     {&kinds::kCuHead, 60},
    {&kinds::kCuGiven, 70}, {&kinds::kCuLDis, 80},       {&kinds::kCuRes, 90},
    {&kinds::kCuMRes, 100}, {&kinds::kCurviString, 300}, {&kinds::kCurviElement, 310}};

// The lines of the "string" and "curel" blocks: the points of a string's segments, the total
// discharge of a discharge drain, an element's order and overspecification on the layer, and
// the String Data points of each kind, their values in the order the engine reads them, the
// label after them where the point has one. The engine keeps the values in double precision.
namespace lines {
// Coordinates are written with ten decimals in exponent form, so 1234.5 reads 1.2345000000e+03 and
// large map coordinates keep their small differences. Unlike the data points below, this line sets
// no label rule.
inline constexpr LineKind kStringPoint{
    .name = "string's point",
    .lead = "    ",
    .fields = {{{"X", "%.10le", kDouble}, {"Y", "%.10le", kDouble}}}};
// One value for the whole string, so it has a line with its own keyword instead of a column in
// kCuQDrainPoint. CU_c::ValueKept reads the first field here to learn how the total discharge is
// kept, so QTOT has to stay first.
inline constexpr LineKind kCurelTotalDischarge{.name = "discharge drain's total discharge",
                                               .lead = "  qdrain ",
                                               .fields = {{{"QTOT", "%.5le", kDouble}}}};
// The element's number on its string, its order and its overspecification: the engine gives an
// element without its line the orders of its DOF and OVERSPEC, at first 2 and 2.
inline constexpr LineKind kCurelElement{.name = "curvilinear element's order",
                                        .lead = "  element ",
                                        .fields = {{{"J", "%d"},
                                                    {"DOF", "%d", kDouble, LeftOut::Fixed, 2.0},
                                                    {"FAC", "%lf", kDouble, LeftOut::Fixed, 2.0}}}};
// X and Y must stay the first two fields of every data point line: CU_c::WriteInput puts the
// position there, and CU_c::ValueKept looks up field k + 2. The fields after them must match the
// kind table's line indices. Here {1, W, 0} in cukinds::kLeaky means value 1, the resistance, then
// the width, then value 0, the porosity. Moving a field here without moving its index there would
// write a number in the wrong column.
inline constexpr LineKind kCuLeakyPoint{.name = "leaky wall's data point",
                                        .lead = "    ",
                                        .fields = {{{"X", "%.10le", kDouble},
                                                    {"Y", "%.10le", kDouble},
                                                    {"RESISTANCE", "%lf", kDouble},
                                                    {"WIDTH", "%lf", kDouble},
                                                    {"POROSITY", "%lf", kDouble}}},
                                        .label = LineLabel::WhenGiven};
// With three fields, FieldCount() - 2 is 1, so after the position CU_c::WriteInput writes just the
// width.
inline constexpr LineKind kCuImpermeablePoint{
    .name = "impermeable wall's data point",
    .lead = "    ",
    .fields = {{{"X", "%.10le", kDouble}, {"Y", "%.10le", kDouble}, {"WIDTH", "%lf", kDouble}}},
    .label = LineLabel::WhenGiven};
// The line order differs from the value order: the transmissivity is value 1 but comes first after
// the coordinates, and the porosity is value 0 but comes last. The indices {1, W, 0} in
// cukinds::kCrack make the change of order.
inline constexpr LineKind kCuCrackPoint{.name = "crack's data point",
                                        .lead = "    ",
                                        .fields = {{{"X", "%.10le", kDouble},
                                                    {"Y", "%.10le", kDouble},
                                                    {"TRANSMISSIVITY", "%lf", kDouble},
                                                    {"WIDTH", "%lf", kDouble},
                                                    {"POROSITY", "%lf", kDouble}}},
                                        .label = LineLabel::WhenGiven};
// The fields are those of the impermeable wall's point. The lines alone do not tell these kinds
// apart, so the kind has to be known from elsewhere when one is read.
inline constexpr LineKind kCuDrainPoint{
    .name = "drain's data point",
    .lead = "    ",
    .fields = {{{"X", "%.10le", kDouble}, {"Y", "%.10le", kDouble}, {"WIDTH", "%lf", kDouble}}},
    .label = LineLabel::WhenGiven};
// No total discharge here: adding it as a field would also need an entry in the line indices of
// cukinds::kQDrain, and CU_c::ValueKept would then stop falling back to kCurelTotalDischarge.
inline constexpr LineKind kCuQDrainPoint{
    .name = "discharge drain's data point",
    .lead = "    ",
    .fields = {{{"X", "%.10le", kDouble}, {"Y", "%.10le", kDouble}, {"WIDTH", "%lf", kDouble}}},
    .label = LineLabel::WhenGiven};
// The head comes before the width, which the indices {0, W} in cukinds::kHead follow.
inline constexpr LineKind kCuHeadPoint{.name = "head-specified string's data point",
                                       .lead = "    ",
                                       .fields = {{{"X", "%.10le", kDouble},
                                                   {"Y", "%.10le", kDouble},
                                                   {"HEAD", "%lf", kDouble},
                                                   {"WIDTH", "%lf", kDouble}}},
                                       .label = LineLabel::WhenGiven};
// The discharge is written in exponent form with five decimals, which keeps six significant digits
// at any magnitude: 0.0123456789 becomes 1.23457e-02. The width's "%lf" gives six decimals
// instead.
inline constexpr LineKind kCuGivenPoint{.name = "given-discharge string's data point",
                                        .lead = "    ",
                                        .fields = {{{"X", "%.10le", kDouble},
                                                    {"Y", "%.10le", kDouble},
                                                    {"DISCHARGE", "%.5le", kDouble},
                                                    {"WIDTH", "%lf", kDouble}}},
                                        .label = LineLabel::WhenGiven};
// The value goes to the same engine slot as the given strength, CuSlot::Discharge, so the two
// kinds differ in the field's name here and in the kind number passed to the engine's value check.
inline constexpr LineKind kCuLDisPoint{.name = "left-discharge string's data point",
                                       .lead = "    ",
                                       .fields = {{{"X", "%.10le", kDouble},
                                                   {"Y", "%.10le", kDouble},
                                                   {"LEFT NORMAL DISCHARGE", "%.5le", kDouble},
                                                   {"WIDTH", "%lf", kDouble}}},
                                       .label = LineLabel::WhenGiven};
// Resistance, head and width follow in value order, {0, 1, W} in cukinds::kRes. The dialog shows
// the same two values the other way round, which leaves this line untouched.
inline constexpr LineKind kCuResPoint{.name = "resistance string's data point",
                                      .lead = "    ",
                                      .fields = {{{"X", "%.10le", kDouble},
                                                  {"Y", "%.10le", kDouble},
                                                  {"RESISTANCE", "%lf", kDouble},
                                                  {"HEAD", "%lf", kDouble},
                                                  {"WIDTH", "%lf", kDouble}}},
                                      .label = LineLabel::WhenGiven};
// This kind has no lead, and its coordinates use "%lf", so 1234.5 reads 1234.500000 and not in
// exponent form. The five fields after the coordinates follow {0, 1, 2, 3, W} in cukinds::kMRes.
inline constexpr LineKind kCuMResPoint{.name = "multi-resistance string's data point",
                                       .lead = "",
                                       .fields = {{{"X", "%lf", kDouble},
                                                   {"Y", "%lf", kDouble},
                                                   {"RESISTANCE1", "%lf", kDouble},
                                                   {"RESISTANCE2", "%lf", kDouble},
                                                   {"SEP.HEAD", "%lf", kDouble},
                                                   {"HEAD", "%lf", kDouble},
                                                   {"WIDTH", "%lf", kDouble}}},
                                       .label = LineLabel::WhenGiven};
}  // namespace lines
// The entries are addresses, not copies, so a kind table's lineKind and the entry here are the
// same object. A new line kind has to be added by hand, because nothing ties this array to the
// definitions above.
inline constexpr const LineKind* kCurvilinearLineKinds[] = {
    &lines::kStringPoint,  &lines::kCurelTotalDischarge, &lines::kCurelElement,
    &lines::kCuLeakyPoint, &lines::kCuImpermeablePoint,  &lines::kCuCrackPoint,
    &lines::kCuDrainPoint, &lines::kCuQDrainPoint,       &lines::kCuHeadPoint,
    &lines::kCuGivenPoint, &lines::kCuLDisPoint,         &lines::kCuResPoint,
    &lines::kCuMResPoint};

}  // namespace aem
