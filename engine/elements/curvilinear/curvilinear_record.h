// The curvilinear storage: the engine's record of the curvilinear strings and elements (integer
// tables, flags, two real tables, the keys) and the accessors of every item, those of the record
// and those of the real and complex arrays held in the front end's store. Nothing outside these
// accessors touches the tables.
//
// Numbering: strings 1 .. nstr in order of creation; nodes and elements share one numbering over
// all strings, element e running from node e to node e + 1; data points and control points are
// numbered over all strings, each string's block after the previous one's. IMU numbers the two
// strengths of a node: 1 the value, 2 the slope.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "engine/base/kind_numbers.h"
#include "engine/base/text.h"
#include "engine/base/types.h"
#include "engine/bridge/curvilinear_stubs.h"
#include "engine/command/readers.h"

namespace zyfon {

// The element kinds of a curvilinear string (`strkind`), numbered as the record, the solution file
// and the front end carry them.
enum class CurvilinearKind : std::int32_t {
    kLeaky = 1,
    kImpermeable = 2,
    kCrack = 3,
    kDrain = 4,
    kQuickDrain = 5,  // a drain with a given total discharge
    kHead = 6,
    kGiven = 7,
    kLeftDischarge = 8,
    kResistance = 9,
    kMultiResistance = 10,
};

// The kinds in kind order, numbered 1 .. 10 without a gap.
inline constexpr KindNumbers kCuKindNumbers{
    std::array{CurvilinearKind::kLeaky, CurvilinearKind::kImpermeable, CurvilinearKind::kCrack,
               CurvilinearKind::kDrain, CurvilinearKind::kQuickDrain, CurvilinearKind::kHead,
               CurvilinearKind::kGiven, CurvilinearKind::kLeftDischarge,
               CurvilinearKind::kResistance, CurvilinearKind::kMultiResistance}};
constexpr std::int32_t cukindnumber(CurvilinearKind kind) {
    return kCuKindNumbers.number(kind);
}
constexpr CurvilinearKind cukindof(std::int32_t number) {
    return kCuKindNumbers.of(number);
}
constexpr bool iscukind(std::int32_t number) {
    return kCuKindNumbers.holds(number);
}
// How many kinds there are: the kinds are numbered 1 .. kCuKindCount.
inline constexpr int kCuKindCount = static_cast<int>(kCuKindNumbers.count());

// One value for each kind, each entry written beside its kind (ByKind).
template <class T>
using CuByKind = ByKind<kCuKindNumbers, T>;

// The one record is constant-initialised (constinit): its load image is its fresh state, written by
// no program start, which a reset copies back block by block (freshRecordFrom).
struct QvCuStorRecord {
    static constexpr int kMaxStrings = 250;
    static constexpr int kMaxNodes = 2500;  // nodes and elements over all strings
    static constexpr int kMaxDataPoints = 5000;
    static constexpr int kMaxControlPoints = 110000;
    static constexpr int kMaxOrders = 12;  // Chebyshev orders per element
    static constexpr int kMaxReal = 500000;
    static constexpr int kMaxComplex = 1000000;
    static constexpr int kLayers = 6;
    static constexpr int kKeyLength = 32;
    static constexpr int kBoxSlots = 101;  // the superblock boxes and the outside pseudo-box
    static constexpr int kBoxList = 10;    // element numbers per box list

    template <class T, int N>
    using Table = std::array<T, N + 1>;  // indexed 1 .. N
    template <class T>
    using PerOrder = std::array<Table<T, kMaxOrders>, kMaxNodes + 1>;  // [e][k]

    // Series group.
    Table<std::int32_t, kMaxNodes> eldof{};
    PerOrder<std::int32_t> elnearptr{};
    PerOrder<std::int32_t> elnearcount{};
    PerOrder<std::int32_t> elfcorrptr{};
    PerOrder<std::int32_t> elfcorrcount{};
    PerOrder<std::int32_t> elfexpptr{};
    PerOrder<std::int32_t> elfexpcount{};
    Table<std::int32_t, kMaxNodes> elneartotptr{};
    Table<std::int32_t, kMaxNodes> elneartotcount{};
    Table<std::int32_t, kMaxNodes> elfcorrtotptr{};
    Table<std::int32_t, kMaxNodes> elfcorrtotcount{};
    Table<std::int32_t, kMaxNodes> elfexptotptr{};
    Table<std::int32_t, kMaxNodes> elfexptotcount{};
    std::int32_t nreal = 0;
    Table<std::int32_t, kMaxStrings> strrealptr{};
    std::int32_t ncomplex = 0;
    Table<std::int32_t, kMaxStrings> strcomplexptr{};

