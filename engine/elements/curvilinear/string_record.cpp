/*
 * Holds string geometries in flat arrays indexed from 1 and grows them at the end only.
 * lfstsetstring opens a string behind the points of the one before it, and lfstaddsegment then
 * appends to the last string, working out the segment's anchor, straightness and arc shape for
 * drawing to read later. Because strings lie back to back, an earlier string cannot gain points,
 * and removal takes the last one. Near-straight arcs are recognised only with a positive tolerance
 * in QvSt, so stgettol has to run before segments are added.
 */
#include "engine/elements/curvilinear/string_record.h"

#include <cmath>

#include "engine/base/fresh_record.h"
#include "engine/bridge/stubs.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/draw/pens.h"
#include "engine/elements/curvilinear/curvilinear_geometry.h"
#include "engine/model/input_bounds.h"
#include "engine/model/mainstate.h"
#include "engine/numerics/polynomial.h"
#include "engine/solver/solver_state.h"

namespace zyfon {

constinit QvStStorRecord QvStStor;
QvStRecord QvSt;

namespace {

Logical stringsChanged = kFalse;  // the strings changed since the front end took them

constexpr int kCurvePoints = 201;  // points of a drawn arc, t = -1.00, -0.99, ..., 1.00

void checkString(std::int32_t s) {
    if (s > QvStStorRecord::kMaxStrings) ststallocerror();
}

void checkPoint(std::int32_t i) {
    if (i > QvStStorRecord::kMaxPoints) ststallocerror();
}

}  // namespace

void ststallocerror() {
    DUMPMODELANDSTOP(
        FixedText<kBridgeMessageLength>("ERROR DURING ALLOCATION OF MEMORY FOR STRINGS").view());
}

std::int32_t ststgetnstr() {
    return QvStStor.nstr;
}
std::int32_t ststgetptr(std::int32_t s) {
    return QvStStor.ptr[s];
}
std::int32_t ststgetnpoint(std::int32_t s) {
    return QvStStor.npoint[s];
}
std::int32_t ststgetnseg(std::int32_t s) {
    return QvStStor.nseg[s];
}
Logical ststgetopen(std::int32_t s) {
    return QvStStor.open[s];
}
void ststgetkey(std::int32_t s, StringKey& key) {
    key = QvStStor.key[s];
}
Complex ststgetz(std::int32_t i) {
    return QvStStor.z[i];
}
Complex ststgetanchor(std::int32_t i) {
    return QvStStor.anchor[i];
}
Logical ststgettip(std::int32_t i) {
    return QvStStor.tip[i];
}
Logical ststgetstraight(std::int32_t i) {
    return QvStStor.straight[i];
}
double ststgetdymima(std::int32_t i) {
    return QvStStor.dymima[i];
}
Complex ststgetbigg(std::int32_t i) {
    return QvStStor.bigg[i];
}

Logical lfststputnstr(std::int32_t n) {
    QvStStor.nstr = n;
    return kTrue;
}

#define ZYFON_ST_SETTER(item, Type, check)                \
    Logical lfststput##item(std::int32_t i, Type value) { \
        check(i);                                         \
        QvStStor.item[i] = value;                         \
        return kTrue;                                     \
    }
ZYFON_ST_SETTER(ptr, std::int32_t, checkString)
ZYFON_ST_SETTER(npoint, std::int32_t, checkString)
ZYFON_ST_SETTER(nseg, std::int32_t, checkString)
ZYFON_ST_SETTER(open, Logical, checkString)
ZYFON_ST_SETTER(key, const StringKey&, checkString)
ZYFON_ST_SETTER(z, const Complex&, checkPoint)
ZYFON_ST_SETTER(anchor, const Complex&, checkPoint)
ZYFON_ST_SETTER(tip, Logical, checkPoint)
ZYFON_ST_SETTER(straight, Logical, checkPoint)
ZYFON_ST_SETTER(dymima, double, checkPoint)
ZYFON_ST_SETTER(bigg, const Complex&, checkPoint)
#undef ZYFON_ST_SETTER

