/*
 * Moves the doublet table to or from a solution file, using one sequence of calls for both
 * directions so that the written and read layouts cannot drift apart. The general values and
 * counts come first, then one record per doublet, then the control values of all doublets
 * together. Counts that steer later loops are checked before those loops run, and a refusal ends
 * the transfer at once. After a read, dbafterread must run before the doublets are evaluated.
 */
#include "engine/elements/doublet/doublet_io.h"

#include <algorithm>
#include <string>

#include "engine/command/block_io.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/records.h"
#include "engine/elements/common/element_io.h"
#include "engine/elements/doublet/doublet_influence.h"
#include "engine/elements/doublet/doublet_record.h"
#include "engine/model/aquifer.h"
#include "engine/model/input_bounds.h"

namespace zyfon {

namespace {

void transferInt(int& value, int unit, int mode, int& error) {
    iotransfer4(&value, 1, unit, mode, error);
}

void transferDouble(double& value, int unit, int mode, int& error) {
    iotransfer8(&value, 1, unit, mode, error);
}

void transferPoint(Complex& value, int unit, int mode, int& error) {
    iotransfer16(&value, 1, unit, mode, error);
}

// A count of the record, taken over only when it lies within 0..maximum: a refused count leaves
// the record's own value, so that no loop over the record reaches past its arrays.
bool transferCount(int& count, int maximum, const std::string& what, int unit, int mode,
                   int& error) {
    // When writing, the copy carries the stored count out; when reading, it keeps an unchecked
    // number away from the record until the test has passed.
    int value = count;
    transferInt(value, unit, mode, error);
    if (iocountrefused(value, maximum, what, error)) return false;
    count = value;
    return true;
}

// Rows 10a to 10m of doublet i; false when a count was refused.
bool transferDoublet(int i, int unit, int mode, int& error) {
    QvDbRecord& s = QvDb;
    // The order of this list is the order in the file, so rearranging it makes existing solution
    // files read into the wrong fields.
    for (double* v :
         {&s.kLeft[i], &s.thicknessLeft[i], &s.baseLeft[i], &s.kRight[i], &s.thicknessRight[i],
          &s.baseRight[i], &s.leftConstant[i], &s.constantJump[i]}) {
        transferDouble(*v, unit, mode, error);
    }
    transferPoint(s.ends[i][0], unit, mode, error);
    transferPoint(s.ends[i][1], unit, mode, error);
    transferDouble(s.length[i], unit, mode, error);
    const std::string which = "OF DOUBLET" + format::integer(i, 5);
    if (!transferCount(s.order[i], kDoubletMaxOrder, "COEFFICIENTS " + which, unit, mode, error)) {
        return false;
    }
    transferInt(s.overspecification[i], unit, mode, error);
    // The layer is checked as an index, not as a count, since it later selects a layer.
    if (iotransferchecked(&s.layer[i], 1, unit, mode, error, false, [&](int, int layer) {
            return ioindexrefused(layer, kMaxLayers, "LAYER " + which, error);
        })) {
        return false;
    }
    const int m = s.order[i];
    // Strengths and coefficients alternate, with no companion value in the last round. Order 3
    // gives 3 strengths, 3 near-field and 2 companion values, 8 in all.
    for (int j = 1; j <= m; ++j) {
        transferDouble(s.strength[i][j - 1], unit, mode, error);
        transferDouble(s.nearPoly[i][j - 1], unit, mode, error);
        if (j < m) transferDouble(s.companion[i][j - 1], unit, mode, error);
    }
    // Only the first s.terms coefficients are in the file. dbtransfer has already limited that
    // number to the array length, and dbafterread later refills the whole array from the
    // strengths.
    for (int k = 1; k <= s.terms; ++k) transferDouble(s.far[i][k - 1], unit, mode, error);
    transferInt(s.firstRow[i], unit, mode, error);
    transferInt(s.lastRow[i], unit, mode, error);
    if (!transferCount(s.controlCount[i], kDoubletMaxControlPoints, "CONTROL POINTS " + which, unit,
                       mode, error)) {
        return false;
    }
    for (int j = 1; j <= s.controlCount[i]; ++j) {
        transferPoint(s.controlPoints[i][j - 1], unit, mode, error);
    }
    return true;
}

void dbtransfer(int mode, int unit, int& error) {
    QvDbRecord& s = QvDb;
    const int layers = aqnlayers();
    // The count read is taken over only once it has passed its checks.
    int count = s.count;
    transferInt(count, unit, mode, error);
    // Too many doublets has its own message and error code, so it is tested ahead of the general
    // range check below, which also covers negative counts.
    if (count > kDoubletMaxSlots &&
        iorefuse({"+++TOO MANY DOUBLETS READ FROM RESTART FILE; ",
                  "THE NUMBER READ IS " + format::integer(count, 6) + " AND THE MAXIMUM IS " +
                      format::integer(kDoubletMaxSlots, 6)},
                 error, -100)) {
        return;
    }
    if (iocountrefused(count, kDoubletMaxSlots, "DOUBLETS", error)) return;
    s.count = count;
    // The mark is only ever raised here: reading 5 doublets when 12 slots have been used leaves it
    // at 12.
    s.usedSlots = std::max(s.usedSlots, count);
    // The block does not store the number of layers. A read takes as many counts as the current
    // aquifer has layers, so the aquifer must already match the one that was written, or every
    // later value shifts.
    for (int layer = 1; layer <= layers; ++layer) {
        if (!transferCount(s.layerCount[layer], kDoubletMaxSlots,
                           "DOUBLETS IN LAYER" + format::integer(layer, 2), unit, mode, error)) {
            return;
        }
    }
    transferDouble(s.tolerance, unit, mode, error);
    transferDouble(s.farDistance, unit, mode, error);
    if (!transferCount(s.terms, kDoubletFarTerms, "FAR-FIELD TERMS OF DOUBLETS", unit, mode,
                       error)) {
        return;
    }
    transferInt(s.minTerms, unit, mode, error);
    transferInt(s.familyFirstRow, unit, mode, error);
    transferInt(s.familyLastRow, unit, mode, error);
    transferDouble(s.secondTolerance, unit, mode, error);
    // The control values lie in one array starting at 1, without a count of their own in the file.
    // Two doublets with 4 and 6 control points give 10 sets of three values.
    int points = 0;
    for (int i = 1; i <= s.count; ++i) {
        if (!transferDoublet(i, unit, mode, error)) return;
        points += s.controlCount[i];
    }
    for (int p = 1; p <= points; ++p) {
        DoubletControlValues& v = s.controlValues[static_cast<std::size_t>(p)];
        transferDouble(v.phiLeft, unit, mode, error);
        transferDouble(v.transmissivityLeft, unit, mode, error);
        transferDouble(v.jump, unit, mode, error);
    }
}

}  // namespace

void dbio(int mode, int unit, int& error) {
    dbtransfer(mode, unit, error);
    // Writing ends here, as the range check concerns only coordinates that came from a file.
    if (mode != kIoRead) return;
    // The ends the DOUBLET menu takes, within their range.
    ReadBounds bounds(error);
    // Stops at the first refused doublet, so one bad record does not bring a message for each one
    // after it.
    for (int i = 1; i <= QvDb.count && !bounds.refused(); ++i) {
        bounds.point(QvDb.ends[i][0], "DOUBLET", i).point(QvDb.ends[i][1], "DOUBLET", i);
    }
}

// The order matters: dbexpansions multiplies the strengths by coefficients from the columns
// prepared first. It overwrites the near, companion and far values just read, including far terms
// beyond those in the file.
void dbafterread() {
    dbpreparecolumns();
    dbexpansions();
}

}  // namespace zyfon