    // String and element group.
    std::int32_t nstr = 0;
    std::array<Table<std::int32_t, kCuKindCount>, kLayers + 1> nstrlk{};  // [layer][kind]
    Table<std::int32_t, kMaxStrings> strgeom{};
    Table<std::int32_t, kMaxStrings> strnnode{};
    Table<std::int32_t, kMaxStrings> strnel{};
    Table<std::int32_t, kMaxStrings> strlayer{};
    Table<std::int32_t, kMaxStrings> strkind{};
    Table<Logical, kMaxStrings> stropen{};
    std::array<Table<Logical, 2>, kMaxStrings + 1> strtypeflags{};  // [s][flag]
    std::array<std::array<Table<std::int32_t, kMaxStrings>, kCuKindCount + 1>, kLayers + 1>
        strlk{};  // [layer][kind][position]
    Table<std::int32_t, kMaxStrings> strelptr{};
    Table<Logical, kMaxNodes> eltip{};
    Table<Logical, kMaxNodes> elstraight{};
    Table<std::int32_t, kMaxNodes> icueltprev{};
    Table<std::int32_t, kMaxNodes> icueltnext{};
    Table<std::int32_t, kMaxNodes> elistring{};
    std::array<Table<Logical, 2>, kMaxNodes + 1> nodestrengthflags{};  // [node][imu]
    Table<Logical, kMaxStrings> strqunknown{};
    Table<std::int32_t, kMaxStrings> strstartnode{};

    // Data points and control points.
    Table<std::int32_t, kMaxStrings> strdpptr{};
    Table<std::int32_t, kMaxStrings> strndp{};
    Table<std::int32_t, kMaxDataPoints> dpel{};
    // The label a data point was given with, blank without one: the engine's copy of the label
    // its String Data point shows in the window, which model scripts write after the values.
    Table<LabelText, kMaxDataPoints> dplabel{};
    Table<std::int32_t, kMaxStrings> strcpptr{};
    Table<std::int32_t, kMaxStrings> strncp{};
    Table<std::int32_t, kMaxControlPoints> cpel{};

    // Keys.
    Table<FixedText<kKeyLength>, kMaxStrings> strkey{};

    // Superblocks: carried by the solution file only.
    std::array<Table<std::int32_t, kBoxList>, kBoxSlots + 1> jcusbptr{};  // [box][i]
    Table<std::int32_t, kBoxSlots> mcusbtot{};
    std::array<Table<std::int32_t, kLayers>, kBoxSlots + 1> mcusb{};  // [box][layer]
    Table<std::int32_t, kMaxNodes> jcusbptrfar{};

    // Reals.
    Table<double, kMaxNodes> eloverspec{};
    Table<double, kMaxNodes> elarclength{};
};

extern QvCuStorRecord QvCuStor;

// The module's settings: the last four travel with the solution file.
struct QvCuRecord {
    std::int32_t dofDefault = 2;   // Chebyshev orders of the elements of new strings (DOF)
    double overspecDefault = 2.0;  // overspecification factor of new elements (OVERSPEC)
    Logical drawNodes = kFalse;    // nodal points are plotted in the layout
    Logical solved = kFalse;       // multi-resistance strings judge by the computed heads
    float sbFar = 0.65f;           // half the SBFAR value R
    float sbTr = 15.0f;            // the SBTR value
    // The range of the SD/CUREL-CHECK menu, shared with its control report: kind 1..10, first and
    // last position in the layer's list of strings of that kind, the layer.
    std::int32_t checkKind = cukindnumber(CurvilinearKind::kLeaky);  // the first kind
    std::int32_t checkFirst = 1;
    std::int32_t checkLast = 0;
    std::int32_t checkLayer = 1;
};

extern QvCuRecord QvCu;

// Getters and setters of the record's items with one index (and of the counts without one):
// custget<item>(index) returns the value and tests nothing, lfcustput<item>(index, value)
// stores it and returns true.
#define ZYFON_CU_RECORD_ITEM(item, Type)                         \
    inline Type custget##item(std::int32_t i) {                  \
        return QvCuStor.item[i];                                 \
    }                                                            \
    inline Logical lfcustput##item(std::int32_t i, Type value) { \
        QvCuStor.item[i] = value;                                \
        return kTrue;                                            \
    }
