/*
 * Manages the area sink record as a whole and passes single elements in and out of it. Elements
 * sit in one shared record, QvAr, and are found through lists kept by kind and by layer and side,
 * or by boundary for the leaky kind. Counting, drawing and layout output go through those lists,
 * while the precision check runs straight over the element numbers from 1 to nar. An element from
 * the front end is narrowed to single precision, checked, then stored; reading one back copies its
 * record fields into a plain struct.
 */
#include "engine/elements/areasink/areasink_exchange.h"

#include <algorithm>
#include <array>
#include <complex>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>

#include "engine/base/fresh_record.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/unitio.h"
#include "engine/draw/pens.h"
#include "engine/elements/areasink/areasink_record.h"
#include "engine/elements/common/element_menu.h"
#include "engine/elements/common/label_codes.h"
#include "engine/model/aquifer.h"
#include "engine/model/dispatchers.h"
#include "engine/model/mainstate.h"
#include "engine/model/registry.h"
#include "engine/numerics/single_precision.h"

namespace zyfon {

namespace {

// What reset and clear keep: the drawing switches and the superblock settings; clear also the
// tolerances.
void arEmpty(bool keepTolerances) {
    // The settings to keep are copied to locals before freshRecordFrom, because s refers to the
    // record being renewed and its old values could not be read afterwards. A new setting that
    // must survive needs both a copy here and a write back below.
    QvArRecord& s = QvAr;
    const auto drawon = s.ardrawon;
    const float sbfar = s.arsbfar;
    const int sbterms = s.arsbterms;
    const float tol = s.artol;
    const float farfac = s.arfarfac;
    freshRecordFrom(s);
    s.ardrawon = drawon;
    s.arsbfar = sbfar;
    s.arsbterms = sbterms;
    if (keepTolerances) {
        s.artol = tol;
        s.arfarfac = farfac;
    }
}

// Sums a table indexed [side][layer], both counted from 1, over the full layer capacity and not
// just the layers in use.
template <typename Counts>
int arCountSides(const Counts& counts) {
    int n = 0;
    for (std::size_t side = 1; side <= 2; ++side) {
        for (int layer = 1; layer <= QvArRecord::kLayers; ++layer) {
            n += counts[side][static_cast<std::size_t>(layer)];
        }
    }
    return n;
}

}  // namespace

void arreset() {
    arEmpty(false);
    mninvalidate();
    // The front end keeps its area elements with its varels: it pulls both again.
    mnsetsyncof(FamilyId::kVarel, kTrue);
}

void arclear() {
    arEmpty(true);
    mnmodeledited();
}

int armaxcount() {
    return QvArRecord::kMaxElements;
}

int arngiven() {
    return arCountSides(QvAr.arnumgiven);
}

int arnresistance() {
    return arCountSides(QvAr.arnumres);
}

int arnmres() {
    return arCountSides(QvAr.arnummres);
}

int arnleaky() {
    int n = 0;
    for (int b = 1; b <= QvArRecord::kBoundaries; ++b)
        n += QvAr.arnumleak[static_cast<std::size_t>(b)];
    return n;
}

int arnunknowns() {
    const QvArRecord& s = QvAr;
    // Elements may be stored in layers beyond those in use; they are left out here, though
    // arnresistance and arnmres still count them. With 3 layers in use, the sum takes layers 1 to
    // 3 and boundaries 1 and 2; with one layer, no leaky element counts. Given area sinks add
    // nothing, as their strength is known.
    const int nl = std::min(aqnlayers(), QvArRecord::kLayers);
    int n = 0;
    for (int layer = 1; layer <= nl; ++layer) {
        const auto l = static_cast<std::size_t>(layer);
        for (std::size_t side = 1; side <= 2; ++side) {
            n += s.arnumres[side][l] + s.arnummres[side][l];
        }
    }
    for (int b = 1; b <= nl - 1 && b <= QvArRecord::kBoundaries; ++b) {
        n += s.arnumleak[static_cast<std::size_t>(b)];
    }
    return n;
}

void arfordrawn(int layer, int lastBoundary, const std::function<void(int, AreaSinkKind)>& f) {
    const QvArRecord& s = QvAr;
    if (layer < 1 || layer > QvArRecord::kLayers) return;
    for (const AreaSinkKind kind : kArKinds) {
        for (int side = 1; side <= 2; ++side) {
            if (!isTrue(s.ardrawon[static_cast<std::size_t>(ardrawswitch(kind, side))])) continue;
            ArList list;
            if (kind == AreaSinkKind::kLeaky) {
                // Side 1 gives the boundary above the layer and side 2 the one below: layer 3
                // gives boundaries 2 and 3. Layer 1 has no boundary above it, so side 1 gives 0
                // and is skipped.
                const int b = layer + side - 2;
                if (b < 1 || b > lastBoundary || b > QvArRecord::kBoundaries) continue;
                list = arkindlist(kind, b, b);
            } else {
                list = arkindlist(kind, layer, side);
            }
            for (int k = 1; k <= list.count; ++k) f(list.at(k), kind);
        }
    }
}

int ardrawswitch(AreaSinkKind kind, int side) {
    // Two consecutive switches per kind: the kind with index 1 has switch 2 for side 1 and switch
    // 3 for side 2.
    return 2 * static_cast<int>(arkindindex(kind)) + side - 1;
}

void ardraw(int layer) {
    arfordrawn(layer, QvArRecord::kBoundaries, [](int i, AreaSinkKind) {
        const auto& z = QvAr.arz[i];
        dwplot(z[0], 0);
        dwplot(z[1], 1);
        dwplot(z[2], 1);
        dwplot(z[3], 1);
        // Returning to the first corner closes the outline, since only four corners are stored.
        dwplot(z[0], 1);
    });
}

std::vector<std::string> arlayoutlines(int layer) {
    static constexpr ArByKind<std::string_view> kArRecordLines{
        {AreaSinkKind::kGiven, "\"arel given\" \"\" 5"},
        {AreaSinkKind::kResistance, "\"arel resis\" \"\" 5"},
        {AreaSinkKind::kMultiResistance, "\"arel multi-resis\"  \"\" 5"},
        {AreaSinkKind::kLeaky, "\"arel leak\" \"\" 5"},
    };
    std::vector<std::string> lines;
    arfordrawn(layer, QvArRecord::kBoundaries, [&](int i, AreaSinkKind kind) {
        lines.emplace_back(kArRecordLines[kind]);
        const auto& z = QvAr.arz[i];
        for (const std::size_t k : {0, 1, 2, 3, 0}) {
            lines.push_back(format::e13(z[k].real()) + format::e13(z[k].imag()));
        }
    });
    return lines;
}

void arlayout(int layer, int unit) {
    for (const std::string& line : arlayoutlines(layer)) unitio::writeLine(unit, line);
}

bool arsend(int kind, AreaSinkSent& out) {
    const QvArRecord& s = QvAr;
    // The ordinal is input and output at once, so a caller looping over elements must set it again
    // before each call. Nothing is written to out until the element is found.
    int n = out.ordinal;
    if (n < 1 || !isarkind(kind)) return false;
    const AreaSinkKind of = arkindof(kind);
    const bool leaky = of == AreaSinkKind::kLeaky;
    // The n-th element of the kind over its lists in turn.
    int i = 0;
    // Each list that is too short takes its count off n. With lists of 3 and 4 elements, ordinal 5
    // skips the first list, leaves n = 2 and picks the second element of the next. Once i is set,
    // later calls return at once, so n stays the position within the list found.
    const auto walk = [&](const ArList& list) {
        if (i != 0) return;
        if (n <= list.count) {
            i = list.at(n);
        } else {
            n -= list.count;
        }
    };
    if (leaky) {
        for (int b = 1; b <= QvArRecord::kBoundaries; ++b) walk(arkindlist(of, b, b));
    } else {
        for (int l = 1; l <= QvArRecord::kLayers; ++l) {
            for (int side = 1; side <= 2; ++side) walk(arkindlist(of, l, side));
        }
    }
    if (i == 0) return false;
    out.ordinal = n;
    out.layer = s.arlayer[i];
    if (leaky) {
        // For a leaky element arside holds its boundary number, not side 1 or 2 as for the other
        // kinds.
        out.boundary = s.arside[i];
        out.porosity = s.arpor[i];
        out.resistance1 = s.arres[i][0];
    } else {
        out.top = s.arside[i] == 1 ? 1 : 0;
    }
    out.centre = Complex(s.arzc[i]);
    for (std::size_t k = 0; k < 4; ++k) out.corners[k] = Complex(s.arz[i][k]);
    if (of == AreaSinkKind::kGiven) out.strength = s.arsigma[i];
    if (of == AreaSinkKind::kResistance || of == AreaSinkKind::kMultiResistance) {
        out.thickness = s.arthick[i];
        out.resistance1 = s.arres[i][0];
        out.head1 = s.arhead[i][0];
    }
    if (of == AreaSinkKind::kMultiResistance) {
        out.resistance2 = s.arres[i][1];
        out.sepHead = s.arsephead[i];
        out.head2 = s.arhead[i][1];
    }
    labeltocodes(s.arlabel[i], out.label);
    return true;
}

bool arusableresistances(int kind, float resistance, float resistance2) {
    const AreaSinkKind of = arkindof(kind);
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (of != AreaSinkKind::kGiven && !(resistance > 0.0f)) return false;
    return of != AreaSinkKind::kMultiResistance || resistance2 > 0.0f;
}

bool lfarput(int kind, int layer, int side, int boundary, Complex centre,
             const std::array<Complex, 4>& corners, double porosity, double thickness,
             double resistance1, double resistance2, double sepHead, double head1, double head2,
             double strength, std::span<const std::int32_t, 16> label) {
    if (!isarkind(kind)) return false;
    AreaSinkInput in;
    in.kind = arkindof(kind);
    in.layer = layer;
    in.side = side;
    in.boundary = boundary;
    // From here on the checks see the single precision values that will be stored, not the doubles
    // passed in.
    for (std::size_t k = 0; k < 4; ++k) in.corners[k] = ComplexF(corners[k]);
    in.porosity = static_cast<float>(porosity);
    in.thickness = static_cast<float>(thickness);
    in.resistance = static_cast<float>(resistance1);
    in.resistance2 = static_cast<float>(resistance2);
    in.sepHead = static_cast<float>(sepHead);
    in.head = static_cast<float>(head1);
    in.head2 = static_cast<float>(head2);
    in.sigma = static_cast<float>(strength);
    // Values beyond their bounds first: corners beyond single precision would read as degenerate.
    if (!arwithinbounds(in)) return false;
    if (arcornersdegenerate(in.corners)) {
        luwrite(kErrors, {kArParameterMessage});
        // The original double corners go in here, because only they can show that two distinct
        // points became one when narrowed; in.corners already holds them as equal.
        if (const std::optional<ComplexF> merged = singleprecisionmerge(corners)) {
            elementsingleprecisionline(*merged);
        }
        return false;
    }
    arcorners(in.corners);
    const LabelText text = labelfromcodes(label);
    const int i = arstore(in, lfarconvexcorners(in.corners), 0.0f, &text);
    if (i == 0) return false;
    // Written after arstore so that the front end's centre is the one the record ends up with.
    // Index 0 means nothing was stored, so the check above must come first.
    QvAr.arzc[i] = ComplexF(centre);
    return true;
}

void arprecisionsites(const PrecisionSiteVisitor& visit) {
    const QvArRecord& s = QvAr;
    for (int i = 1; i <= s.nar; ++i) {
        const std::array<ComplexF, 4>& z = s.arz[i];
        double coordinate = 0.0;
        // Starting from infinity lets the first side replace it. The index (k + 1) % 4 pairs the
        // last corner with the first, so the closing side counts too: sides of 10, 4, 10 and 4
        // give 4.
        double side = std::numeric_limits<double>::infinity();
        for (std::size_t k = 0; k < 4; ++k) {
            coordinate = std::max(coordinate, largestcoordinate(Complex(z[k])));
            side = std::min(side, std::abs(Complex(z[(k + 1) % 4]) - Complex(z[k])));
        }
        visit({"AREL", i, s.arlabel[i].view(), coordinate, side, "SIDE"});
    }
}

}  // namespace zyfon
