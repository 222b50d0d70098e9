/*
 * Moves the string store to or from the solution file, with one sequence of transfers for both
 * directions, so the order of the calls is the file's layout. Counts come first because they set
 * the length of the items after them. On a read, the values that index the point tables are held
 * in vectors and checked before they are stored, while coordinates are checked after storing. A
 * refused value empties the whole store.
 */
#include "engine/elements/curvilinear/string_io.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/command/linegate.h"
#include "engine/command/records.h"
#include "engine/elements/common/element_io.h"
#include "engine/elements/curvilinear/storage_transfer.h"
#include "engine/elements/curvilinear/string_record.h"
#include "engine/model/input_bounds.h"

namespace zyfon {

namespace {

// Passes the verdict on to the caller, which must return at once when it is true. The reset drops
// whatever was already stored, so no half-read set of strings remains, and -2 replaces any earlier
// error code.
bool aborted(bool refused, int& error) {
    if (!refused) return false;
    streset();
    error = -2;
    return true;
}

// The file's first points, point and segment counts, checked before they index the point
// tables: every geometry's points and segments lie within the 2500 points, and (a file read)
// among the points the file holds.
bool layoutRefused(const std::vector<std::int32_t>& firsts, const std::vector<std::int32_t>& counts,
                   const std::vector<std::int32_t>& segments, int& error) {
    const auto strings = static_cast<std::int32_t>(firsts.size());
    const auto at = [](std::int32_t s) { return static_cast<std::size_t>(s - 1); };
    std::int32_t points = 0;
    for (std::int32_t s = 1; s <= strings; ++s) {
        const std::string which = " OF STRING" + format::integer(s, 4);
        const std::int32_t first = firsts[at(s)];
        const std::int32_t count = counts[at(s)];
        // A string that starts at point 2491 may have at most 10 points, 2491 to 2500. The max
        // keeps a first point of 0 from raising that limit to 2501. A string of 4 points may have
        // at most 3 segments.
        if (iocountrefused(first, QvStStorRecord::kMaxPoints, "FIRST POINT" + which, error) ||
            iocountrefused(count, QvStStorRecord::kMaxPoints - std::max(first, 1) + 1,
                           "POINTS" + which, error) ||
            iocountrefused(
                segments[at(s)],
                IoLimit{std::max(count - 1, 0), QvStStorRecord::kMaxPoints - std::max(first, 1)},
                "SEGMENTS" + which, error)) {
            return true;
        }
        points += count;
    }
    if (iocountrefused(points, QvStStorRecord::kMaxPoints, "STRING POINTS", error)) return true;
    // Needs the total, hence a second pass: with 10 points in the file, a string of 4 may start at
    // point 7 at the latest. A string without points is passed over, as it indexes nothing.
    for (std::int32_t s = 1; s <= strings; ++s) {
        const std::int32_t count = counts[at(s)];
        if (count > 0 &&
            ioindexrefused(firsts[at(s)],
                           IoLimit{points - count + 1, QvStStorRecord::kMaxPoints - count + 1},
                           "FIRST POINT OF STRING" + format::integer(s, 4), error)) {
            return true;
        }
    }
    return false;
}

}  // namespace

void stio(int mode, int unit, int& error) {
    std::int32_t strings = ststgetnstr();
    iotransfer4(&strings, 1, unit, mode, error);
    if (aborted(iocountrefused(strings, QvStStorRecord::kMaxStrings, "STRING GEOMETRIES", error),
                error)) {
        return;
    }
    lfststputnstr(strings);
    // On a read these hold the file's values while the store still has its old ones; nothing here
    // may use the getters for them until the storeItem calls below.
    const auto firsts = moveItem(strings, unit, mode, error, ststgetptr);
    const auto counts = moveItem(strings, unit, mode, error, ststgetnpoint);
    const auto segments = moveItem(strings, unit, mode, error, ststgetnseg);
    transferItem(strings, unit, mode, error, ststgetopen, lfststputopen);
    if (mode == kIoRead && aborted(layoutRefused(firsts, counts, segments, error), error)) return;
    storeItem(firsts, mode, lfststputptr);
    storeItem(counts, mode, lfststputnpoint);
    storeItem(segments, mode, lfststputnseg);
    for (std::int32_t s = 1; s <= strings; ++s) {
        StringKey key;
        ststgetkey(s, key);
        // On a write the key is put back unchanged, so the loop needs no test of the mode.
        iotransfertext(key, unit, mode, error);
        lfststputkey(s, key);
    }
    // Summed from the store, which on a read now has the file's counts: strings of 4 and 6 points
    // make each item below 10 values long, for points 1 to 10.
    std::int32_t points = 0;
    for (std::int32_t s = 1; s <= strings; ++s) points += ststgetnpoint(s);
    transferItem(points, unit, mode, error, ststgetz, lfststputz);
    transferItem(points, unit, mode, error, ststgetanchor, lfststputanchor);
    transferItem(points, unit, mode, error, ststgettip, lfststputtip);
    transferItem(points, unit, mode, error, ststgetstraight, lfststputstraight);
    transferItem(points, unit, mode, error, ststgetdymima, lfststputdymima);
    transferItem(points, unit, mode, error, ststgetbigg, lfststputbigg);
    // After a failed transfer the values need not be the file's, so they are checked only when
    // error is still 0.
    if (mode == kIoRead && error == 0) {
        // The points and arc anchors the STRING menu takes, within their range.
        ReadBounds bounds(error);
        for (std::int32_t i = 1; i <= points && !bounds.refused(); ++i) {
            bounds.point(ststgetz(i), "STRING POINT", i);
            if (!isTrue(ststgettip(i))) bounds.point(ststgetanchor(i), "STRING POINT", i);
        }
        if (aborted(bounds.refused(), error)) return;
    }
    // Keeps its place in the file: without this transfer the two settings after it would be read
    // from the wrong bytes.
    iotransfer8(&QvSt.unused, 1, unit, mode, error);
    iotransfer8(&QvSt.stol, 1, unit, mode, error);
    iotransfer4(&QvSt.draw, 1, unit, mode, error);
}

}  // namespace zyfon
