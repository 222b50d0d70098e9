/*
 * Holds the one store of curvilinear strings and the module's settings, together with the
 * accessors that can fail. A setter either compares its index or count with a fixed limit or
 * passes the value to the front end's store, and a refusal ends the program instead of returning
 * false. Macros generate most setters from item lists, and the vector forms are loops over the
 * single-value accessors. cureset brings the tables back to their fresh state, raises the change
 * flag and invalidates the solution.
 */
#include "engine/elements/curvilinear/curvilinear_record.h"

#include "engine/base/fresh_record.h"
#include "engine/bridge/stubs.h"
#include "engine/elements/common/index_limit.h"
#include "engine/solver/solver_state.h"

namespace zyfon {

constinit QvCuStorRecord QvCuStor;
QvCuRecord QvCu;

namespace {

Logical cuChanged = kFalse;  // the curvilinear strings changed since the front end took them

// Gives the front end's answer the form the setters promise: kTrue, or no return at all, since
// custallocerror ends the program. Callers therefore have no failure to handle.
Logical storedOrFatal(bool stored) {
    if (!stored) custallocerror();
    return kTrue;
}

// Moves values(k) = get(k), k = 1 .. n, after the capacity check of the vector readers.
template <class T, class Get>
void readVector(std::int32_t n, std::span<T> values, Get get) {
    // Tested before the first value is moved, so a span that is too short is not partly filled: n
    // = 12 with room for 10 ends the program at once. With n of 0 or less the loop does not run.
    // Items count from 1, the span from 0.
    if (n > static_cast<std::int32_t>(values.size())) custreaderror();
    for (std::int32_t k = 1; k <= n; ++k) values[static_cast<std::size_t>(k - 1)] = get(k);
}

// Makes no size test of its own, unlike readVector: the caller must pass a span of at least n
// values.
template <class T, class Put>
void writeVector(std::int32_t n, std::span<const T> values, Put put) {
    for (std::int32_t k = 1; k <= n; ++k) put(k, values[static_cast<std::size_t>(k - 1)]);
}

}  // namespace

// Declared as not returning, so DUMPMODELANDSTOP must not come back. readVector depends on this,
// as it goes straight on to the copy after its test.
void custreaderror() {
    DUMPMODELANDSTOP(
        FixedText<kBridgeMessageLength>("+++ERROR WHILE USING MEMORY FOR CURVILINEAR ELEMENTS+++")
            .view());
}

void custallocerror() {
    DUMPMODELANDSTOP(FixedText<kBridgeMessageLength>(
                         "+++ERROR DURING ALLOCATION OF MEMORY FOR 'CURVILINEAR ELEMENTS+++")
                         .view());
}

// The limit itself is allowed: 250 strings are stored, 251 end the program with the old count
// still in place. The tables have one slot more than the limit, so number 250 is a valid index.
// The two pool counts below follow the same pattern.
Logical lfcustputnstr(std::int32_t n) {
    if (n > QvCuStorRecord::kMaxStrings) custallocerror();
    QvCuStor.nstr = n;
    return kTrue;
}

Logical lfcustputnreal(std::int32_t n) {
    if (n > QvCuStorRecord::kMaxReal) custallocerror();
    QvCuStor.nreal = n;
    return kTrue;
}

Logical lfcustputncomplex(std::int32_t n) {
    if (n > QvCuStorRecord::kMaxComplex) custallocerror();
    QvCuStor.ncomplex = n;
    return kTrue;
}

namespace {

// The 32767 rule of the superblock tables.
Logical storeIndex(std::int32_t& slot, std::int32_t value, std::string_view table) {
    // A value equal to the limit is still stored: 32767 passes, 32768 goes to qvmaxsize with the
    // table's name. Values below zero are not tested.
    if (value > kMaxStoredIndex) qvmaxsize(table);
    slot = value;
    return kTrue;
}

}  // namespace

// The arguments come as item, then box, but the table is indexed by box first. lfcustputmcusb
// takes its arguments in table order.
Logical lfcustputjcusbptr(std::int32_t i, std::int32_t box, std::int32_t value) {
    return storeIndex(QvCuStor.jcusbptr[box][i], value, "jcusbptr");
}

Logical lfcustputmcusbtot(std::int32_t box, std::int32_t value) {
    return storeIndex(QvCuStor.mcusbtot[box], value, "mcusbtot");
}

Logical lfcustputmcusb(std::int32_t box, std::int32_t layer, std::int32_t value) {
    return storeIndex(QvCuStor.mcusb[box][layer], value, "mcusb");
}

Logical lfcustputjcusbptrfar(std::int32_t node, std::int32_t value) {
    return storeIndex(QvCuStor.jcusbptrfar[node], value, "jcusbptrfar");
}

void custgetstrkey(std::int32_t s, FixedText<QvCuStorRecord::kKeyLength>& key) {
    key = QvCuStor.strkey[s];
}

Logical lfcustputstrkey(std::int32_t s, const FixedText<QvCuStorRecord::kKeyLength>& key) {
    if (s > QvCuStorRecord::kMaxStrings) custallocerror();
    QvCuStor.strkey[s] = key;
    return kTrue;
}

// The item name is pasted into both the setter and the store call, so elanchor gives
// lfcustputelanchor, which calls custoreputelanchor. The value types must match the declarations
// that the header builds from its own macros.
#define ZYFON_CU_SINGLE_SETTER(item, Value)                       \
    Logical lfcustput##item(std::int32_t i, const Value& value) { \
        return storedOrFatal(custoreput##item(i, value));         \
    }
#define ZYFON_CU_REAL_SETTER(item) ZYFON_CU_SINGLE_SETTER(item, double)
#define ZYFON_CU_POINT_PAIR_SETTER(item)                                                  \
    Logical lfcustput##item(std::int32_t i, std::int32_t selector, const double& value) { \
        return storedOrFatal(custoreput##item(i, selector, value));                       \
    }
#define ZYFON_CU_COEFFICIENT_SETTER(item, Value)                              \
    Logical lfcustput##item(std::int32_t k, std::int32_t imu, std::int32_t e, \
                            const Value& value) {                             \
        return storedOrFatal(custoreput##item(k, imu, e, value));             \
    }
#define ZYFON_CU_REAL_COEFFICIENT_SETTER(item) ZYFON_CU_COEFFICIENT_SETTER(item, double)
#define ZYFON_CU_COMPLEX_COEFFICIENT_SETTER(item) ZYFON_CU_COEFFICIENT_SETTER(item, Complex)
// The single complex items are written out by name instead of taken from ZYFON_CU_COMPLEX_ITEMS,
// because the positions elz, dpz and cpz have their own definitions below with a limit test. An
// item added to that list needs a definition here by hand.
ZYFON_CU_REAL_ITEMS(ZYFON_CU_REAL_SETTER)
ZYFON_CU_POINT_PAIR_ITEMS(ZYFON_CU_POINT_PAIR_SETTER)
ZYFON_CU_REAL_COEFFICIENT_ITEMS(ZYFON_CU_REAL_COEFFICIENT_SETTER)
ZYFON_CU_COMPLEX_COEFFICIENT_ITEMS(ZYFON_CU_COMPLEX_COEFFICIENT_SETTER)
ZYFON_CU_SINGLE_SETTER(elbigg, Complex)
ZYFON_CU_SINGLE_SETTER(complexpool, Complex)
ZYFON_CU_SINGLE_SETTER(elanchor, Complex)
#undef ZYFON_CU_SINGLE_SETTER
#undef ZYFON_CU_REAL_SETTER
#undef ZYFON_CU_POINT_PAIR_SETTER
#undef ZYFON_CU_COEFFICIENT_SETTER
#undef ZYFON_CU_REAL_COEFFICIENT_SETTER
#undef ZYFON_CU_COMPLEX_COEFFICIENT_SETTER

// Positions: the index is tested against the engine's limit before the front end sees it.
Logical lfcustputelz(std::int32_t node, const Complex& value) {
    if (node > QvCuStorRecord::kMaxNodes) custallocerror();
    return storedOrFatal(custoreputelz(node, value));
}

Logical lfcustputdpz(std::int32_t point, const Complex& value) {
    if (point > QvCuStorRecord::kMaxDataPoints) custallocerror();
    return storedOrFatal(custoreputdpz(point, value));
}

Logical lfcustputcpz(std::int32_t point, const Complex& value) {
    if (point > QvCuStorRecord::kMaxControlPoints) custallocerror();
    return storedOrFatal(custoreputcpz(point, value));
}

Logical lfcustputnodestrength(std::int32_t imu, std::int32_t node, const double& value) {
    return storedOrFatal(custoreputnodestrength(imu, node, value));
}

Logical lfcustputelcoef(std::int32_t order, std::int32_t e, const double& value) {
    return storedOrFatal(custoreputelcoef(order, e, value));
}

// Makes a getter and a setter for a run of coefficients 1 to n of strength imu at e: with n = 3,
// values[0] to values[2] go to k = 1, 2 and 3. Each value passes through lfcustput, so each has
// its own store check, and a refusal part way ends the program after the earlier ones were stored.
#define ZYFON_CU_COEFFICIENT_VECTORS(item, Value)                                            \
    void custget##item##vec(std::int32_t n, std::int32_t imu, std::int32_t e,                \
                            std::span<Value> values) {                                       \
        readVector(n, values, [&](std::int32_t k) { return custget##item(k, imu, e); });     \
    }                                                                                        \
    void lfcustput##item##vec(std::int32_t n, std::int32_t imu, std::int32_t e,              \
                              std::span<const Value> values) {                               \
        writeVector(n, values,                                                               \
                    [&](std::int32_t k, const Value& v) { lfcustput##item(k, imu, e, v); }); \
    }
#define ZYFON_CU_REAL_COEFFICIENT_VECTORS(item) ZYFON_CU_COEFFICIENT_VECTORS(item, double)
#define ZYFON_CU_COMPLEX_COEFFICIENT_VECTORS(item) ZYFON_CU_COEFFICIENT_VECTORS(item, Complex)
ZYFON_CU_REAL_COEFFICIENT_ITEMS(ZYFON_CU_REAL_COEFFICIENT_VECTORS)
ZYFON_CU_COMPLEX_COEFFICIENT_ITEMS(ZYFON_CU_COMPLEX_COEFFICIENT_VECTORS)
#undef ZYFON_CU_COEFFICIENT_VECTORS
#undef ZYFON_CU_REAL_COEFFICIENT_VECTORS
#undef ZYFON_CU_COMPLEX_COEFFICIENT_VECTORS

void custgetrealpoolvec(std::int32_t n, std::int32_t start, std::span<double> values) {
    // start is the pool number of the first value and k counts from 1, hence the -1: start 101
    // with n = 4 reads entries 101 to 104. The other three pool forms count the same way.
    readVector(n, values, [&](std::int32_t k) { return custgetrealpool(start + k - 1); });
}

void custgetcomplexpoolvec(std::int32_t n, std::int32_t start, std::span<Complex> values) {
    readVector(n, values, [&](std::int32_t k) { return custgetcomplexpool(start + k - 1); });
}

void lfcustputrealpoolvec(std::int32_t n, std::int32_t start, std::span<const double> values) {
    writeVector(n, values,
                [&](std::int32_t k, const double& v) { lfcustputrealpool(start + k - 1, v); });
}

void lfcustputcomplexpoolvec(std::int32_t n, std::int32_t start, std::span<const Complex> values) {
    writeVector(n, values,
                [&](std::int32_t k, const Complex& v) { lfcustputcomplexpool(start + k - 1, v); });
}

// Reading does not clear the flag; it stays true until cusetsync is called with false.
Logical cugetsync() {
    return cuChanged;
}

void cusetsync(Logical flag) {
    cuChanged = flag;
}

void cublankdplabels() {
    // Covers the whole table, not just the points in use, so no old label turns up when a later
    // string takes over a point number.
    QvCuStor.dplabel.fill(LabelText{});
}

void cureset() {
    // A fresh record: nothing of the strings before stays in the tables (a model entered or read
    // next solves as in a new session, and no number of theirs is walked again). The module's
    // settings stay, as its menu keeps them; the solved flag and the check range start again.
    freshRecordFrom(QvCuStor);
    // The settings are copied out first because the next line overwrites them all. A field not
    // copied back below returns to its default, as solved and the check range do, so a new setting
    // that should outlive a reset needs its own line here.
    const QvCuRecord kept = QvCu;
    QvCu = QvCuRecord{};
    QvCu.dofDefault = kept.dofDefault;
    QvCu.overspecDefault = kept.overspecDefault;
    QvCu.drawNodes = kept.drawNodes;
    QvCu.sbFar = kept.sbFar;
    QvCu.sbTr = kept.sbTr;
    // Done last, when the tables are already empty: the flag announces the change to the front
    // end, and the solution no longer fits the model without its strings.
    cusetsync(kTrue);
    soinvalidate();
}

}  // namespace zyfon
