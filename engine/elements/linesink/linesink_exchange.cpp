/*
 * Turns the shared line-sink record into front-end output: layout and script text, pen strokes,
 * tracer lines and precision sites; lsreset also empties it. Most output walks the same path:
 * kinds() pairs each slot list with its counts per layer, entries 1 to count[layer] give slot
 * numbers, and a slot indexes arrays such as zls and hls. lslayout and lsscript only write out the
 * lines that lslayoutlines and lsscriptlines build, while lfnearsegment is pure geometry and reads
 * no line sink.
 */
#include "engine/elements/linesink/linesink_exchange.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/base/fresh_record.h"
#include "engine/bridge/stubs.h"
#include "engine/command/format.h"
#include "engine/command/unitio.h"
#include "engine/draw/pens.h"
#include "engine/elements/linesink/linesink_record.h"
#include "engine/model/dispatchers.h"
#include "engine/model/trace_elements.h"
#include "engine/numerics/polynomial.h"
#include "engine/numerics/single_precision.h"

namespace zyfon {

namespace {

using SlotList = QvLsRecord::SlotList;
using Counts = QvLsRecord::PerLayer<int>;

struct KindLists {
    const SlotList& list;
    const Counts& count;
    LineSinkKind kind;
};

// The array order sets the order of the kinds in layout, script, drawing and tracer output, so
// moving an entry here reorders all four.
std::array<KindLists, 4> kinds() {
    const QvLsRecord& s = QvLs;
    return {KindLists{s.lstgiven, s.ngiven, LineSinkKind::kGiven},
            KindLists{s.lsthead, s.nhead, LineSinkKind::kHead},
            KindLists{s.lstres, s.nres, LineSinkKind::kResistance},
            KindLists{s.lstmres, s.nmres, LineSinkKind::kMultiResistance}};
}

// 1PE16.8: nine significant digits, enough for any single-precision value to read back exactly.
std::string scriptField(float value) {
    return format::exponent(value, 16, 8, {'E', 1});
}

std::string scriptPoint(ComplexF z) {
    return " " + scriptField(z.real()) + scriptField(z.imag());
}

// The label as the script must carry it: line input takes a blank as a word separator, so a
// blank inside the brackets goes out as "_", which label reading turns back into a blank.
std::string scriptLabel(int slot) {
    std::string label(QvLs.lslabel[slot].view());
    // The last closing bracket marks the end, so text behind it keeps its blanks: "[old mill] 3"
    // becomes "[old_mill] 3". A label without a closing bracket passes unchanged.
    const std::size_t close = label.rfind(']');
    if (close != std::string::npos) std::replace(label.begin(), label.begin() + close, ' ', '_');
    return label;
}

std::string scriptLast(float value, int slot) {
    return " " + scriptField(value) + " " + scriptLabel(slot);
}

}  // namespace

// A fresh record: no line sinks, nothing of the slots used before (a model entered next solves as
// in a new session, the first solution of a multi-resistance line sink from its given head).
void lsreset() {
    freshRecordFrom(QvLs);
    mninvalidate();
}

int lscount() {
    return QvLs.nls;
}

std::vector<std::string> lslayoutlines(int layer) {
    std::vector<std::string> lines;
    if (layer < 1 || layer > QvLsRecord::kLayers) return lines;
    static constexpr std::array<std::string_view, 4> kNames = {
        "\"lin-sink given\" \"\" -2", "\"line-sink head\" \"\" -2",
        "\"line-sink resistance\" \"\" -2", "\"line-sink multi-resis\"  \"\" -2"};
    for (const KindLists& k : kinds()) {
        for (int n = 1; n <= k.count[layer]; ++n) {
            const int i = k.list[layer][n];
            // Kind numbers start at 1 and the name table at 0, hence the shift: a resistance line
            // sink, kind 3, takes entry 2.
            lines.emplace_back(kNames[static_cast<int>(k.kind) - 1]);
            for (const ComplexF z : QvLs.zls[i]) {
                lines.push_back(format::e13(z.real()) + format::e13(z.imag()));
            }
        }
    }
    return lines;
}

void lslayout(int layer, int unit) {
    for (const std::string& line : lslayoutlines(layer)) unitio::writeLine(unit, line);
}

std::vector<std::string> lsscriptlines() {
    const QvLsRecord& s = QvLs;
    std::vector<std::string> lines;
    if (s.nls == 0) return lines;
    lines.emplace_back("linesink");
    static constexpr std::array<std::string_view, 4> kKindLines = {"  given", "  head",
                                                                   "  resistance", "  mresistance"};
    for (const KindLists& k : kinds()) {
        for (int layer = 1; layer <= QvLsRecord::kLayers; ++layer) {
            // A layer line goes out only where the kind has elements, once for the whole group,
            // while the kind word is repeated for each element. Two head line sinks in layer 2
            // alone give 11 lines: linesink, the layer, four per element and return.
            if (k.count[layer] <= 0) continue;
            lines.push_back("  layer" + format::integer(layer, 3));
            for (int n = 1; n <= k.count[layer]; ++n) {
                const int i = k.list[layer][n];
                lines.emplace_back(kKindLines[static_cast<int>(k.kind) - 1]);
                lines.push_back(scriptPoint(s.zls[i][0]));
                lines.push_back(scriptPoint(s.zls[i][1]));
                switch (k.kind) {
                    case LineSinkKind::kGiven:
                        lines.push_back(scriptLast(s.qls[i], i));
                        break;
                    case LineSinkKind::kHead:
                        lines.push_back(scriptLast(s.hls[i], i));
                        break;
                    case LineSinkKind::kResistance:
                        lines.push_back(" " + scriptField(s.cls1[i]) + scriptField(s.hls[i]));
                        lines.push_back(scriptLast(s.wls[i], i));
                        break;
                    case LineSinkKind::kMultiResistance:
                        lines.push_back(" " + scriptField(s.cls1[i]) + scriptField(s.cls2[i]));
                        lines.push_back(" " + scriptField(s.hsep[i]) + scriptField(s.hls[i]));
                        lines.push_back(scriptLast(s.wls[i], i));
                        break;
                }
            }
        }
    }
    lines.emplace_back("  return");
    return lines;
}

void lsscript() {
    // Each line goes out as the 256-character record the model-script writer takes.
    for (std::string line : lsscriptlines()) {
        line.resize(256, ' ');
        WRITEGUIMODELLINE(line);
    }
}

void lsdraw(int layer) {
    if (layer < 1 || layer > QvLsRecord::kLayers) return;
    for (const KindLists& k : kinds()) {
        for (int n = 1; n <= k.count[layer]; ++n) {
            const int i = k.list[layer][n];
            dwplot(QvLs.zls[i][0], kPenMove);
            dwplot(QvLs.zls[i][1], kPenLine);
        }
    }
}

// Layers form the outer loop, so all kinds of layer 1 precede those of layer 2, unlike the script
// block. One line goes out per list entry, whereas the registry's count hook reports nls; the two
// agree only while each used slot stands in exactly one list.
void lssend(int& n, const TraceLineArrays& a) {
    const QvLsRecord& s = QvLs;
    if (s.nls == 0) return;
    for (int layer = 1; layer <= QvLsRecord::kLayers; ++layer) {
        for (const KindLists& k : kinds()) {
            for (int m = 1; m <= k.count[layer]; ++m) {
                const int i = k.list[layer][m];
                traddline(n, a, s.zls[i][0], s.zls[i][1], kTraceExtracting, layer, s.wls[i], 0.0f);
            }
        }
    }
}

// The local coordinate runs from -1 at a to 1 at b. For a = 0, b = 10 and z = 3 + i it is -0.4 +
// 0.2i, so dist = 0.2 * 10 * 0.5 = 1 and znear = (-4 + 10) / 2 = 3. A foot exactly on an end, or a
// distance equal to tol, is refused. On kFalse znear is untouched, but dist may already be
// overwritten.
Logical lfnearsegment(Complex z, Complex a, Complex b, Complex& znear, double& dist, double tol) {
    const Complex d = b - a;
    const double length = std::abs(d);
    // This case must come before zlocal, because the local coordinate is scaled by b - a and has
    // no meaning without a length.
    if (isTrue(EQUALGUIREAL5(static_cast<float>(length), 0.0f))) {
        dist = std::abs(z - a);
        if (dist >= tol) return kFalse;
        znear = a;
        return kTrue;
    }
    const Complex local = zlocal(z, a, b);
    if (std::abs(local.real()) >= 1.0) return kFalse;
    dist = std::abs(local.imag()) * length * 0.5;
    if (dist >= tol) return kFalse;
    znear = (local.real() * d + a + b) / 2.0;
    return kTrue;
}

void lsprecisionsites(const PrecisionSiteVisitor& visit) {
    const QvLsRecord& s = QvLs;
    for (int slot = 1; slot <= s.nls; ++slot) {
        // The end points are widened to double before they are subtracted, so the length carries
        // no rounding from a single-precision difference.
        const auto& [z1, z2] = s.zls[slot];
        visit({"LINESINK", slot, s.lslabel[slot].view(),
               std::max(largestcoordinate(Complex(z1)), largestcoordinate(Complex(z2))),
               std::abs(Complex(z2) - Complex(z1)), "LENGTH"});
    }
}

}  // namespace zyfon
