/*
 * Moves the whole curvilinear element block between its storage and an I/O unit, in one fixed
 * sequence of items that serves both reading and writing; the mode passed in decides which way
 * data goes. In cuio a count is transferred and checked first, because it gives the length of the
 * items that follow, and the numbers that point into other tables are checked once the tables they
 * point into have known sizes. A refusal resets the block through abortBlock and leaves its code
 * in the shared error argument. cucheckread tests the link to the string geometries separately,
 * since those are not part of this block. culayoutio uses the stored strings to send move and draw
 * points for one layer.
 */
#include "engine/elements/curvilinear/curvilinear_io.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/command/block_io.h"
#include "engine/command/format.h"
#include "engine/command/records.h"
#include "engine/draw/layout_codes.h"
#include "engine/elements/common/element_io.h"
#include "engine/elements/common/index_limit.h"
#include "engine/elements/curvilinear/curvilinear_maps.h"
#include "engine/elements/curvilinear/curvilinear_record.h"
#include "engine/elements/curvilinear/curvilinear_setup.h"
#include "engine/elements/curvilinear/storage_transfer.h"
#include "engine/elements/curvilinear/string_record.h"
#include "engine/model/aquifer.h"
#include "engine/model/input_bounds.h"
#include "engine/model/superblock.h"