#define ZYFON_CU_RECORD_ORDER_ITEM(item)                                                 \
    inline std::int32_t custget##item(std::int32_t k, std::int32_t e) {                  \
        return QvCuStor.item[e][k];                                                      \
    }                                                                                    \
    inline Logical lfcustput##item(std::int32_t k, std::int32_t e, std::int32_t value) { \
        QvCuStor.item[e][k] = value;                                                     \
        return kTrue;                                                                    \
    }
ZYFON_CU_RECORD_ITEM(eldof, std::int32_t)
ZYFON_CU_RECORD_ORDER_ITEM(elnearptr)
ZYFON_CU_RECORD_ORDER_ITEM(elnearcount)
ZYFON_CU_RECORD_ORDER_ITEM(elfcorrptr)
ZYFON_CU_RECORD_ORDER_ITEM(elfcorrcount)
ZYFON_CU_RECORD_ORDER_ITEM(elfexpptr)
ZYFON_CU_RECORD_ORDER_ITEM(elfexpcount)
ZYFON_CU_RECORD_ITEM(elneartotptr, std::int32_t)
ZYFON_CU_RECORD_ITEM(elneartotcount, std::int32_t)
ZYFON_CU_RECORD_ITEM(elfcorrtotptr, std::int32_t)
ZYFON_CU_RECORD_ITEM(elfcorrtotcount, std::int32_t)
ZYFON_CU_RECORD_ITEM(elfexptotptr, std::int32_t)
ZYFON_CU_RECORD_ITEM(elfexptotcount, std::int32_t)
ZYFON_CU_RECORD_ITEM(strrealptr, std::int32_t)
ZYFON_CU_RECORD_ITEM(strcomplexptr, std::int32_t)
ZYFON_CU_RECORD_ITEM(strgeom, std::int32_t)
ZYFON_CU_RECORD_ITEM(strnnode, std::int32_t)
ZYFON_CU_RECORD_ITEM(strnel, std::int32_t)
ZYFON_CU_RECORD_ITEM(strlayer, std::int32_t)
ZYFON_CU_RECORD_ITEM(strkind, std::int32_t)
ZYFON_CU_RECORD_ITEM(stropen, Logical)
ZYFON_CU_RECORD_ITEM(strelptr, std::int32_t)
ZYFON_CU_RECORD_ITEM(eltip, Logical)
ZYFON_CU_RECORD_ITEM(elstraight, Logical)
ZYFON_CU_RECORD_ITEM(icueltprev, std::int32_t)
ZYFON_CU_RECORD_ITEM(icueltnext, std::int32_t)
ZYFON_CU_RECORD_ITEM(elistring, std::int32_t)
ZYFON_CU_RECORD_ITEM(strqunknown, Logical)
ZYFON_CU_RECORD_ITEM(strstartnode, std::int32_t)
ZYFON_CU_RECORD_ITEM(strdpptr, std::int32_t)
ZYFON_CU_RECORD_ITEM(strndp, std::int32_t)
ZYFON_CU_RECORD_ITEM(dpel, std::int32_t)
ZYFON_CU_RECORD_ITEM(dplabel, LabelText)
ZYFON_CU_RECORD_ITEM(strcpptr, std::int32_t)
ZYFON_CU_RECORD_ITEM(strncp, std::int32_t)
ZYFON_CU_RECORD_ITEM(cpel, std::int32_t)
ZYFON_CU_RECORD_ITEM(eloverspec, double)
ZYFON_CU_RECORD_ITEM(elarclength, double)
#undef ZYFON_CU_RECORD_ITEM
#undef ZYFON_CU_RECORD_ORDER_ITEM

inline std::int32_t custgetnreal() {
    return QvCuStor.nreal;
}
inline std::int32_t custgetncomplex() {
    return QvCuStor.ncomplex;
}
inline std::int32_t custgetnstr() {
    return QvCuStor.nstr;
}
// Counts with a limit: above it nothing is stored and the fatal allocation report ends the
// program.
Logical lfcustputnstr(std::int32_t n);
Logical lfcustputnreal(std::int32_t n);
Logical lfcustputncomplex(std::int32_t n);

