/*
 * Holds the one instance of the varel state record and gives other code its get and put functions.
 * A call hands over 1-based numbers, which are turned round into the record's nesting with the
 * boundary outermost, and one entry is read or written. The put functions return kTrue whatever
 * the value. Indices are used as they come, so the caller keeps them within the table sizes of the
 * record. Pointer tables and their used-slot counts are stored by separate calls, and a caller
 * that adds a slot has to update both.
 */
#include "engine/elements/varel/varel_record.h"

#include <string_view>

#include "engine/elements/common/index_limit.h"

namespace zyfon {

// With constinit the record has its starting values before dynamic initialisers in other source
// files run, so they may read it. The default member initializers must stay constant expressions
// for this to compile.
constinit QvQvRecord QvQv;

namespace {

// The 32767 rule: the value, not the index, is compared.
Logical qvStoreIndex(std::int32_t& slot, std::int32_t value, std::string_view table) {
    // The limit itself still fits: 32767 is stored, while 32768 goes to qvmaxsize with the table's
    // name for the message.
    if (value > kMaxStoredIndex) qvmaxsize(table);
    slot = value;
    return kTrue;
}

// Has the parameters of qvStoreIndex, table name included, so that one conditional expression can
// choose between the two functions.
Logical qvStore(std::int32_t& slot, std::int32_t value, std::string_view /*table*/) {
    slot = value;
    return kTrue;
}

// Does not subtract 1: tables indexed 1 to N have N + 1 entries, so point 7 is entry 7.
constexpr std::size_t recordAt(std::int32_t i) {
    return static_cast<std::size_t>(i);
}

}  // namespace

std::int32_t qvgetnel() {
    return QvQv.nel;
}
std::int32_t qvgetngiven() {
    return QvQv.ngiven;
}
std::int32_t qvgetnunknown() {
    return QvQv.nunknown;
}
std::int32_t qvgetncont() {
    return QvQv.ncont;
}
std::int32_t qvgetnconst() {
    return QvQv.nconst;
}
// The count puts change the number alone. Entries of the points or polygons that a larger count
// takes in must be filled by their own calls.
Logical lfqvputnel(std::int32_t value) {
    QvQv.nel = value;
    return kTrue;
}
Logical lfqvputngiven(std::int32_t value) {
    QvQv.ngiven = value;
    return kTrue;
}
Logical lfqvputnunknown(std::int32_t value) {
    QvQv.nunknown = value;
    return kTrue;
}
Logical lfqvputncont(std::int32_t value) {
    QvQv.ncont = value;
    return kTrue;
}
Logical lfqvputnconst(std::int32_t value) {
    QvQv.nconst = value;
    return kTrue;
}

// Arguments come with the slot first, storage has it last: qvgetjqvptrs(3, 2, 1) reads
// jqvptrs[1][2][3], the third slot of layer 2 on the top. The table's name also becomes the text
// that the limit message shows.
#define ZYFON_QV_SLOT_TABLE(table)                                                            \
    std::int32_t qvget##table(std::int32_t slot, std::int32_t layer, std::int32_t boundary) { \
        return QvQv.table[recordAt(boundary)][recordAt(layer)][recordAt(slot)];               \
    }                                                                                         \
    Logical lfqvput##table(std::int32_t slot, std::int32_t layer, std::int32_t boundary,      \
                           std::int32_t value) {                                              \
        return qvStoreIndex(QvQv.table[recordAt(boundary)][recordAt(layer)][recordAt(slot)],  \
                            value, #table);                                                   \
    }
ZYFON_QV_SLOT_TABLE(jqvptrs)
ZYFON_QV_SLOT_TABLE(jqvptrr)
ZYFON_QV_SLOT_TABLE(jqvptrmr)
ZYFON_QV_SLOT_TABLE(jqvptrsc)
#undef ZYFON_QV_SLOT_TABLE

#define ZYFON_QV_SIDE_COUNT(table)                                                          \
    std::int32_t qvget##table(std::int32_t layer, std::int32_t boundary) {                  \
        return QvQv.table[recordAt(boundary)][recordAt(layer)];                             \
    }                                                                                       \
    Logical lfqvput##table(std::int32_t layer, std::int32_t boundary, std::int32_t value) { \
        QvQv.table[recordAt(boundary)][recordAt(layer)] = value;                            \
        return kTrue;                                                                       \
    }
ZYFON_QV_SIDE_COUNT(nptrs)
ZYFON_QV_SIDE_COUNT(nptrr)
ZYFON_QV_SIDE_COUNT(nptrmr)
ZYFON_QV_SIDE_COUNT(nptrsc)
ZYFON_QV_SIDE_COUNT(npaptr)
#undef ZYFON_QV_SIDE_COUNT

std::int32_t qvgetjqvptrl(std::int32_t slot, std::int32_t boundary) {
    // No layer is needed here, since separating boundary s already fixes the layers s and s + 1.
    return QvQv.jqvptrl[recordAt(boundary)][recordAt(slot)];
}
Logical lfqvputjqvptrl(std::int32_t slot, std::int32_t boundary, std::int32_t value) {
    return qvStoreIndex(QvQv.jqvptrl[recordAt(boundary)][recordAt(slot)], value, "jqvptrl");
}
std::int32_t qvgetnptrl(std::int32_t boundary) {
    return QvQv.nptrl[recordAt(boundary)];
}
Logical lfqvputnptrl(std::int32_t boundary, std::int32_t value) {
    QvQv.nptrl[recordAt(boundary)] = value;
    return kTrue;
}

