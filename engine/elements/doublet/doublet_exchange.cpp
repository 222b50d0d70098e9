#include "engine/elements/doublet/doublet_exchange.h"

#include <algorithm>

#include "engine/command/format.h"
#include "engine/command/unitio.h"
#include "engine/draw/pens.h"
#include "engine/elements/doublet/doublet_record.h"

namespace zyfon {

void dbsend(int i, int& layer, Complex& z1, Complex& z2, int& order, int& overspecification) {
    const QvDbRecord& s = QvDb;
    layer = s.layer[i];
    z1 = s.ends[i][0];
    z2 = s.ends[i][1];
    order = s.order[i];
    overspecification = s.overspecification[i];
}

int dbcount() {
    return QvDb.count;
}

Logical dbgetsync() {
    return QvDb.sync;
}

void dbsetsync(Logical flag) {
    QvDb.sync = flag;
}

int dbmaxlayers() {
    return QvDbRecord::kLayers;
}

int dbmaxcount() {
    return QvDbRecord::kMaxSlots;
}

int dbconst4() {
    return 4;
}

void dbclear() {
    QvDbRecord& s = QvDb;
    // Slots above the used ones already hold what the clear gives them.
    const int used = std::max(s.usedSlots, s.count);
    s.count = 0;
    s.layerCount.fill(0);
    for (int i = 1; i <= used; ++i) {
        s.controlCount[i] = 2;
        s.firstRow[i] = 0;
        s.lastRow[i] = 0;
        dbzeroelement(i);
    }
    s.usedSlots = 0;
    // Nor is the counting pass of the doublets cleared left behind: a solution file written next
    // holds the rows of a table that never had doublets.
    s.familyFirstRow = 0;
    s.familyLastRow = 0;
    dbtablechanged();
}

void dbcountlayers() {
    QvDbRecord& s = QvDb;
    s.layerCount.fill(0);
    for (int i = 1; i <= s.count; ++i) {
        if (s.layer[i] >= 1 && s.layer[i] <= QvDbRecord::kLayers) ++s.layerCount[s.layer[i]];
    }
}

void dbdraw(int layer) {
    for (int i = 1; i <= QvDb.count; ++i) {
        if (QvDb.layer[i] != layer) continue;
        dwplot(ComplexF(QvDb.ends[i][0]), 0);
        dwplot(ComplexF(QvDb.ends[i][1]), 1);
    }
}

std::vector<std::string> dblayoutlines(int layer) {
    std::vector<std::string> lines;
    const auto point = [](Complex z) {
        return format::exponent(z.real(), 23, 15, {'D', 1}) +
               format::exponent(z.imag(), 23, 15, {'D', 1});
    };
    for (int i = 1; i <= QvDb.count; ++i) {
        if (QvDb.layer[i] != layer) continue;
        lines.push_back("\"doublet\" \"\" " + format::integer(-2, 8));
        lines.push_back(point(QvDb.ends[i][0]));
        lines.push_back(point(QvDb.ends[i][1]));
    }
    return lines;
}

void dblayout(int layer, int unit) {
    for (const std::string& line : dblayoutlines(layer)) unitio::writeLine(unit, line);
}

// The settings of a new session but the minimum terms, and the table emptied.
void dbreset() {
    QvDb.tolerance = QvDbRecord::kToleranceAtStart;
    QvDb.farDistance = QvDbRecord::kFarDistanceAtStart;
    QvDb.terms = QvDbRecord::kTermsAtStart;
    dbclear();
    dbsetsync(kTrue);
}

void dbzerostrengths() {
    for (int i = 1; i <= QvDb.count; ++i) dbzeroelement(i);
}

}  // namespace zyfon