inline std::int32_t custgetnstrlk(std::int32_t layer, std::int32_t kind) {
    return QvCuStor.nstrlk[layer][kind];
}
inline Logical lfcustputnstrlk(std::int32_t layer, std::int32_t kind, std::int32_t value) {
    QvCuStor.nstrlk[layer][kind] = value;
    return kTrue;
}
inline std::int32_t custgetstrlk(std::int32_t p, std::int32_t layer, std::int32_t kind) {
    return QvCuStor.strlk[layer][kind][p];
}
inline Logical lfcustputstrlk(std::int32_t p, std::int32_t layer, std::int32_t kind,
                              std::int32_t value) {
    QvCuStor.strlk[layer][kind][p] = value;
    return kTrue;
}
inline Logical custgetstrtypeflags(std::int32_t s, std::int32_t flag) {
    return QvCuStor.strtypeflags[s][flag];
}
inline Logical lfcustputstrtypeflags(std::int32_t s, std::int32_t flag, Logical value) {
    QvCuStor.strtypeflags[s][flag] = value;
    return kTrue;
}
inline Logical custgetnodestrengthflags(std::int32_t imu, std::int32_t node) {
    return QvCuStor.nodestrengthflags[node][imu];
}
inline Logical lfcustputnodestrengthflags(std::int32_t imu, std::int32_t node, Logical value) {
    QvCuStor.nodestrengthflags[node][imu] = value;
    return kTrue;
}
// Superblock tables: a value above 32767 ends the program with the size report naming the table.
inline std::int32_t custgetjcusbptr(std::int32_t i, std::int32_t box) {
    return QvCuStor.jcusbptr[box][i];
}
inline std::int32_t custgetmcusbtot(std::int32_t box) {
    return QvCuStor.mcusbtot[box];
}
inline std::int32_t custgetmcusb(std::int32_t box, std::int32_t layer) {
    return QvCuStor.mcusb[box][layer];
}
inline std::int32_t custgetjcusbptrfar(std::int32_t node) {
    return QvCuStor.jcusbptrfar[node];
}
Logical lfcustputjcusbptr(std::int32_t i, std::int32_t box, std::int32_t value);
Logical lfcustputmcusbtot(std::int32_t box, std::int32_t value);
Logical lfcustputmcusb(std::int32_t box, std::int32_t layer, std::int32_t value);
Logical lfcustputjcusbptrfar(std::int32_t node, std::int32_t value);

// The 32 characters of string s's key.
void custgetstrkey(std::int32_t s, FixedText<QvCuStorRecord::kKeyLength>& key);
// String s at most 250, else the fatal allocation report.
Logical lfcustputstrkey(std::int32_t s, const FixedText<QvCuStorRecord::kKeyLength>& key);

// Setters of the front-end items: a store that the front end cannot take makes the fatal
// allocation report. lfcustputelz, lfcustputdpz and lfcustputcpz first refuse a node above
// 2500, a data point above 5000 and a control point above 110000 with the same report.
#define ZYFON_CU_SINGLE_SETTER(item, Value) \
    Logical lfcustput##item(std::int32_t i, const Value& value);
#define ZYFON_CU_REAL_SETTER(item) ZYFON_CU_SINGLE_SETTER(item, double)
#define ZYFON_CU_COMPLEX_SETTER(item) ZYFON_CU_SINGLE_SETTER(item, Complex)
#define ZYFON_CU_POINT_PAIR_SETTER(item) \
    Logical lfcustput##item(std::int32_t i, std::int32_t selector, const double& value);
#define ZYFON_CU_COEFFICIENT_SETTER(item, Value) \
    Logical lfcustput##item(std::int32_t k, std::int32_t imu, std::int32_t e, const Value& value);
