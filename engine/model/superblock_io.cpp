#include "engine/model/superblock_io.h"

#include <array>
#include <string>

#include "engine/command/block_io.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/records.h"
#include "engine/model/aquifer.h"
#include "engine/model/superblock.h"

namespace zyfon {

namespace {

// A count outside 0..maximum: its one line and error -2; true when refused.
bool sbcountrefused(int count, int maximum, const std::string& what, int& error) {
    if (count >= 0 && count <= maximum) return false;
    return iorefuse({"+++NUMBER OF " + what + ", " + format::integer(count, 6) +
                     " ON FILE IS GREATER THAN MAX OF " + format::integer(maximum, 6) + " +++"},
                    error);
}

// The box count of values of which the first `kept` are the centres; the rest are passed over.
template <std::size_t N>
void iocentres(std::array<float, N>& centres, int kept, int unit, int mode, int& error) {
    const int boxes = QvSb.boxes;
    std::vector<float> values(static_cast<std::size_t>(boxes), 0.0f);
    const int slots = std::min({kept, boxes, static_cast<int>(N) - 1});
    for (int i = 1; i <= slots; ++i) {
        values[static_cast<std::size_t>(i - 1)] = centres[static_cast<std::size_t>(i)];
    }
    iotransfer4(values.data(), boxes, unit, mode, error);
    if (mode != kIoRead) return;
    for (int i = 1; i <= slots; ++i) {
        centres[static_cast<std::size_t>(i)] = values[static_cast<std::size_t>(i - 1)];
    }
}

}  // namespace

void sbio(int mode, int unit, int& error) {
    QvSbRecord& sb = QvSb;
    const int layers = aqnlayers();
    // boxes, nx, ny and terms, stored once they pass.
    std::array<int, 4> counts{sb.boxes, sb.nx, sb.ny, sb.terms};
    iotransfer4(counts.data(), 4, unit, mode, error);
    // The record holds kMaxBoxSlots boxes with the outside pseudo-box after the last: a count
    // that passes the first test but leaves that box no slot is refused as well.
    if (sbcountrefused(counts[0], kMaxBoxSlots, "BOXES", error) ||
        sbcountrefused(counts[0], kMaxBoxSlots - 1, "BOXES", error) ||
        sbcountrefused(counts[1], kMaxBoxColumns, "X-BOXES", error) ||
        sbcountrefused(counts[2], kMaxBoxRows, "Y-BOXES", error)) {
        return;
    }
    if ((counts[3] < 0 || counts[3] > kMaxBoxTerms) &&
        iorefuse({"+++MAX NUMBER OF TERMS IN TAYLOR SERIES FOR EACH BOX, " +
                      format::integer(counts[3], 6),
                  "IS LARGER THAN THE MAXIMUM OF " + format::integer(kMaxBoxTerms, 6)},
                 error)) {
        return;
    }
    sb.boxes = counts[0];
    sb.nx = counts[1];
    sb.ny = counts[2];
    sb.terms = counts[3];
    iotransfer4(&sb.on, 1, unit, mode, error);
    for (float* corner : {&sb.x1, &sb.y1, &sb.x2, &sb.y2})
        iotransfer4(corner, 1, unit, mode, error);
    iotransfer4(&sb.tolerance, 1, unit, mode, error);
    iotransfer4(&sb.w, 1, unit, mode, error);
    iotransfer4(&sb.h, 1, unit, mode, error);
    const int outside = sb.boxes + 1;
    iotransfer8(&sb.centre[1], outside, unit, mode, error);
    iotransfer4(&sb.radius, 1, unit, mode, error);
    iotransfer4(&sb.outsideRadius, 1, unit, mode, error);
    iocentres(sb.columnCentre, sb.nx, unit, mode, error);
    iocentres(sb.rowCentre, sb.ny, unit, mode, error);
    iotransfer4(&sb.draw, 1, unit, mode, error);
    for (int layer = 1; layer <= layers; ++layer) {
        for (int box = 1; box <= outside; ++box) {
            iotransfer16(
                sb.coefficients[static_cast<std::size_t>(layer)][static_cast<std::size_t>(box)]
                    .data(),
                sb.terms, unit, mode, error);
        }
    }
}

}  // namespace zyfon
