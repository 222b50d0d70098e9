#include "engine/elements/linesink/linesink_menu.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/menu.h"
#include "engine/command/reader_sites.h"
#include "engine/command/readers.h"
#include "engine/elements/common/element_menu.h"
#include "engine/elements/linesink/linesink_exchange.h"
#include "engine/elements/linesink/linesink_record.h"
#include "engine/model/aquifer.h"
#include "engine/model/mainstate.h"
#include "engine/solver/solver_state.h"

namespace zyfon {

namespace {

constexpr std::string_view kParameterMessage = "+++ILLEGAL OR MISSING PARAMETERS IN LINESINK+++";

int lsMenuLayer = 1;  // the menu layer

std::string headerStart() {
    return "\\\\\\  Module=LINE-SINK; Layer=" + format::integer(lsMenuLayer, 4) + "        Level=1";
}

void lsMainHeader() {
    luwrite(kMessages, {headerStart() + "    Routine=INPUT        ///",
                        "<GIVEN><HEAD><RESISTANCE><MRESISTANCE><FCHANGE>(EL.NR.)",
                        "<LAYER>(NR)<HELP><RESET><RETURN><SBFAR>(R)"});
}

void modeHeader(LineSinkKind kind) {
    static constexpr std::array<std::string_view, 4> kRoutine = {
        "LINE-SINK GIVEN///", "LINE-SINK HEAD ///", "LS RESISTANCE ///", "LS MULTI-RESIST. ///"};
    static constexpr std::array<std::string_view, 4> kSyntax = {
        "(X1,Y1, X2,Y2, EXTRACTION RATE)[[LABEL]]<COMMAND>",
        "(X1,Y1, X2,Y2, HEAD)[[LABEL]]<COMMAND>",
        "(X1,Y1, X2,Y2, RESISTANCE,HEAD,WIDTH)[[LABEL]]<COMMAND>",
        "(X1,Y1, X2,Y2, RES1,RES2,SEP HEAD,HEAD,WIDTH)[[LABEL]]<COMMAND>"};
    const auto k = static_cast<std::size_t>(kind) - 1;
    luwrite(kMessages, {headerStart() + "  Routine=" + std::string(kRoutine[k]), kSyntax[k]});
}

// The next line at an input mode's prompt: an element, or a command handed back to the menu.
void nextLine() {
    lureadcommand(kSiteLineSinkLines);
    matchsplit();
}

constexpr std::string_view kHelpFile = "QvLsIn.hlp";

// The next line an element is owed, asides passed over: one of the several-line form, or
// FCHANGE's line.
void nextOwedLine(std::string_view due) {
    do {
        lureaddue(kSiteLineSinkFurtherLines, due);
        matchsplit();
    } while (dataLineAside(kHelpFile));
}

// The lines of a line sink in the several-line form, by kind: the two end points, then its values
// (given and head: one line; resistance: two; multi-resistance: three).
int severalLineCount(LineSinkKind kind) {
    static constexpr std::array<int, 4> kLines = {3, 3, 4, 5};
    return kLines[static_cast<std::size_t>(kind) - 1];
}

// The line begins the several-line form: it holds one or two words (the first end point).
bool severalLineForm() {
    return matchnwords() >= 1 && matchnwords() < 3;
}

bool zeroLength(ComplexF z1, ComplexF z2) {
    return z1 == z2;
}

// The resistance conditions divide by the width and the resistances: zero is no value for them,
// and a negative one turns the leakage around, so that the iteration can never settle.
bool resistanceOrWidthNotPositive(const LineSinkInput& in) {
    const auto positive = [](float v) { return v > 0.0f; };
    if (in.kind == LineSinkKind::kResistance) {
        return !positive(in.resistance) || !positive(in.width);
    }
    if (in.kind == LineSinkKind::kMultiResistance) {
        return !positive(in.resistance) || !positive(in.resistance2) || !positive(in.width);
    }
    return false;
}

// The values of a kind after the end points, from consecutive words starting at w.
void readValues(LineSinkKind kind, LineSinkInput& in, int w) {
    switch (kind) {
        case LineSinkKind::kGiven:
            in.rate = matchreal(w);
            break;
        case LineSinkKind::kHead:
            in.head = matchreal(w);
            break;
        case LineSinkKind::kResistance:
            in.resistance = matchreal(w);
            in.head = matchreal(w + 1);
            in.width = matchreal(w + 2);
            break;
        case LineSinkKind::kMultiResistance:
            in.resistance = matchreal(w);
            in.resistance2 = matchreal(w + 1);
            in.sepHead = matchreal(w + 2);
            in.head = matchreal(w + 3);
            in.width = matchreal(w + 4);
            break;
    }
}

// The end points as typed, and in the single precision the line sink keeps.
using TypedEnds = std::array<Complex, 2>;
void readEnd(TypedEnds& typed, std::size_t end, ComplexF& z, int word) {
    typed[end] = matchdpoint(word);
    z = ComplexF(typed[end]);
}

// The several-line form: z1 on the current line, z2 on the next, then the values a line at a
// time (kind 3: RES HEAD / WIDTH; kind 4: RES1 RES2 / SEPHEAD HEAD / WIDTH). A bad line ends the
// reading at once; lines counts the lines read. Returns whether the last line read may carry a
// label (a word after its values).
bool readSeveralLines(LineSinkKind kind, LineSinkInput& in, TypedEnds& typed, int& lines) {
    const auto next = [&] {
        nextOwedLine("A LINE OF A LINE SINK");
        ++lines;
    };
    lines = 1;
    readEnd(typed, 0, in.z1, 1);
    if (matchflagged()) return false;
    next();
    readEnd(typed, 1, in.z2, 1);
    if (matchflagged()) return false;
    next();
    switch (kind) {
        case LineSinkKind::kGiven:
            in.rate = matchreal(1);
            return matchnwords() >= 2;
        case LineSinkKind::kHead:
            in.head = matchreal(1);
            return matchnwords() >= 2;
        case LineSinkKind::kResistance:
            in.resistance = matchreal(1);
            in.head = matchreal(2);
            if (matchflagged()) return false;
            next();
            in.width = matchreal(1);
            return matchnwords() >= 2;
        case LineSinkKind::kMultiResistance:
            in.resistance = matchreal(1);
            in.resistance2 = matchreal(2);
            if (matchflagged()) return false;
            next();
            in.sepHead = matchreal(1);
            in.head = matchreal(2);
            if (matchflagged()) return false;
            next();
            in.width = matchreal(1);
            return matchnwords() >= 2;
    }
    return false;
}

// The count further lines of the several-line form that a line sink refused before it read
// them owns all the same: in a command file they are passed over.
void passRefusedLines(std::int32_t count) {
    lupassowed(kSiteLineSinkRefusedLines, count);
}

// Reads one line sink of the kind from the current line (and the lines after it in the
// several-line form) and stores it in the layer.
void lsreadelement(int layer, LineSinkKind kind) {
    if (isTrue(Match.LEMPTY) && !Match.ALINE.trimmed().empty()) return;  // a comment line
    // The lines of the several-line form that the element has not read when it is refused are
    // its own all the same (passRefusedLines).
    const bool several = severalLineForm();
    if (QvLs.nls >= QvLsRecord::kMaxSlots) {
        luwrite(kErrors, {"+++MAXIMUM NUMBER OF LINE-SINKS, " +
                          format::integer(QvLsRecord::kMaxSlots, 4) + " EXCEEDED+++"});
        if (several) passRefusedLines(severalLineCount(kind) - 1);
        return;
    }
    LineSinkInput in;
    in.kind = kind;
    in.layer = layer;
    TypedEnds typed{};
    bool labelWord = false;
    int lines = 1;
    if (several) {
        labelWord = readSeveralLines(kind, in, typed, lines);
    } else if (matchnwords() >= 3) {
        readEnd(typed, 0, in.z1, 1);
        readEnd(typed, 1, in.z2, 3);
        readValues(kind, in, 5);
        static constexpr std::array<int, 4> kWordsWithLabel = {6, 6, 8, 10};
        labelWord = matchnwords() >= kWordsWithLabel[static_cast<std::size_t>(kind) - 1];
    } else {
        matchrefuse();
    }
    // A line sink of zero length has no direction and no extent.
    if (matchflagged() || zeroLength(in.z1, in.z2) || resistanceOrWidthNotPositive(in)) {
        const std::optional<ComplexF> merged =
            matchflagged() ? std::nullopt : singleprecisionmerge(typed);
        elementrefuseline(kParameterMessage);
        if (merged) elementsingleprecisionline(*merged);
        if (several) passRefusedLines(severalLineCount(kind) - lines);
        return;
    }
    LabelText label;
    if (labelWord) {
        Logical found = kFalse;
        PackedLabel packed{};
        matchlabel(found, label, packed);
    }
    lsstore(in, label);
}

MenuStep inputMode(LineSinkKind kind) {
    return dataLineLoop(
        [kind] {
            modeHeader(kind);
            nextLine();
        },
        [kind] { lsreadelement(lsMenuLayer, kind); });
}

// FCHANGE refused before its line was read: a command file's line of end points and head is its
// own and is passed over, unless it is a command (one that begins with a letter), which FCHANGE
// hands back to the menu when it runs.
MenuStep passChangedLine() {
    lupassowed(kSiteLineSinkRefusedChange, 1, OwedLines::kUpToACommand);
    return MenuStep::Stay;
}

// FCHANGE n: new end points and head of the n-th head line sink of the layer.
MenuStep changeHeadLineSink() {
    const std::int32_t n = matchint(2);
    if (matchflagged()) return passChangedLine();
    if (n <= 0 || n > QvLs.nhead[lsMenuLayer]) {
        luwrite(kErrors, {"+++HEAD SPECIFIED LINE-SINK NUMBER OUT OF RANGE+++"});
        return passChangedLine();
    }
    const int slot = QvLs.lsthead[lsMenuLayer][n];
    modeHeader(LineSinkKind::kHead);
    nextOwedLine("THE CHANGED HEAD LINE SINK");
    if (isTrue(lfmatchletter(matchchar(1)))) return MenuStep::Rematch;
    TypedEnds typed{};
    ComplexF z1;
    ComplexF z2;
    readEnd(typed, 0, z1, 1);
    readEnd(typed, 1, z2, 3);
    const float head = matchreal(5);
    if (matchflagged()) return MenuStep::Stay;
    if (zeroLength(z1, z2)) {
        luwrite(kErrors, {kParameterMessage});
        if (const std::optional<ComplexF> merged = singleprecisionmerge(typed)) {
            elementsingleprecisionline(*merged);
        }
        return MenuStep::Stay;
    }
    LineSinkInput changed{.kind = LineSinkKind::kHead, .z1 = z1, .z2 = z2, .head = head};
    if (!lswithinbounds(changed)) return MenuStep::Stay;
    lsplace(slot, z1, z2);
    QvLs.hls[slot] = head;
    somodelchanged();
    mnmodeledited();
    return MenuStep::Stay;
}

MenuStep superblockFactor() {
    const float r = matchreal(2);
    if (!matchflagged()) QvLs.lssbfactor = 0.5f * r;
    return MenuStep::Stay;
}

const Menu& lineSinkMenu() {
    static const Menu menu({
        .messages = MenuMessages::tight("LINESINK"),
        .entryPath = "linesink#",
        .header = lsMainHeader,
        .commands = {{"GIVE", [] { return inputMode(LineSinkKind::kGiven); }},
                     {"HEAD", [] { return inputMode(LineSinkKind::kHead); }},
                     {"RESI", [] { return inputMode(LineSinkKind::kResistance); }},
                     {"MRES", [] { return inputMode(LineSinkKind::kMultiResistance); }},
                     {"HELP", [] { return showHelp(kHelpFile); }},
                     {"FCHA", changeHeadLineSink},
                     {"COMM", commentCommand},
                     {"RETU", leaveMenu},
                     {"RESE",
                      [] {
                          if (isTrue(lfmatchyes(kSiteLineSinkReset))) lsreset();
                          return MenuStep::Stay;
                      }},
                     {"LAYE",
                      [] {
                          elementmenulayer(lsMenuLayer);
                          return MenuStep::Stay;
                      }},
                     {"SBFA", superblockFactor}},
    });
    return menu;
}

}  // namespace

MenuStep lsinput(MainContext&) {
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
    lsMenuLayer = mngetlayer();
    lineSinkMenu().run();
    return MenuStep::Stay;
}

}  // namespace zyfon