Logical lfstsetstring(std::span<const std::int32_t> codes, std::int32_t length, Logical open) {
    StringKey key;
    for (std::int32_t i = 0; i < length && i < QvStStorRecord::kKeyLength; ++i) {
        key[static_cast<std::size_t>(i)] = static_cast<char>(codes[static_cast<std::size_t>(i)]);
    }
    const std::int32_t n = ststgetnstr() + 1;
    lfststputnstr(n);
    lfststputkey(n, key);
    lfststputopen(n, toLogical(isTrue(open)));
    lfststputnpoint(n, 0);
    lfststputnseg(n, 0);
    // Points are packed without gaps: if string 1 starts at 1 and has 4 points, string 2 starts at
    // 1 + 4 = 5. A string must therefore be finished before the next one is opened.
    lfststputptr(n, n == 1 ? 1 : ststgetptr(n - 1) + ststgetnpoint(n - 1));
    mnmodeledited();
    return kTrue;
}

bool stsegmentwithinbounds(bool first, Logical tip, Complex start, Complex end, Complex anchor) {
    BoundsCheck check;
    // A later segment's start was tested as the end of the one before, and a TIP anchor is
    // calculated from the ends, so neither needs a test.
    if (first) check.point(start);
    check.point(end);
    if (!isTrue(tip)) check.point(anchor);
    return check.passed();
}

void streportzerosegment(const StringKey& key, const Complex& end) {
    luwrite(kErrors, {"+++END OF SEGMENT, AT " + format::e13(end.real()) + format::e13(end.imag()) +
                          " COINCIDES WITH ITS START",
                      "   IN STRING " + key.str() + "; PLEASE RE-ENTER+++"});
}

Logical lfstaddsegment(Logical tip, Complex& start, Complex end, Complex& anchor) {
    const std::int32_t n = ststgetnstr();
    if (!stsegmentwithinbounds(ststgetnpoint(n) == 0, tip, start, end, anchor)) return kFalse;
    // k is the last stored point, or the place for the first one while the string is empty. With
    // ptr 5 and 2 segments the points are 5, 6 and 7, so k = 7 and the new end goes to 8.
    const std::int32_t k = ststgetptr(n) + ststgetnseg(n);
    // The comparison is exact, and like the bounds test it comes before the first write, so a
    // refusal leaves the string as it was.
    if (end == (ststgetnpoint(n) == 0 ? start : ststgetz(k))) {
        StringKey key;
        ststgetkey(n, key);
        streportzerosegment(key, end);
        return kFalse;
    }
    mnmodeledited();
    if (ststgetnpoint(n) == 0) {
        lfststputz(k, start);
        lfststputnpoint(n, ststgetnpoint(n) + 1);
    } else {
        start = ststgetz(k);
    }
    lfststputz(k + 1, end);
    lfststputnpoint(n, ststgetnpoint(n) + 1);
    bool straight = true;
    if (isTrue(tip)) {
        anchor = (start + end) / 2.0;
    } else if (isTrue(lfstwithintol(start, anchor, end))) {
        // In local coordinates the chord is the real axis from -1 to 1; dropping the imaginary
        // part projects the anchor onto it.
        anchor = zglobal(Complex(zlocal(anchor, start, end).real(), 0.0), start, end);
    } else {
        straight = false;
    }
    lfststputstraight(k, toLogical(straight));
    lfststputanchor(k, anchor);
    lfststputnseg(n, ststgetnseg(n) + 1);
    lfststputtip(k, toLogical(isTrue(tip)));
    // A TIP segment ends here without an arc shape: it is stored as straight, and stdrawstring
    // plots straight segments from their end points alone.
    if (isTrue(tip)) return kTrue;
    ArcShape shape;
    if (!straight) {
        const Complex zc = zlocal(anchor, start, end);
        // The angles between the chord and the lines from its two ends to the anchor. An anchor at
        // local 0 + 1i gives atan(1) = 45 degrees at both, a half circle; a straight CU segment
        // keeps the default ArcShape.
        shape = cuarcfromangles(std::atan(zc.imag() / (zc.real() + 1.0)),
                                std::atan(-(zc.imag() / (zc.real() - 1.0))));
    }
    lfststputbigg(k, shape.bigG);
    lfststputdymima(k, shape.dymima);
    return kTrue;
}

void stremovelast() {
    // Lowering the count is enough: the next lfstsetstring works out the same start and overwrites
    // the old values.
    lfststputnstr(ststgetnstr() > 0 ? ststgetnstr() - 1 : 0);
    mnmodeledited();
}

