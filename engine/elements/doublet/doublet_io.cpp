#include "engine/elements/doublet/doublet_io.h"

#include <string>

#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/records.h"
#include "engine/elements/common/element_io.h"
#include "engine/elements/doublet/doublet_influence.h"
#include "engine/elements/doublet/doublet_record.h"
#include "engine/model/aquifer.h"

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

// Rows 10a to 10m of doublet i; false when a count was refused.
bool transferDoublet(int i, int unit, int mode, int& error) {
    QvDbRecord& s = QvDb;
    for (double* v :
         {&s.kLeft[i], &s.thicknessLeft[i], &s.baseLeft[i], &s.kRight[i], &s.thicknessRight[i],
          &s.baseRight[i], &s.leftConstant[i], &s.constantJump[i]}) {
        transferDouble(*v, unit, mode, error);
    }
    transferPoint(s.ends[i][0], unit, mode, error);
    transferPoint(s.ends[i][1], unit, mode, error);
    transferDouble(s.length[i], unit, mode, error);
    transferInt(s.order[i], unit, mode, error);
    const std::string which = "OF DOUBLET" + format::integer(i, 5);
    if (iocountrefused(s.order[i], kDoubletMaxOrder, "COEFFICIENTS " + which, error)) {
        return false;
    }
    transferInt(s.overspecification[i], unit, mode, error);
    transferInt(s.layer[i], unit, mode, error);
    const int m = s.order[i];
    for (int j = 1; j <= m; ++j) {
        transferDouble(s.strength[i][j - 1], unit, mode, error);
        transferDouble(s.nearPoly[i][j - 1], unit, mode, error);
        if (j < m) transferDouble(s.companion[i][j - 1], unit, mode, error);
    }
    for (int k = 1; k <= s.terms; ++k) transferDouble(s.far[i][k - 1], unit, mode, error);
    transferInt(s.firstRow[i], unit, mode, error);
    transferInt(s.lastRow[i], unit, mode, error);
    transferInt(s.controlCount[i], unit, mode, error);
    if (iocountrefused(s.controlCount[i], kDoubletMaxControlPoints, "CONTROL POINTS " + which,
                       error)) {
        return false;
    }
    for (int j = 1; j <= s.controlCount[i]; ++j) {
        transferPoint(s.controlPoints[i][j - 1], unit, mode, error);
    }
    return true;
}

}  // namespace

void dbio(int mode, int unit, int& error) {
    QvDbRecord& s = QvDb;
    const int layers = aqnlayers();
    transferInt(s.count, unit, mode, error);
    if (s.count > kDoubletMaxSlots) {
        luwrite(kErrors, {"+++TOO MANY DOUBLETS READ FROM RESTART FILE; ",
                          "THE NUMBER READ IS " + format::integer(s.count, 6) +
                              " AND THE MAXIMUM IS " + format::integer(kDoubletMaxSlots, 6)});
        error = -100;
        return;
    }
    if (iocountrefused(s.count, kDoubletMaxSlots, "DOUBLETS", error)) return;
    for (int layer = 1; layer <= layers; ++layer) {
        transferInt(s.layerCount[layer], unit, mode, error);
        if (iocountrefused(s.layerCount[layer], kDoubletMaxSlots,
                           "DOUBLETS IN LAYER" + format::integer(layer, 2), error)) {
            return;
        }
    }
    transferDouble(s.tolerance, unit, mode, error);
    transferDouble(s.farDistance, unit, mode, error);
    transferInt(s.terms, unit, mode, error);
    if (iocountrefused(s.terms, kDoubletFarTerms, "FAR-FIELD TERMS OF DOUBLETS", error)) return;
    transferInt(s.minTerms, unit, mode, error);
    transferInt(s.familyFirstRow, unit, mode, error);
    transferInt(s.familyLastRow, unit, mode, error);
    transferDouble(s.secondTolerance, unit, mode, error);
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

void dbafterread() {
    dbpreparecolumns();
    dbexpansions();
    QvDb.prepared = kTrue;
}

}  // namespace zyfon