#define ZYFON_CU_REAL_COEFFICIENT_SETTER(item) ZYFON_CU_COEFFICIENT_SETTER(item, double)
#define ZYFON_CU_COMPLEX_COEFFICIENT_SETTER(item) ZYFON_CU_COEFFICIENT_SETTER(item, Complex)
ZYFON_CU_REAL_ITEMS(ZYFON_CU_REAL_SETTER)
ZYFON_CU_COMPLEX_ITEMS(ZYFON_CU_COMPLEX_SETTER)
ZYFON_CU_POINT_PAIR_ITEMS(ZYFON_CU_POINT_PAIR_SETTER)
ZYFON_CU_REAL_COEFFICIENT_ITEMS(ZYFON_CU_REAL_COEFFICIENT_SETTER)
ZYFON_CU_COMPLEX_COEFFICIENT_ITEMS(ZYFON_CU_COMPLEX_COEFFICIENT_SETTER)
#undef ZYFON_CU_SINGLE_SETTER
#undef ZYFON_CU_REAL_SETTER
#undef ZYFON_CU_COMPLEX_SETTER
#undef ZYFON_CU_POINT_PAIR_SETTER
#undef ZYFON_CU_COEFFICIENT_SETTER
#undef ZYFON_CU_REAL_COEFFICIENT_SETTER
#undef ZYFON_CU_COMPLEX_COEFFICIENT_SETTER
Logical lfcustputnodestrength(std::int32_t imu, std::int32_t node, const double& value);
Logical lfcustputelcoef(std::int32_t order, std::int32_t e, const double& value);

// Vector forms: n consecutive coefficients of a node function (k = 1 .. n) or pool entries
// (start .. start + n - 1). A getter moves nothing for n <= 0 and ends the program with the fatal
// read report when n exceeds the capacity (the size of `values`).
void custgetelfnearvec(std::int32_t n, std::int32_t imu, std::int32_t e, std::span<double> values);
void custgetelgnearvec(std::int32_t n, std::int32_t imu, std::int32_t e, std::span<double> values);
void custgetelffcorrvec(std::int32_t n, std::int32_t imu, std::int32_t e,
                        std::span<Complex> values);
void custgetelffexpvec(std::int32_t n, std::int32_t imu, std::int32_t e, std::span<Complex> values);
void custgetelgfcorrvec(std::int32_t n, std::int32_t imu, std::int32_t e,
                        std::span<Complex> values);
void custgetelgfexpvec(std::int32_t n, std::int32_t imu, std::int32_t e, std::span<Complex> values);
void custgetrealpoolvec(std::int32_t n, std::int32_t start, std::span<double> values);
void custgetcomplexpoolvec(std::int32_t n, std::int32_t start, std::span<Complex> values);
void lfcustputelfnearvec(std::int32_t n, std::int32_t imu, std::int32_t e,
                         std::span<const double> values);
void lfcustputelgnearvec(std::int32_t n, std::int32_t imu, std::int32_t e,
                         std::span<const double> values);
void lfcustputelffcorrvec(std::int32_t n, std::int32_t imu, std::int32_t e,
                          std::span<const Complex> values);
void lfcustputelffexpvec(std::int32_t n, std::int32_t imu, std::int32_t e,
                         std::span<const Complex> values);
void lfcustputelgfcorrvec(std::int32_t n, std::int32_t imu, std::int32_t e,
                          std::span<const Complex> values);
void lfcustputelgfexpvec(std::int32_t n, std::int32_t imu, std::int32_t e,
                         std::span<const Complex> values);
void lfcustputrealpoolvec(std::int32_t n, std::int32_t start, std::span<const double> values);
void lfcustputcomplexpoolvec(std::int32_t n, std::int32_t start, std::span<const Complex> values);

// Fatal reports: "+++ERROR WHILE USING MEMORY FOR CURVILINEAR ELEMENTS+++" and
// "+++ERROR DURING ALLOCATION OF MEMORY FOR 'CURVILINEAR ELEMENTS+++"; neither returns.
[[noreturn]] void custreaderror();
[[noreturn]] void custallocerror();

// The change flag the front end polls, and the limits it asks before it creates strings, nodes
// and data points.
Logical cugetsync();
void cusetsync(Logical flag);
inline std::int32_t custmaxstrings() {
    return QvCuStorRecord::kMaxStrings;
}
inline std::int32_t custmaxnodes() {
    return QvCuStorRecord::kMaxNodes;
}
inline std::int32_t custmaxdatapoints() {
    return QvCuStorRecord::kMaxDataPoints;
}

// Blanks the labels of all data points: a solution file carries none.
void cublankdplabels();

// Removes all curvilinear strings: the tables as a new session has them (QvCuStorRecord{}), the
// solved flag false, the check range kind 1, positions 1 to 0 in layer 1, the change flag true and
// the solution invalid. DOF, OVERSPEC, DRAWNODE, SBFAR and SBTR stay.
void cureset();

}  // namespace zyfon