void stclear() {
    lfststputnstr(0);
    QvSt.checkFirst = 1;
    QvSt.checkLast = 0;
    soinvalidate();
}

void stsendnumstr(std::int32_t& n) {
    n = ststgetnstr();
}

void stsendstring(std::int32_t s, std::span<std::int32_t, QvStStorRecord::kKeyLength> codes,
                  std::int32_t& length, Logical& open, double& tolerance, std::int32_t& segments) {
    StringKey key;
    ststgetkey(s, key);
    length = QvStStorRecord::kKeyLength;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        codes[i] = static_cast<unsigned char>(key[i]);
        // Only the first blank sets the length, because after that it is no longer 32: AB followed
        // by blanks gives 2, and a key without blanks stays at 32.
        if (key[i] == ' ' && length == QvStStorRecord::kKeyLength) {
            length = static_cast<std::int32_t>(i);
        }
    }
    open = ststgetopen(s);
    tolerance = QvSt.stol;
    segments = ststgetnseg(s);
}

void stsendsegment(std::int32_t s, std::int32_t j, Logical& tip, Complex& start, Complex& end,
                   Complex& anchor) {
    const std::int32_t k = ststgetptr(s) + j - 1;
    tip = ststgettip(k);
    start = ststgetz(k);
    end = ststgetz(k + 1);
    anchor = ststgetanchor(k);
}

Logical lfstfindkey(const StringKey& key, std::int32_t& n) {
    for (std::int32_t s = 1; s <= ststgetnstr(); ++s) {
        StringKey stored;
        ststgetkey(s, stored);
        if (stored == key) {
            n = s;
            return kTrue;
        }
    }
    return kFalse;
}

Logical lfstwithintol(Complex z1, Complex anchor, Complex z2) {
    const double length = std::abs(z1 - z2);
    if (length == 0.0) return kFalse;
    const Complex zc = zlocal(anchor, z1, z2);
    // The length cancels out: for STOL 0.0001 and a chord of 4, t = 0.004, and divided by the half
    // chord 2 the limit is 0.002 in local units, the same as for a chord of any other length.
    const double t = 10.0 * QvSt.stol * length;
    return toLogical(std::abs(zc.imag()) < t / (0.5 * length));
}

double stgettol() {
    if (QvSt.stol < 0.0) QvSt.stol = std::abs(QvSt.stol);
    return QvSt.stol;
}

Logical stgetsync() {
    return stringsChanged;
}

void stsetsync(Logical flag) {
    stringsChanged = flag;
}

Complex stpointonsegment(std::int32_t k, Complex t) {
    return cusegmentpoint(t, isTrue(ststgetstraight(k)), ststgetbigg(k), ststgetdymima(k),
                          ststgetz(k), ststgetz(k + 1));
}

void stdrawstring(std::int32_t s) {
    dwmarkertype(5);
    for (std::int32_t j = 1; j <= ststgetnseg(s); ++j) {
        const std::int32_t k = ststgetptr(s) + j - 1;
        if (isTrue(ststgetstraight(k))) {
            dwplot(ComplexF(ststgetz(k)), 0);
            dwplot(ComplexF(ststgetz(k + 1)), 1);
            continue;
        }
        for (int i = 0; i < kCurvePoints; ++i) {
            // t comes from the counter rather than a running sum, so rounding does not build up
            // before the last point at i = 200.
            const double t = -1.0 + 0.01 * i;
            dwplot(ComplexF(stpointonsegment(k, Complex(t, 0.0))), i == 0 ? 0 : 1);
        }
    }
}

void stdraw(int) {
    if (!isTrue(QvSt.draw)) return;
    for (std::int32_t s = 1; s <= ststgetnstr(); ++s) stdrawstring(s);
}

// Fresh records, the draw flag as it is. The tolerance's default is taken up at once, as the
// main loop takes it up when a session starts: strings may arrive without passing the STRING menu.
void streset() {
    const Logical draw = QvSt.draw;
    freshRecord(QvStStor);
    freshRecord(QvSt);
    QvSt.draw = draw;
    // Must follow the fresh QvSt, which brings back -0.0001; with that sign lfstwithintol would
    // accept no anchor.
    stgettol();
    stsetsync(kTrue);
    soinvalidate();
}

}  // namespace zyfon