// The rule column picks the store function. Tables marked 0 can hold more than 32767:
// iqvpointerendcont runs up to 45000 control points, and the rule would end the program for a
// model within its limits.
#define ZYFON_QV_INDEX_DEFINE(table, Type, rule)                                        \
    Type qvget##table(std::int32_t i) {                                                 \
        return QvQv.table[recordAt(i)];                                                 \
    }                                                                                   \
    Logical lfqvput##table(std::int32_t i, Type value) {                                \
        return (rule ? qvStoreIndex : qvStore)(QvQv.table[recordAt(i)], value, #table); \
    }
// Uses the list that also makes the declarations, so a table added there gets both accessors at
// once.
ZYFON_QV_INDEX_TABLES(ZYFON_QV_INDEX_DEFINE)
#undef ZYFON_QV_INDEX_DEFINE

Logical lfqvputnextra(std::int32_t polygon, std::int32_t value) {
    QvQv.nextra[recordAt(polygon)] = value;
    return kTrue;
}
Logical lfqvputjqvtype(std::int32_t point, std::int32_t value) {
    return qvStoreIndex(QvQv.jqvtype[recordAt(point)], value, "jqvtype");
}

#define ZYFON_QV_FLAG(getter, setter, table)        \
    Logical getter(std::int32_t i) {                \
        return QvQv.table[recordAt(i)];             \
    }                                               \
    Logical setter(std::int32_t i, Logical value) { \
        QvQv.table[recordAt(i)] = value;            \
        return kTrue;                               \
    }
ZYFON_QV_FLAG(lfqvptflag, lfqvputptflag, ptflag)
ZYFON_QV_FLAG(lfqvuseat, lfqvputuseat, useat)
ZYFON_QV_FLAG(lfqvsingle, lfqvputsingle, single)
ZYFON_QV_FLAG(lfqvpepoly, lfqvputpepoly, pepoly)
#undef ZYFON_QV_FLAG

std::int32_t qvgetlabelword(std::int32_t word, std::int32_t point) {
    // Only the word number is shifted: word 1 of point 7 is label[7][0].
    return QvQv.label[recordAt(point)][recordAt(word - 1)];
}
Logical lfqvputlabel(std::int32_t word, std::int32_t point, std::int32_t value) {
    QvQv.label[recordAt(point)][recordAt(word - 1)] = value;
    return kTrue;
}
std::int32_t qvgetlabelcword(std::int32_t word, std::int32_t element) {
    return QvQv.labelc[recordAt(element)][recordAt(word - 1)];
}
Logical lfqvputlabelc(std::int32_t word, std::int32_t element, std::int32_t value) {
    QvQv.labelc[recordAt(element)][recordAt(word - 1)] = value;
    return kTrue;
}

namespace {

// Here `words` is the start of the caller's whole table, not of one column: n = 3 fills words[8]
// to words[11], so the table needs room for at least 4 n values.
void qvCopyLabel(const PackedLabel& label, std::int32_t n, std::int32_t* words) {
    for (std::size_t w = 0; w < label.size(); ++w) words[4 * recordAt(n - 1) + w] = label[w];
}

}  // namespace

void qvgetlabel(std::int32_t point, std::int32_t* words) {
    qvCopyLabel(QvQv.label[recordAt(point)], point, words);
}
void qvgetlabelc(std::int32_t element, std::int32_t* words) {
    qvCopyLabel(QvQv.labelc[recordAt(element)], element, words);
}

std::int32_t qvgetjqvpaptr(std::int32_t slot, std::int32_t polygon) {
    return QvQv.jqvpaptr[recordAt(polygon)][recordAt(slot)];
}
// Value before polygon here, but lfqvputjqvpacont takes the point before the value. Both arguments
// are integers, so a swapped call compiles and writes the wrong entry.
Logical lfqvputjqvpaptr(std::int32_t slot, std::int32_t value, std::int32_t polygon) {
    QvQv.jqvpaptr[recordAt(polygon)][recordAt(slot)] = value;
    return kTrue;
}
Complex qvgetpapos(std::int32_t point) {
    return QvQv.papos[recordAt(point)];
}
Logical lfqvputpapos(Complex value, std::int32_t point) {
    QvQv.papos[recordAt(point)] = value;
    return kTrue;
}
double qvgetpavalue(std::int32_t point) {
    return QvQv.pavalue[recordAt(point)];
}
Logical lfqvputpavalue(double value, std::int32_t point) {
    QvQv.pavalue[recordAt(point)] = value;
    return kTrue;
}
std::int32_t qvgetpalayer(std::int32_t point) {
    return QvQv.palayer[recordAt(point)];
}
Logical lfqvputpalayer(std::int32_t value, std::int32_t point) {
    QvQv.palayer[recordAt(point)] = value;
    return kTrue;
}
std::int32_t qvgetjqvpacont(std::int32_t point) {
    return QvQv.jqvpacont[recordAt(point)];
}
Logical lfqvputjqvpacont(std::int32_t point, std::int32_t value) {
    QvQv.jqvpacont[recordAt(point)] = value;
    return kTrue;
}
std::int32_t qvgetpaaux(std::int32_t polygon) {
    return QvQv.paaux[recordAt(polygon)];
}
Logical lfqvputpaaux(std::int32_t value, std::int32_t polygon) {
    QvQv.paaux[recordAt(polygon)] = value;
    return kTrue;
}

// Reads nctrl and nextra, which the set-up fills, so it is valid only after that. Five points with
// two EXTRA marks give 5 - 2 + 1 = 4, or 6 when the polygon takes part in estimation. The
// single-point test comes first, so a lone point gives 1 in either case.
std::int32_t qvnparam(std::int32_t polygon) {
    const std::int32_t points = QvQv.nctrl[recordAt(polygon)];
    if (points == 1) return 1;
    if (isTrue(QvQv.pepoly[recordAt(polygon)])) return points + 1;
    return points - QvQv.nextra[recordAt(polygon)] + 1;
}

}  // namespace zyfon