namespace zyfon {

namespace {

using CuStor = QvCuStorRecord;

// Common end of the refusals here: cureset runs, then error becomes -2. The constant true lets
// callers write "refused && abortBlock(error)", so the reset happens just when the check on the
// left reports a refusal and the whole expression tells the caller to stop.
bool abortBlock(int& error) {
    cureset();
    error = -2;
    return true;
}

// A store the storage refuses (a count or position beyond its limit, an index above 32767).
bool storeRefused(int& error) {
    // The result follows iorefuse: the block is reset and the caller told to stop only if it
    // returns true.
    return iorefuse({"I/O OF CURVILINEAR ELEMENTS IS ABORTED"}, error) && abortBlock(error);
}

// Refuses a count outside the range up to maximum with a message that names it through what. It
// takes no mode, so counts on their way out to the unit are tested just like counts read in.
bool countRefused(std::int32_t count, std::int32_t maximum, const std::string& what, int& error) {
    return iocountrefused(count, maximum, what, error) && abortBlock(error);
}

// A count the storage checks itself: negative is refused by name, above the limit by the
// storage's refusal.
bool limitedCountRefused(std::int32_t count, std::int32_t limit, const std::string& what,
                         int& error) {
    // The two ends are reported differently: -1 goes to the named message with its limit, while
    // limit + 1 goes to the general storage refusal, which does not mention what. A count equal to
    // the limit passes.
    if (count < 0) return countRefused(count, limit, what, error);
    return count > limit && storeRefused(error);
}

// Per-string counts (string s's at s - 1): each one not negative, their sum within the limit.
// The sum.
bool perStringCountsRefused(const std::vector<std::int32_t>& counts, std::int32_t limit,
                            const std::string& what, std::int32_t& total, int& error) {
    // Restarted here, so whatever the caller had in total does not matter. Counts of 3, 0 and 4
    // leave 7 in it; after a refusal it holds just the part added so far and must not be used.
    total = 0;
    for (std::size_t s = 0; s < counts.size(); ++s) {
        const std::int32_t count = counts[s];
        if (count < 0) {
            // The index s starts at 0 but strings are numbered from 1, so a bad entry at s = 2 is
            // reported as string 3.
            return countRefused(count, limit,
                                what + format::integer(static_cast<std::int32_t>(s + 1), 4), error);
        }
        total += count;
        // Tested after each string rather than once at the end, so the walk stops at the first
        // string that takes the sum past the limit. A sum exactly at the limit is accepted.
        if (total > limit) return storeRefused(error);
    }
    return false;
}

// Index tables: values above 32767 are refused, and none is stored when one is.
template <class Get, class Put>
bool indexItemRefused(std::int32_t count, int unit, int mode, int& error, Get get, Put put) {
    // On reading, the values stay in this local list until every one has been compared with the
    // limit, so a bad entry late in the table leaves the stored table as it was. Outside a read
    // they came from the storage, and the limit test is skipped.
    const auto values = moveItem(count, unit, mode, error, get);
    for (const std::int32_t v : values) {
        if (mode == kIoRead && v > kMaxStoredIndex) return storeRefused(error);
    }
    storeItem(values, mode, put);
    return false;
}

// One node-function series of an element, moved through the vector forms.
template <class T, std::size_t N, class Get, class Put>
void transferSeries(int imu, int e, int unit, int mode, int& error, Get get, Put put) {
    // The array is filled from the storage before the transfer, so a write has its data ready; on
    // a read the transfer replaces the contents and put then hands them back. N fixes the length
    // in the file, so changing one of the term constants changes the format.
    std::array<T, N> values{};
    get(static_cast<std::int32_t>(N), imu, e, std::span<T>(values));
    // Picks the transfer by the size of one value: 8 bytes for double, 16 for Complex. A further
    // element type would have to match one of these two widths.
    if constexpr (sizeof(T) == 8) {
        iotransfer8(values.data(), static_cast<std::int32_t>(N), unit, mode, error);
    } else {
        iotransfer16(values.data(), static_cast<std::int32_t>(N), unit, mode, error);
    }
    if (mode == kIoRead) put(static_cast<std::int32_t>(N), imu, e, std::span<const T>(values));
}

// The three series of a node function (F of the start node, G of the end node).
struct NodeFunctionSeries {
    // The getters and putters take the number of terms, the imu index, the element and a span, in
    // that order, which is the call transferSeries makes. Near terms are real, while correction
    // and expansion terms are complex.
    void (*nearGet)(std::int32_t, std::int32_t, std::int32_t, std::span<double>);
    void (*nearPut)(std::int32_t, std::int32_t, std::int32_t, std::span<const double>);
    void (*correctionGet)(std::int32_t, std::int32_t, std::int32_t, std::span<Complex>);
    void (*correctionPut)(std::int32_t, std::int32_t, std::int32_t, std::span<const Complex>);
    void (*expansionGet)(std::int32_t, std::int32_t, std::int32_t, std::span<Complex>);
    void (*expansionPut)(std::int32_t, std::int32_t, std::int32_t, std::span<const Complex>);
};

// The position in this array is part of the file order: transferNodeFunctions walks it from front
// to back, so the F series precede the G series for the same element and imu.
constexpr std::array<NodeFunctionSeries, 2> kNodeFunctions{{
    {custgetelfnearvec, lfcustputelfnearvec, custgetelffcorrvec, lfcustputelffcorrvec,
     custgetelffexpvec, lfcustputelffexpvec},
    {custgetelgnearvec, lfcustputelgnearvec, custgetelgfcorrvec, lfcustputelgfcorrvec,
     custgetelgfexpvec, lfcustputelgfexpvec},
}};

// Each element puts out 2 imu values x 2 functions x 3 series = 12 runs of numbers. For element 1
// these begin with imu 1: F near, F correction, F expansion, then the same three for G, and only
// then imu 2. There are no counts between them, so a reader has to use the same nesting and the
// same term constants.
void transferNodeFunctions(std::int32_t nodes, int unit, int mode, int& error) {
    for (std::int32_t e = 1; e <= nodes; ++e) {
        for (int imu = 1; imu <= 2; ++imu) {
            for (const NodeFunctionSeries& f : kNodeFunctions) {
                transferSeries<double, kCuNodeNearTerms>(imu, e, unit, mode, error, f.nearGet,
                                                         f.nearPut);
                transferSeries<Complex, kCuNodeCorrectionTerms>(imu, e, unit, mode, error,
                                                                f.correctionGet, f.correctionPut);
                transferSeries<Complex, kCuExpansionTerms>(imu, e, unit, mode, error,
                                                           f.expansionGet, f.expansionPut);
            }
        }
    }
}

// Degrees of freedom of every element, then per element its coefficients and order tables.
bool ordersRefused(std::int32_t nodes, int unit, int mode, int& error) {
    // The whole list of degrees of freedom comes first in the file, ahead of any coefficients, so
    // all of them can be checked before one is used as a length.
    const auto dofs = moveItem(nodes, unit, mode, error, custgeteldof);
    for (std::int32_t e = 1; e <= nodes; ++e) {
        const std::int32_t dof = dofs[static_cast<std::size_t>(e - 1)];
        if (dof < 0) {
            return countRefused(dof, CuStor::kMaxOrders,
                                "ORDERS OF ELEMENT" + format::integer(e, 5), error);
        }
        // Too many orders get a message of their own that shows both the number found and the
        // maximum. Exactly kMaxOrders is accepted.
        if (dof > CuStor::kMaxOrders &&
            iorefuse({"+++CURVILINEAR ELEMENT POLYNOMIAL DEGREE OF FREEDOM IN RESTART FILE IS " +
                          format::integer(dof, 5),
                      ", AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (" +
                          format::integer(CuStor::kMaxOrders, 5) + "); I/O ABORTED+++"},
                     error)) {
            return abortBlock(error);
        }
    }
    // Has to come after the loop above and before the one below: the next loop reads each count
    // back with custgeteldof and uses it as the length of seven items, the coefficients and six
    // tables.
    storeItem(dofs, mode, lfcustputeldof);
    for (std::int32_t e = 1; e <= nodes; ++e) {
        const std::int32_t dof = custgeteldof(e);
        transferItem(
            dof, unit, mode, error, [e](std::int32_t k) { return custgetelcoef(k, e); },
            [e](std::int32_t k, double v) { lfcustputelcoef(k, e, v); });
        using OrderGet = std::int32_t (*)(std::int32_t, std::int32_t);
        using OrderPut = Logical (*)(std::int32_t, std::int32_t, std::int32_t);
        // The order of the pairs is the order in the file: near, far correction, far expansion,
        // each with its pointers before its counts. The pointers are stored as they come;
        // poolIndicesRefused tests them later, when the sizes of the pools are known.
        static constexpr std::array<std::pair<OrderGet, OrderPut>, 6> kOrderTables{{
            {custgetelnearptr, lfcustputelnearptr},
            {custgetelnearcount, lfcustputelnearcount},
            {custgetelfcorrptr, lfcustputelfcorrptr},
            {custgetelfcorrcount, lfcustputelfcorrcount},
            {custgetelfexpptr, lfcustputelfexpptr},
            {custgetelfexpcount, lfcustputelfexpcount},
        }};
        for (const auto& table : kOrderTables) {
            const OrderGet get = table.first;
            const OrderPut put = table.second;
            transferItem(
                dof, unit, mode, error, [&](std::int32_t k) { return get(k, e); },
                [&](std::int32_t k, std::int32_t v) { put(k, e, v); });
        }
    }
    return false;
}

// The superblock tables of the boxes and the outside pseudo-box.
bool superblocksRefused(std::int32_t nodes, int layers, int unit, int mode, int& error) {
    // The number of the outside pseudo-box doubles as the number of boxes, so that box is the last
    // one in the loops. It is taken from the present superblocks and is not transferred, which
    // means that a read needs the same box division as the write had.
    const std::int32_t boxes = sboutside();
    if (boxes > CuStor::kBoxSlots)
        return countRefused(boxes, CuStor::kBoxSlots, "SUPERBLOCK BOXES", error);
    // Every total must pass two limits before any is stored: the largest index the storage can
    // keep, tested on reading, and the length of a box's list, tested in both directions.
    const auto totals = moveItem(boxes, unit, mode, error, custgetmcusbtot);
    for (const std::int32_t total : totals) {
        if (mode == kIoRead && total > kMaxStoredIndex) return storeRefused(error);
    }
    for (std::int32_t b = 1; b <= boxes; ++b) {
        if (countRefused(totals[static_cast<std::size_t>(b - 1)], CuStor::kBoxList,
                         "CURVILINEAR ELEMENTS IN BOX" + format::integer(b, 4), error)) {
            return true;
        }
    }
    storeItem(totals, mode, lfcustputmcusbtot);
    // The lists follow box by box, each as long as the total just stored for that box, so the
    // totals have to be in place first. A box with total 0 adds an item of no values.
    for (std::int32_t b = 1; b <= boxes; ++b) {
        if (indexItemRefused(
                custgetmcusbtot(b), unit, mode, error,
                [b](std::int32_t j) { return custgetjcusbptr(j, b); },
                [b](std::int32_t j, std::int32_t v) { lfcustputjcusbptr(j, b, v); })) {
            return true;
        }
    }
    // Here the item runs over the boxes and the loop over the layers, so the file holds all boxes
    // of layer 1, then all boxes of layer 2, and so on.
    for (int layer = 1; layer <= layers; ++layer) {
        if (indexItemRefused(
                boxes, unit, mode, error,
                [layer](std::int32_t b) { return custgetmcusb(b, layer); },
                [layer](std::int32_t b, std::int32_t v) { lfcustputmcusb(b, layer, v); })) {
            return true;
        }
    }
    // The far list has one entry for each node, not for each box, and closes the block.
    return indexItemRefused(nodes, unit, mode, error, custgetjcusbptrfar, lfcustputjcusbptrfar);
}

// The boundary-condition values of the data points or of the control points: per string the
// first point and the count, then per point its position, element, arc length, the two
// resistances and the other values in file order.
struct PointGroup {
    using IndexGet = std::int32_t (*)(std::int32_t);
    using IndexPut = Logical (*)(std::int32_t, std::int32_t);
    using RealGet = double (*)(std::int32_t);
    using RealPut = Logical (*)(std::int32_t, const double&);
    // A table of accessors lets pointGroupRefused serve both kinds of point with one sequence. The
    // field order matters to the two constants below, which fill it by position.
    IndexGet firstGet;
    IndexPut firstPut;
    IndexGet countGet;
    IndexPut countPut;
    // The storage's capacity for this kind of point: it bounds the sum of the counts over all
    // strings, not the count of a single string.
    std::int32_t limit;
    const char* name;
    Complex (*zGet)(std::int32_t);
    Logical (*zPut)(std::int32_t, const Complex&);
    IndexGet elementGet;
    IndexPut elementPut;
    RealGet arcGet;
    RealPut arcPut;
    double (*resGet)(std::int32_t, std::int32_t);
    Logical (*resPut)(std::int32_t, std::int32_t, const double&);
    // Transferred in array order, each pair as one item over all points, so rearranging the pairs
    // of a constant changes the file format.
    std::array<std::pair<RealGet, RealPut>, 7> values;
};

// Differs from the control-point table in the sixth value as well as in its accessors and limit:
// data points have the spare value there, where control points have the head used.
constexpr PointGroup kDataPoints{custgetstrdpptr,
                                 lfcustputstrdpptr,
                                 custgetstrndp,
                                 lfcustputstrndp,
                                 CuStor::kMaxDataPoints,
                                 "DATA POINTS OF STRING",
                                 custgetdpz,
                                 lfcustputdpz,
                                 custgetdpel,
                                 lfcustputdpel,
                                 custgetdparclength,
                                 lfcustputdparclength,
                                 custgetdpres,
                                 lfcustputdpres,
                                 {{{custgetdpwidth, lfcustputdpwidth},
                                   {custgetdpporosity, lfcustputdpporosity},
                                   {custgetdptrans, lfcustputdptrans},
                                   {custgetdpdischarge, lfcustputdpdischarge},
                                   {custgetdphead, lfcustputdphead},
                                   {custgetdpspare, lfcustputdpspare},
                                   {custgetdpsephead, lfcustputdpsephead}}}};

constexpr PointGroup kControlPoints{custgetstrcpptr,
                                    lfcustputstrcpptr,
                                    custgetstrncp,
                                    lfcustputstrncp,
                                    CuStor::kMaxControlPoints,
                                    "CONTROL POINTS OF STRING",
                                    custgetcpz,
                                    lfcustputcpz,
                                    custgetcpel,
                                    lfcustputcpel,
                                    custgetcparclength,
                                    lfcustputcparclength,
                                    custgetcpres,
                                    lfcustputcpres,
                                    {{{custgetcpwidth, lfcustputcpwidth},
                                      {custgetcpporosity, lfcustputcpporosity},
                                      {custgetcptrans, lfcustputcptrans},
                                      {custgetcpdischarge, lfcustputcpdischarge},
                                      {custgetcphead, lfcustputcphead},
                                      {custgetcpheadused, lfcustputcpheadused},
                                      {custgetcpsephead, lfcustputcpsephead}}}};

// Transfers one group and returns true when the block has been reset. The number of points is not
// in the file as such: it is the sum of the per-string counts, and it sets the length of every
// item after them. A transfer error makes the checks on firsts and elements stand aside, since
// they run only while error is 0.
bool pointGroupRefused(const PointGroup& g, std::int32_t strings, std::int32_t nodes, int unit,
                       int mode, int& error) {
    const auto firsts = moveItem(strings, unit, mode, error, g.firstGet);
    const auto counts = moveItem(strings, unit, mode, error, g.countGet);
    std::int32_t points = 0;
    if (perStringCountsRefused(counts, g.limit, g.name, points, error)) return true;
    // A string's points must end within the group, so the first may be at most points - count + 1.
    // With 10 points in all and a count of 4 that is 7, covering 7 to 10. The second limit does
    // the same sum with the storage's capacity. A string without points is not tested, as its
    // first is never used to reach one.
    for (std::int32_t s = 1; mode == kIoRead && error == 0 && s <= strings; ++s) {
        const std::int32_t count = counts[static_cast<std::size_t>(s - 1)];
        if (count > 0 &&
            ioindexrefused(firsts[static_cast<std::size_t>(s - 1)],
                           IoLimit{points - count + 1, g.limit - count + 1},
                           std::string("FIRST ") + g.name + format::integer(s, 4), error)) {
            return abortBlock(error);
        }
    }
    storeItem(firsts, mode, g.firstPut);
    storeItem(counts, mode, g.countPut);
    transferItem(points, unit, mode, error, g.zGet, g.zPut);
    // The element numbers are held back until each is known to lie within the nodes of this block,
    // so pointGroupRefused needs the final node count from cuio.
    const auto elements = moveItem(points, unit, mode, error, g.elementGet);
    for (std::int32_t p = 1; mode == kIoRead && error == 0 && p <= points; ++p) {
        if (ioindexrefused(
                elements[static_cast<std::size_t>(p - 1)], IoLimit{nodes, CuStor::kMaxNodes},
                std::string("ELEMENT OF ") + g.name + " POINT" + format::integer(p, 7), error)) {
            return abortBlock(error);
        }
    }
    storeItem(elements, mode, g.elementPut);
    transferItem(points, unit, mode, error, g.arcGet, g.arcPut);
    // The two resistances are separate items: the first for all points, then the second for all
    // points, not in pairs by point.
    for (std::int32_t selector = 1; selector <= 2; ++selector) {
        transferItem(
            points, unit, mode, error, [&](std::int32_t p) { return g.resGet(p, selector); },
            [&](std::int32_t p, double v) { g.resPut(p, selector, v); });
    }
    for (const auto& [get, put] : g.values) transferItem(points, unit, mode, error, get, put);
    return false;
}

// A series block of the pools: its first value and its count within the pool's n values (of the
// pool's `held`).
bool seriesRefused(std::int32_t first, std::int32_t count, std::int32_t n, std::int32_t held,
                   const std::string& what, int& error) {
    // The length is tested first, with 0 allowed, because the limit for the first place is
    // computed from it. An empty series returns before its first place is looked at, so that
    // number can be anything.
    if (ioindexrefused(count, kCuWorkLength, what + " LENGTH", error, 0)) return abortBlock(error);
    if (count == 0) return false;
    // The last value, first + count - 1, has to fall inside the pool. With 500 values and a series
    // of 20, the highest first place is 481, which covers 481 to 500.
    return ioindexrefused(first, IoLimit{n - count + 1, held - count + 1}, what, error) &&
           abortBlock(error);
}

// The numbers the strings and elements read pick nodes, elements, strings and pool places with:
// each within what the block holds, before anything indexes with them.
bool stringIndicesRefused(std::int32_t strings, std::int32_t nodes, int layers, int& error) {
    // Joins the range test and the reset, with 1 as the usual lowest value. Callers pass 0 where
    // an empty entry or a zero count is acceptable, or a higher start where the range begins
    // later.
    const auto refused = [&](std::int32_t index, IoLimit maximum, const std::string& what,
                             std::int32_t lowest = 1) {
        return ioindexrefused(index, maximum, what, error, lowest) && abortBlock(error);
    };
    for (std::int32_t s = 1; s <= strings; ++s) {
        const std::string which = " OF STRING" + format::integer(s, 4);
        const std::int32_t count = custgetstrnnode(s);
        // The number of elements is measured against the string's own node count and may be 0. The
        // node counts need no test here, as perStringCountsRefused has already passed them.
        if (refused(custgetstrlayer(s), IoLimit{layers, kMaxLayers}, "LAYER" + which) ||
            refused(custgetstrkind(s), kCuKindCount, "KIND" + which) ||
            refused(custgetstrnel(s), count, "ELEMENTS" + which, 0)) {
            return true;
        }
        // Without nodes there is no range for a first node or a start node to lie in, so neither
        // is tested.
        if (count == 0) continue;
        if (refused(custgetstrelptr(s), IoLimit{nodes - count + 1, CuStor::kMaxNodes - count + 1},
                    "FIRST NODE" + which)) {
            return true;
        }
        // Safe to read as a base only after the test above. The start node is a number among all
        // nodes, not a position within the string: with first 5 and count 3 it must be 5, 6 or 7.
        const std::int32_t first = custgetstrelptr(s);
        if (refused(custgetstrstartnode(s), first + count - 1, "START NODE" + which, first)) {
            return true;
        }
    }
    // All three links of a node may be 0 as well as a real number, so code that follows them has
    // to test for 0 before it indexes.
    for (std::int32_t e = 1; e <= nodes; ++e) {
        const std::string which = " OF NODE" + format::integer(e, 5);
        if (refused(custgeticueltprev(e), IoLimit{nodes, CuStor::kMaxNodes},
                    "ELEMENT BEFORE" + which, 0) ||
            refused(custgeticueltnext(e), IoLimit{nodes, CuStor::kMaxNodes},
                    "ELEMENT AFTER" + which, 0) ||
            refused(custgetelistring(e), IoLimit{strings, CuStor::kMaxStrings}, "STRING" + which,
                    0)) {
            return true;
        }
    }
    return false;
}

// Each string's first place in the real and the complex pool: where its series begin, at most
// one past those the pools hold (a string without series).
bool stringPoolsRefused(std::int32_t strings, std::int32_t reals, std::int32_t complexes,
                        int& error) {
    for (std::int32_t s = 1; s <= strings; ++s) {
        const std::string which = " OF STRING" + format::integer(s, 4);
        // With 40 reals in the pool, 41 still passes, which is where a string lies that comes
        // after the last series. The complex pointer is tested only if the real one passed, and
        // either refusal leads to the same single reset.
        if ((ioindexrefused(custgetstrrealptr(s), IoLimit{reals + 1, CuStor::kMaxReal + 1},
                            "FIRST REAL" + which, error) ||
             ioindexrefused(custgetstrcomplexptr(s),
                            IoLimit{complexes + 1, CuStor::kMaxComplex + 1},
                            "FIRST COMPLEX" + which, error)) &&
            abortBlock(error)) {
            return true;
        }
    }
    return false;
}

// Tests the series of every order and the three total series of each element against the pools. It
// relies on the degrees of freedom that ordersRefused stored and on pool sizes already accepted by
// cuio.
bool poolIndicesRefused(std::int32_t nodes, std::int32_t reals, std::int32_t complexes,
                        int& error) {
    for (std::int32_t e = 1; e <= nodes; ++e) {
        const std::string which = " OF ELEMENT" + format::integer(e, 5);
        // The tip flag decides which pool the far series live in: the real pool for a tip, the
        // complex pool otherwise. Near series are in the real pool in both cases. Testing against
        // the wrong pool would accept places beyond the end of the other one, so the flags must be
        // stored before this runs.
        const bool tip = isTrue(custgeteltip(e));
        const std::int32_t far = tip ? reals : complexes;
        const std::int32_t farHeld = tip ? CuStor::kMaxReal : CuStor::kMaxComplex;
        for (std::int32_t k = 1; k <= custgeteldof(e); ++k) {
            const std::string order = " ORDER" + format::integer(k, 3) + which;
            if (seriesRefused(custgetelnearptr(k, e), custgetelnearcount(k, e), reals,
                              CuStor::kMaxReal, "NEAR SERIES" + order, error) ||
                seriesRefused(custgetelfcorrptr(k, e), custgetelfcorrcount(k, e), far, farHeld,
                              "FAR CORRECTION" + order, error) ||
                seriesRefused(custgetelfexpptr(k, e), custgetelfexpcount(k, e), far, farHeld,
                              "FAR EXPANSION" + order, error)) {
                return true;
            }
        }
        if (seriesRefused(custgetelneartotptr(e), custgetelneartotcount(e), reals, CuStor::kMaxReal,
                          "TOTAL NEAR SERIES" + which, error) ||
            seriesRefused(custgetelfcorrtotptr(e), custgetelfcorrtotcount(e), far, farHeld,
                          "TOTAL FAR CORRECTION" + which, error) ||
            seriesRefused(custgetelfexptotptr(e), custgetelfexptotcount(e), far, farHeld,
                          "TOTAL FAR EXPANSION" + which, error)) {
            return true;
        }
    }
    return false;
}

// The positions the SD and STRING menus take, within their range: the nodes of the strings, the
// anchors of their arcs and the data points.
bool boundsRefused(std::int32_t nodes, int& error) {
    // Collects the outcome of all the point tests; once one is refused, the loop conditions stop
    // further tests, and the block is reset once at the end.
    ReadBounds bounds(error);
    for (std::int32_t e = 1; e <= nodes && !bounds.refused(); ++e) {
        bounds.point(custgetelz(e), "CURVILINEAR NODE", e);
        // The anchor of a tip element is not tested, so a value outside the range there does not
        // stop the read.
        if (!isTrue(custgeteltip(e))) bounds.point(custgetelanchor(e), "CURVILINEAR NODE", e);
    }
    // Uses the stored first point and count of each string, so the data points must have gone
    // through pointGroupRefused before this is called.
    for (std::int32_t s = 1; s <= custgetnstr(); ++s) {
        const std::int32_t first = custgetstrdpptr(s);
        for (std::int32_t p = first; p < first + custgetstrndp(s) && !bounds.refused(); ++p) {
            bounds.point(custgetdpz(p), "CURVILINEAR DATA POINT", p);
        }
    }
    return bounds.refused() && abortBlock(error);
}

}  // namespace

// Returns as soon as a check has reset the block, with the unit left in the middle of it, so the
// caller has to look at error before it goes on with the unit. The order of the calls is the file
// format; an item added or moved has to be so for reading and writing alike.
void cuio(int mode, int unit, int& error) {
    // The layer count is not in the block, yet it sets the length of several items, so the aquifer
    // must be in place with the same number of layers before a read.
    const int layers = aqnlayers();
    // The block has no place for the data points' labels: those of the strings it replaces are
    // not theirs.
    if (mode == kIoRead) cublankdplabels();
    std::int32_t strings = custgetnstr();
    iotransfer4(&strings, 1, unit, mode, error);
    if (limitedCountRefused(strings, CuStor::kMaxStrings, "CURVILINEAR STRINGS", error)) return;
    // Stored in either direction; on a write this puts back the value just fetched. The same holds
    // for the other items here that go through local variables.
    lfcustputnstr(strings);
    // One item per kind, holding the counts of all layers. They are stored before the string lists
    // further down, which take their lengths from them.
    for (int kind = 1; kind <= kCuKindCount; ++kind) {
        const auto counts = moveItem(layers, unit, mode, error,
                                     [kind](std::int32_t l) { return custgetnstrlk(l, kind); });
        for (int layer = 1; layer <= layers; ++layer) {
            if (countRefused(counts[static_cast<std::size_t>(layer - 1)], CuStor::kMaxStrings,
                             "STRINGS OF LAYER" + format::integer(layer, 2) + " AND KIND" +
                                 format::integer(kind, 3),
                             error)) {
                return;
            }
        }
        storeItem(counts, mode,
                  [kind](std::int32_t l, std::int32_t v) { lfcustputnstrlk(l, kind, v); });
    }
    // The node total is not in the file: it is summed from the counts per string, and every later
    // item over nodes or elements uses it as its length.
    const auto nodeCounts = moveItem(strings, unit, mode, error, custgetstrnnode);
    std::int32_t nodes = 0;
    if (perStringCountsRefused(nodeCounts, CuStor::kMaxNodes, "NODES OF STRING", nodes, error)) {
        return;
    }
    storeItem(nodeCounts, mode, lfcustputstrnnode);
    transferItem(nodes, unit, mode, error, custgetelz, lfcustputelz);
    transferItem(nodes, unit, mode, error, custgetelanchor, lfcustputelanchor);
    transferItem(strings, unit, mode, error, custgetstrgeom, lfcustputstrgeom);
    transferItem(strings, unit, mode, error, custgetstrnel, lfcustputstrnel);
    transferItem(strings, unit, mode, error, custgetstrlayer, lfcustputstrlayer);
    transferItem(strings, unit, mode, error, custgetstrkind, lfcustputstrkind);
    transferItem(strings, unit, mode, error, custgetstropen, lfcustputstropen);
    // The two flags of a string are moved together, so the file runs string by string, unlike the
    // items above, which run over all strings for one property.
    for (std::int32_t s = 1; s <= strings; ++s) {
        std::array<Logical, 2> flags{custgetstrtypeflags(s, 1), custgetstrtypeflags(s, 2)};
        iotransfer4(flags.data(), 2, unit, mode, error);
        lfcustputstrtypeflags(s, 1, flags[0]);
        lfcustputstrtypeflags(s, 2, flags[1]);
    }
    for (int kind = 1; kind <= kCuKindCount; ++kind) {
        for (int layer = 1; layer <= layers; ++layer) {
            const auto listed =
                moveItem(custgetnstrlk(layer, kind), unit, mode, error,
                         [&](std::int32_t j) { return custgetstrlk(j, layer, kind); });
            // The listed strings are checked before they are stored, while error is still 0.
            // Several strings can share a layer and kind, and the message names the layer and
            // kind, not the place in the list.
            for (std::int32_t j = 1;
                 mode == kIoRead && error == 0 && j <= custgetnstrlk(layer, kind); ++j) {
                if (ioindexrefused(listed[static_cast<std::size_t>(j - 1)],
                                   IoLimit{strings, CuStor::kMaxStrings},
                                   "STRING LISTED FOR LAYER" + format::integer(layer, 2) +
                                       " AND KIND" + format::integer(kind, 3),
                                   error)) {
                    abortBlock(error);
                    return;
                }
            }
            storeItem(listed, mode,
                      [&](std::int32_t j, std::int32_t v) { lfcustputstrlk(j, layer, kind, v); });
        }
    }
    transferItem(strings, unit, mode, error, custgetstrelptr, lfcustputstrelptr);
    transferItem(nodes, unit, mode, error, custgeteltip, lfcustputeltip);
    transferItem(nodes, unit, mode, error, custgetelstraight, lfcustputelstraight);
    transferItem(nodes, unit, mode, error, custgeticueltprev, lfcustputicueltprev);
    transferItem(nodes, unit, mode, error, custgeticueltnext, lfcustputicueltnext);
    transferItem(nodes, unit, mode, error, custgetelistring, lfcustputelistring);
    // Node by node: two 8-byte strengths, then two 4-byte flags. Splitting this into one item for
    // strengths and one for flags would change the file.
    for (std::int32_t n = 1; n <= nodes; ++n) {
        std::array<double, 2> strengths{custgetnodestrength(1, n), custgetnodestrength(2, n)};
        std::array<Logical, 2> flags{custgetnodestrengthflags(1, n),
                                     custgetnodestrengthflags(2, n)};
        iotransfer8(strengths.data(), 2, unit, mode, error);
        iotransfer4(flags.data(), 2, unit, mode, error);
        for (int imu = 1; imu <= 2; ++imu) {
            lfcustputnodestrength(imu, n, strengths[static_cast<std::size_t>(imu - 1)]);
            lfcustputnodestrengthflags(imu, n, flags[static_cast<std::size_t>(imu - 1)]);
        }
    }
    transferItem(strings, unit, mode, error, custgetstrtotaldischarge, lfcustputstrtotaldischarge);
    transferItem(strings, unit, mode, error, custgetstrqunknown, lfcustputstrqunknown);
    transferItem(strings, unit, mode, error, custgetstrstartnode, lfcustputstrstartnode);
    transferItem(nodes, unit, mode, error, custgeteloverspec, lfcustputeloverspec);
    transferItem(nodes, unit, mode, error, custgetelstraightlength, lfcustputelstraightlength);
    transferItem(nodes, unit, mode, error, custgetelarclength, lfcustputelarclength);
    transferItem(nodes, unit, mode, error, custgetelslope, lfcustputelslope);
    transferItem(nodes, unit, mode, error, custgeteldymima, lfcustputeldymima);
    transferItem(nodes, unit, mode, error, custgetelbigg, lfcustputelbigg);
    transferNodeFunctions(nodes, unit, mode, error);
    if (ordersRefused(nodes, unit, mode, error)) return;
    // These places and counts of the total series are stored unchecked for now, because the pool
    // sizes they depend on come later in the file.
    transferItem(nodes, unit, mode, error, custgetelneartotptr, lfcustputelneartotptr);
    transferItem(nodes, unit, mode, error, custgetelneartotcount, lfcustputelneartotcount);
    transferItem(nodes, unit, mode, error, custgetelfcorrtotptr, lfcustputelfcorrtotptr);
    transferItem(nodes, unit, mode, error, custgetelfcorrtotcount, lfcustputelfcorrtotcount);
    transferItem(nodes, unit, mode, error, custgetelfexptotptr, lfcustputelfexptotptr);
    transferItem(nodes, unit, mode, error, custgetelfexptotcount, lfcustputelfexptotcount);
    transferItem(strings, unit, mode, error, custgetstrrealptr, lfcustputstrrealptr);
    transferItem(strings, unit, mode, error, custgetstrcomplexptr, lfcustputstrcomplexptr);
    // Each pool is preceded by its size, which is checked and stored before the values are moved.
    std::int32_t reals = custgetnreal();
    iotransfer4(&reals, 1, unit, mode, error);
    if (limitedCountRefused(reals, CuStor::kMaxReal, "REAL SERIES COEFFICIENTS", error)) return;
    lfcustputnreal(reals);
    transferItem(reals, unit, mode, error, custgetrealpool, lfcustputrealpool);
    std::int32_t complexes = custgetncomplex();
    iotransfer4(&complexes, 1, unit, mode, error);
    if (limitedCountRefused(complexes, CuStor::kMaxComplex, "COMPLEX SERIES COEFFICIENTS", error)) {
        return;
    }
    lfcustputncomplex(complexes);
    transferItem(complexes, unit, mode, error, custgetcomplexpool, lfcustputcomplexpool);

    // Comes at the first point where strings, nodes and both pool sizes are known, and before the
    // point groups. The order matters: the string and node numbers are tested first, then the
    // places in the pools. On a write the numbers come from the storage and are not tested.
    if (mode == kIoRead && error == 0 &&
        (stringIndicesRefused(strings, nodes, layers, error) ||
         stringPoolsRefused(strings, reals, complexes, error) ||
         poolIndicesRefused(nodes, reals, complexes, error))) {
        return;
    }
    // The short circuit keeps the file order, data points before control points, and leaves the
    // position test to the end, when both groups have been read.
    if (pointGroupRefused(kDataPoints, strings, nodes, unit, mode, error) ||
        pointGroupRefused(kControlPoints, strings, nodes, unit, mode, error) ||
        (mode == kIoRead && error == 0 && boundsRefused(nodes, error))) {
        return;
    }
    // These two values, and the two superblock values below, are kept in QvCu and not in the
    // string storage, so they are transferred in place.
    iotransfer4(&QvCu.drawNodes, 1, unit, mode, error);
    iotransfer4(&QvCu.solved, 1, unit, mode, error);
    for (std::int32_t s = 1; s <= strings; ++s) {
        FixedText<CuStor::kKeyLength> key;
        custgetstrkey(s, key);
        iotransfertext(key, unit, mode, error);
        lfcustputstrkey(s, key);
    }
    iotransfer4(&QvCu.sbFar, 1, unit, mode, error);
    iotransfer4(&QvCu.sbTr, 1, unit, mode, error);
    // The result is not needed, because nothing follows in the block and a refusal is already
    // recorded in error.
    superblocksRefused(nodes, layers, unit, mode, error);
}

// cuio stores the geometry number of each string without testing it, since the string geometries
// are outside its block. This must therefore be called when both are in storage and before a
// geometry number is used to look one up. It stops at the first bad string, and the refusal resets
// the whole curvilinear block, not just that string.
void cucheckread(int& error) {
    // The geometry of each string is one of the string geometries of the file.
    for (std::int32_t s = 1; s <= custgetnstr(); ++s) {
        if (ioindexrefused(custgetstrgeom(s), IoLimit{ststgetnstr(), QvStStorRecord::kMaxStrings},
                           "GEOMETRY OF STRING" + format::integer(s, 4), error)) {
            abortBlock(error);
            return;
        }
    }
}

void culayoutio(int mode, int unit, int& error, int layer) {
    // Takes the code and the position by value, so the transfers work on copies and neither the
    // storage nor the caller's code variable is touched. Every point is a 4-byte code followed by
    // a 16-byte complex position.
    const auto point = [&](std::int32_t code, Complex z) {
        iotransfer4(&code, 1, unit, mode, error);
        iotransfer16(&z, 1, unit, mode, error);
    };
    for (std::int32_t s = 1; s <= custgetnstr(); ++s) {
        // The output is for a single layer, so drawing several layers takes one call for each.
        if (custgetstrlayer(s) != layer) continue;
        const std::int32_t first = custgetstrelptr(s);
        for (std::int32_t i = first; i < first + custgetstrnel(s); ++i) {
            // A straight element needs two points: a move to its own node and a draw to the next
            // node in the numbering.
            if (isTrue(custgetelstraight(i))) {
                point(kLayoutMove, custgetelz(i));
                point(kLayoutDraw, custgetelz(i + 1));
                continue;
            }
            // Starts one step before the range because the loop adds 0.01 before it uses t, so the
            // first point lies at about -1, the start of the element.
            double t = -1.01;
            std::int32_t code = kLayoutMove;
            do {
                t += 0.01;
                Complex parameter(t, 0.0);
                point(code, cupointatparameter(parameter, i));
                // Just the first point of an element is a move; from here on the points are
                // joined. The variable is set anew for each element, so elements are not connected
                // to the one before by a drawn line.
                code = kLayoutDraw;
            } while (t < 1.0);
        }
    }
}

}  // namespace zyfon
