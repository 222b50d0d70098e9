#include "engine/elements/wellarea/wellarea_exchange.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>

#include "engine/base/fresh_record.h"
#include "engine/bridge/stubs.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/readers.h"
#include "engine/command/unitio.h"
#include "engine/draw/pens.h"
#include "engine/elements/wellarea/wellarea_eigen.h"
#include "engine/elements/wellarea/wellarea_record.h"
#include "engine/elements/wellarea/wellarea_setup.h"
#include "engine/elements/wellarea/wellarea_system.h"
#include "engine/model/aquifer.h"
#include "engine/model/input_bounds.h"
#include "engine/model/mainstate.h"
#include "engine/model/polygon_sides.h"
#include "engine/model/polygon_store.h"
#include "engine/model/registry.h"
#include "engine/numerics/complex_helpers.h"

namespace zyfon {

namespace {

std::size_t waExchangeAt(int i) {
    return static_cast<std::size_t>(i);
}

// A boundary the front end gave for the next well was refused (its resistance outside the bound):
// the well is refused with it, or it would be built on the boundaries above that one alone.
bool boundaryRefused = false;

// The boundary whose elements are shown with layer l (its top or bottom, as the leakage shown),
// or 0 when its drawing switch is off.
int shownBoundary(int layer) {
    const QvWaRecord& w = QvWa;
    if (!isTrue(w.lwadraw)) return 0;
    dwmarkertype(3);
    const int k = isTrue(lfmnleakupper()) ? 1 : 2;
    if ((k == 1 && !isTrue(w.lwadrawtop)) || (k == 2 && !isTrue(w.lwadrawbottom))) return 0;
    return layer + k - 1;
}

// The model's side lists run over its layers; the bottom of the last layer has none.
bool hasSideList(int boundary) {
    return boundary >= 1 && boundary <= std::min(aqnlayers(), kWellAreaBoundaries);
}

void plotPen(const ComplexF& point, int pen) {
    dwplot(point, pen);
}

// Calls visit(well, element, first) for the wells 1..nwawells in order, with the number of the
// element (the run of wells of one centre, discharge, radius and layer) the well belongs to and
// whether it starts that run, until visit returns true. The result is the number of elements
// seen.
template <class Visit>
int waForEachWell(Visit&& visit) {
    const QvWaRecord& w = QvWa;
    Complex centre{};
    double discharge = 0.0;
    double radius = 0.0;
    int layer = 0;
    int runs = 0;
    for (int i = 1; i <= w.nwawells; ++i) {
        const auto ii = waExchangeAt(i);
        const bool starts = !isTrue(EQUALGUIPOINT(centre, w.wazc[ii])) ||
                            !isTrue(EQUALGUIDOUBLE15(discharge, w.wadischarge[ii])) ||
                            !isTrue(EQUALGUIDOUBLE15(radius, w.warw[ii])) ||
                            layer != w.iwaelement[ii];
        if (starts) {
            centre = w.wazc[ii];
            discharge = w.wadischarge[ii];
            radius = w.warw[ii];
            layer = w.iwaelement[ii];
            ++runs;
        }
        if (visit(i, runs, starts)) break;
    }
    return runs;
}

// First index of element p's run of wells; for p < 1 the number of elements.
int waelementstart(int p) {
    int start = 0;
    const int runs = waForEachWell([&](int i, int element, bool starts) {
        if (starts && element == p) start = i;
        return start != 0;
    });
    if (start != 0) return start;
    return p > 0 ? QvWa.nwawells + 1 : runs;
}

}  // namespace

void wadraw(int layer) {
    const QvWaRecord& w = QvWa;
    ComplexF last(1e20f, 1e20f);
    const int bb = shownBoundary(layer);
    if (bb == 0) return;
    if (hasSideList(bb)) {
        for (int k = 1; k <= w.nwasidelist[waExchangeAt(bb)]; ++k) {
            bndrawside(w.iwasidelist[waExchangeAt(bb)][waExchangeAt(k)], bb, plotPen);
        }
    }
    for (int i = 1; i <= w.nwawells; ++i) {
        const auto ii = waExchangeAt(i);
        if (w.iwabound[ii] != bb) continue;
        const ComplexF centre(w.wazc[ii]);
        if (centre != last) {
            dwplot(centre, kPenMarker);
            last = centre;
        }
        if (isTrue(w.lwadrawcircles)) {
            dwcircle(centre, static_cast<float>(w.war0 / w.waomega[ii]));
        }
    }
}

std::vector<std::string> walayoutlines(int layer) {
    const QvWaRecord& w = QvWa;
    std::vector<std::string> lines;
    const int bb = shownBoundary(layer);
    if (bb == 0) return lines;
    if (hasSideList(bb)) {
        for (int k = 1; k <= w.nwasidelist[waExchangeAt(bb)]; ++k) {
            bnsiderecord(w.iwasidelist[waExchangeAt(bb)][waExchangeAt(k)], bb,
                         [&](std::string_view line) { lines.emplace_back(line); });
        }
    }
    Complex last(1e20, 1e20);
    const format::ExponentStyle d{'D', 1};
    for (int i = 1; i <= w.nwawells; ++i) {
        const auto ii = waExchangeAt(i);
        if (w.iwabound[ii] != bb || w.wazc[ii] == last) continue;
        lines.emplace_back("\"Warel point\" \"given\" 1");
        lines.push_back(format::exponent(w.wazc[ii].real(), 23, 15, d) +
                        format::exponent(w.wazc[ii].imag(), 23, 15, d));
        last = w.wazc[ii];
    }
    return lines;
}

void walayout(int layer, int unit) {
    for (const std::string& line : walayoutlines(layer)) unitio::writeLine(unit, line);
}

namespace {

// What the family's reset keeps of the record: the system being entered, the settings of the
// cut-off kernel (its powers and cut-off argument) and the drawing switches.
struct WaResetSurvivors {
    WaArray<std::int32_t, kWellAreaBoundaries> wapolyb;
    WaArray<double, kWellAreaBoundaries> wathickb, wapermb, waresb;
    BsslVector waeigen;
    BsslMatrix waevec, waecoef;
    WaArray<Logical, kWellAreaBoundaries> lwaresautob;
    WaArray<double, kWellAreaBoundaries> waresgiven;
    std::int32_t wampower, wanpower;
    double war0;
    Logical lwadrawtop, lwadrawbottom, lwadrawcircles, lwadraw;

