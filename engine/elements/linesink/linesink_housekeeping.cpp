/*
 * Empties the line-sink record and turns it into layout records and a model-script block. The text
 * functions loop over the four kinds from kinds(), take slot numbers from entries 1 to
 * count[layer] of each list, and read the geometry and parameters of those slots from QvLs.
 * lslayout sends the layout lines to a unit, while the script lines are returned for the caller to
 * write.
 */
#include "engine/elements/linesink/linesink_housekeeping.h"

#include "engine/command/format.h"
#include "engine/command/unitio.h"
#include "engine/elements/linesink/linesink_record.h"
#include "engine/solver/solver_state.h"

namespace zyfon {

namespace {

using SlotList = QvLsRecord::SlotList;
using Counts = QvLsRecord::PerLayer<int>;

struct KindLists {
    const SlotList& list;
    const Counts& count;
    LineSinkKind kind;
};

std::array<KindLists, 4> kinds() {
    const QvLsRecord& s = QvLs;
    return {KindLists{s.lstgiven, s.ngiven, LineSinkKind::kGiven},
            KindLists{s.lsthead, s.nhead, LineSinkKind::kHead},
            KindLists{s.lstres, s.nres, LineSinkKind::kResistance},
            KindLists{s.lstmres, s.nmres, LineSinkKind::kMultiResistance}};
}

// Five decimals give six significant digits, so unlike scriptField a layout value may not read
// back exactly. 12.5 becomes 1.25000E+01, 11 characters in a field of 13, and the spare columns
// keep joined fields apart.
std::string layoutField(float value) {
    return format::exponent(value, 13, 5, {'E', 1});
}

// 1PE16.8: nine significant digits, enough for any single-precision value to read back exactly.
std::string scriptField(float value) {
    return format::exponent(value, 16, 8, {'E', 1});
}

std::string scriptPoint(ComplexF z) {
    return " " + scriptField(z.real()) + scriptField(z.imag());
}

std::string scriptLast(float value, int slot) {
    return " " + scriptField(value) + " " + std::string(QvLs.lslabel[slot].view());
}

}  // namespace

// Zeroing the counts is enough to hide the slot lists: their old entries stay in memory, but the
// loops here stop at the count and no longer reach them. Strengths are cleared as well, and every
// slot goes back to layer 1.
void lsreset() {
    QvLsRecord& s = QvLs;
    s.nls = 0;
    s.qls.fill(0.0f);
    s.ngiven.fill(0);
    s.nhead.fill(0);
    s.nres.fill(0);
    s.nmres.fill(0);
    s.lslabel.fill(LabelText());
    s.lssbfactor = 1.5f;
    s.lslayer.fill(1);
    soinvalidate();
}

int lscount() {
    return QvLs.nls;
}

std::vector<std::string> lslayoutlines(int layer) {
    std::vector<std::string> lines;
    // Layers count from 1, so layer 0 or one above kLayers gives an empty list instead of an index
    // outside the count arrays, and lslayout then writes nothing.
    if (layer < 1 || layer > QvLsRecord::kLayers) return lines;
    static constexpr std::array<std::string_view, 4> kNames = {
        "\"lin-sink given\" \"\" -2", "\"line-sink head\" \"\" -2",
        "\"line-sink resistance\" \"\" -2", "\"line-sink multi-resis\"  \"\" -2"};
    for (const KindLists& k : kinds()) {
        for (int n = 1; n <= k.count[layer]; ++n) {
            const int i = k.list[layer][n];
            lines.emplace_back(kNames[static_cast<int>(k.kind) - 1]);
            for (const ComplexF z : QvLs.zls[i]) {
                lines.push_back(layoutField(z.real()) + layoutField(z.imag()));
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
                    // This kind takes six lines with its kind word, one more than a resistance
                    // line sink: both resistances, then the separating head and the given head,
                    // then width and label. The values carry no names, so their order alone tells
                    // them apart.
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

}  // namespace zyfon