    explicit WaResetSurvivors(const QvWaRecord& w)
        : wapolyb(w.wapolyb),
          wathickb(w.wathickb),
          wapermb(w.wapermb),
          waresb(w.waresb),
          waeigen(w.waeigen),
          waevec(w.waevec),
          waecoef(w.waecoef),
          lwaresautob(w.lwaresautob),
          waresgiven(w.waresgiven),
          wampower(w.wampower),
          wanpower(w.wanpower),
          war0(w.war0),
          lwadrawtop(w.lwadrawtop),
          lwadrawbottom(w.lwadrawbottom),
          lwadrawcircles(w.lwadrawcircles),
          lwadraw(w.lwadraw) {}

    void restore(QvWaRecord& w) const {
        w.wapolyb = wapolyb;
        w.wathickb = wathickb;
        w.wapermb = wapermb;
        w.waresb = waresb;
        w.waeigen = waeigen;
        w.waevec = waevec;
        w.waecoef = waecoef;
        w.lwaresautob = lwaresautob;
        w.waresgiven = waresgiven;
        w.wampower = wampower;
        w.wanpower = wanpower;
        w.war0 = war0;
        w.lwadrawtop = lwadrawtop;
        w.lwadrawbottom = lwadrawbottom;
        w.lwadrawcircles = lwadrawcircles;
        w.lwadraw = lwadraw;
    }
};

}  // namespace

// A fresh record: no wells, the side lists of every layer empty (whatever number of layers the
// model has now) and the settings of a new session, with the kernel tables uncorrected (every
// use makes the kernel again from its settings).
void wareset() {
    const auto kept = std::make_unique<WaResetSurvivors>(QvWa);
    int error = 0;
    wastorefree(error);
    freshRecord(QvWa);
    kept->restore(QvWa);
    QvWa.lwasync = kTrue;
    mnmodeledited();
}

void waclear() {
    QvWaRecord& w = QvWa;
    w.nwawells = 0;
    int error = 0;
    wastorefree(error);
    // Every layer's list: the model may have had more layers when the lists were built.
    w.nwasidelist.fill(0);
    w.nwasides = 0;
    w.iwalastside = 0;
    mnmodeledited();
}

void wasetsync(Logical flag) {
    QvWa.lwasync = flag;
    QvWa.nwasyncwells = QvWa.nwawells;
}

Logical wagetsync() {
    return QvWa.lwasync;
}

bool waput(Logical first, int boundary, int polygon, double resistance) {
    QvWaRecord& w = QvWa;
    if (isTrue(first)) {
        for (int b = 1; b <= kWellAreaBoundaries; ++b) {
            w.wapolyb[waExchangeAt(b)] = -1;
            w.waresb[waExchangeAt(b)] = -1.0;
        }
        boundaryRefused = false;
    }
    if (boundary < 1 || boundary > kWellAreaBoundaries || polygon < 1 || polygon > bnnpolygons()) {
        luwrite(kErrors, {"+++ILLEGAL OR MISSING PARAMETERS IN WAREL+++"});
        return false;
    }
    // 0 or less: no resistance, the top closed.
    if (resistance > 0.0 && !BoundsCheck().value(kResistanceBound, resistance).passed()) {
        boundaryRefused = true;
        return false;
    }
    w.wapolyb[waExchangeAt(boundary)] = polygon;
    w.waresb[waExchangeAt(boundary)] = resistance;
    return true;
}

bool waputwell(int layer, int firstBoundary, Logical& confined, Complex centre, double discharge,
               double radius, const std::array<std::int32_t, 16>& label) {
    QvWaRecord& w = QvWa;
    std::string text;
    for (const std::int32_t c : label) text.push_back(static_cast<char>(c));
    Logical found = kFalse;
    LabelText labelText;
    PackedLabel packed{};
    matchlabelstring(text, found, labelText, packed);
    if (firstBoundary < 1 || firstBoundary > kWellAreaBoundaries) {
        luwrite(kErrors, {"+++ILLEGAL OR MISSING PARAMETERS IN WAREL+++"});
        return false;
    }
    // The refused boundary's message stands for the well built on it.
    if (boundaryRefused) return false;
    if (!wawellwithinbounds(centre, discharge, radius)) return false;
    int last = firstBoundary;
    while (last < kWellAreaBoundaries && w.waresb[waExchangeAt(last + 1)] > 0.0) ++last;
    const int nb = last - firstBoundary + 1;
    const bool isConfined = isTrue(confined);
    confined = toLogical(isConfined);
    const int first = isConfined ? firstBoundary - 1 : firstBoundary;
    const int n = isConfined ? nb + 1 : nb;
    const int p = wasystemaquifer(layer, first, n);
    // Every boundary of the system needs its polygon, and the eigen-system a resistance above 0
    // on the first one (the later ones have one by the way the system ends).
    bool polygonsKnown = true;
    for (int l = firstBoundary; l <= last; ++l) {
        const int polygon = w.wapolyb[waExchangeAt(l)];
        polygonsKnown = polygonsKnown && polygon >= 1 && polygon <= bnnpolygons();
    }
    if (first < 1 || n > kBsslOrder || p == 0 || !polygonsKnown ||
        !(w.waresb[waExchangeAt(firstBoundary)] > 0.0)) {
        luwrite(kErrors, {"+++ILLEGAL OR MISSING PARAMETERS IN WAREL+++"});
        return false;
    }
    BsslVector k, h, c;
    for (int l = first; l < first + n; ++l) {
        w.wathickb[waExchangeAt(l)] = aqthickness(l, centre);
        w.wapermb[waExchangeAt(l)] = aqpermeability(l, centre);
        k(l - first + 1) = w.wapermb[waExchangeAt(l)];
        h(l - first + 1) = w.wathickb[waExchangeAt(l)];
        c(l - first + 1) = w.waresb[waExchangeAt(l)];
    }
    bsslsolve(n, p, confined, discharge, radius, centre.real(), centre.imag(), k, h, c, w.waeigen,
              w.waevec, w.waecoef);
    return wasystemmake(confined, layer, centre, firstBoundary, nb, discharge, radius, packed);
}

Logical wasend(int element, int ordinal, int& boundary, int& layer, Complex& centre,
               double& discharge, double& radius, int& polygon) {
    const QvWaRecord& w = QvWa;
    const int first = waelementstart(element);
    int end = waelementstart(element + 1) - 1;
    if (end <= 0) end = w.nwawells;
    int previous = 0;
    int count = 0;
    for (int i = first; i <= end; ++i) {
        const auto ii = waExchangeAt(i);
        if (w.iwabound[ii] == previous) continue;
        previous = w.iwabound[ii];
        if (++count == ordinal) {
            boundary = w.iwabound[ii];
            layer = w.iwaelement[ii];
            centre = w.wazc[ii];
            discharge = w.wadischarge[ii];
            radius = w.warw[ii];
            polygon = w.iwapoly[ii];
            return kTrue;
        }
    }
    return kFalse;
}

int wanelements() {
    return waelementstart(-1);
}

int wamaxwells() {
    return kMaxWellAreaWells;
}

int wamaxsystem() {
    return kMaxWellAreaSystem;
}

std::string wasite(int well) {
    std::string site;
    int first = 0;
    waForEachWell([&](int i, int element, bool starts) {
        if (starts) first = i;
        if (i != well) return false;
        LabelText text;
        matchlabeltext(text, QvWa.iwalabel[waExchangeAt(first)]);
        // A well given without a label holds zero words.
        std::string label(text.view());
        std::replace(label.begin(), label.end(), '\0', ' ');
        site = elementsite("WELL AREA", element, label);
        return true;
    });
    return site;
}

std::optional<std::string> wanonfinite() {
    const QvWaRecord& w = QvWa;
    for (int i = 1; i <= w.nwawells; ++i) {
        const auto ii = waExchangeAt(i);
        if (!std::isfinite(w.wastrength[ii]) || !std::isfinite(w.waomega[ii])) return wasite(i);
    }
    if (!WaStore.allocated) return std::nullopt;
    const WellAreaSideStore& store = WaStore;
    for (int h = 1; h <= store.ns; ++h) {
        const auto n = static_cast<std::size_t>(store.n);
        const auto nfar = static_cast<std::size_t>(store.nfar);
        const auto at = static_cast<std::size_t>(h - 1);
        const auto finiteFrom = [](const std::vector<Complex>& v, std::size_t from,
                                   std::size_t count) {
            return zallfinite(std::span(v).subspan(from, count));
        };
        if (finiteFrom(store.wastp, at * (n + 1), n + 1) && finiteFrom(store.wastq, at * n, n) &&
            finiteFrom(store.wastfar, at * nfar, nfar) && std::isfinite(store.wastmstart[at]) &&
            std::isfinite(store.wastmend[at])) {
            continue;
        }
        return elementsite("WELL AREA SIDE", h);
    }
    return std::nullopt;
}

}  // namespace zyfon
