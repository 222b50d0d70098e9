/*
 * Runs the check menu for curvilinear element strings and writes its listings and control report.
 * RANGE and LAYER choose a layer, a kind and a span of positions, kept in QvCu; the listing
 * commands then walk that span through cucForEachInRange and read the strings with the custget
 * functions. A bad word is signalled by the shared Match flags, which the commands test before
 * they store anything that depends on it. The control report can also be called from outside the
 * menu, for the whole model or for the range. STRE is the command that changes the solution's
 * strengths.
 */
#include "engine/elements/curvilinear/curvilinear_check.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/check/check_actions.h"
#include "engine/check/check_fields.h"
#include "engine/check/check_range.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/menu.h"
#include "engine/command/readers.h"
#include "engine/elements/curvilinear/curvilinear_equations.h"
#include "engine/elements/curvilinear/curvilinear_influence.h"
#include "engine/elements/curvilinear/curvilinear_maps.h"
#include "engine/elements/curvilinear/curvilinear_record.h"
#include "engine/elements/curvilinear/string_check.h"
#include "engine/model/aquifer.h"
#include "engine/model/evaluation.h"
#include "engine/model/mainstate.h"
#include "engine/model/registry.h"
#include "engine/numerics/polynomial.h"

namespace zyfon {

namespace {

using K = CurvilinearKind;

// A kind's word of RANGE and its name in the string headers.
struct CucKindWords {
    std::string_view word;  // four letters
    std::string_view name;
};
// The names are padded to 16 characters, so that the string number stands in the same column of
// the header for each kind.
constexpr CuByKind<CucKindWords> kCuCheckKindWords{
    {K::kLeaky, {"LEAK", "LEAKY           "}},
    {K::kImpermeable, {"IMPE", "IMPERMEABLE     "}},
    {K::kCrack, {"CRAC", "CRACK           "}},
    {K::kDrain, {"DRAI", "DRAIN           "}},
    {K::kQuickDrain, {"QDRA", "DISCHARGE DRAIN "}},
    {K::kHead, {"HEAD", "HEAD SINK       "}},
    {K::kGiven, {"GIVE", "GIVEN DISCHARGE "}},
    {K::kLeftDischarge, {"LDIS", "LEFT DISCHARGE  "}},
    {K::kResistance, {"RESI", "RESISTANCE      "}},
    {K::kMultiResistance, {"MRES", "MULTI-RESISTANCE"}}};
// The list text below allots five characters to a kind, four letters and a blank. A longer word
// would run past the array, and a shorter one would leave zero characters behind the closing $.
constexpr bool cucWordsOfFourLetters() {
    for (std::int32_t kind = 1; kind <= kCuKindCount; ++kind) {
        if (kCuCheckKindWords[cukindof(kind)].word.size() != 4) return false;
    }
    return true;
}
static_assert(cucWordsOfFourLetters(), "RANGE's list holds words of four letters");
// RANGE's list of the kinds' words, "LEAK IMPE ... MRES $", in the order of the kinds' numbers:
// the place of the word matched is the kind's number.
constexpr auto kCuCheckKindListText = [] {
    // The extra place is for the closing $: ten kinds take 50 characters at indices 0 to 49, and
    // the $ goes to index 50.
    std::array<char, kCuKindCount * 5 + 1> text{};
    std::size_t n = 0;
    for (std::int32_t kind = 1; kind <= kCuKindCount; ++kind) {
        for (const char c : kCuCheckKindWords[cukindof(kind)].word) text[n++] = c;
        text[n++] = ' ';
    }
    text[n] = '$';
    return text;
}();
// The size is given explicitly because the array has no terminating zero.
constexpr std::string_view kCuCheckKindList{kCuCheckKindListText.data(),
                                            kCuCheckKindListText.size()};
// The side points of the control report lie 5 tolerances of the chord length off the element.
constexpr double kCuSideOffset = 5.0 * kCuNodeTolerance;

// What the menu keeps for the whole run besides the range in QvCu.
struct CuCheckState {
    // Follows the verdict of the last RANGE and is dropped when a LAYER command leaves the range
    // without a start. The listings refuse to run while it is false.
    bool rangeSet = false;
    RangeNotice notice;
    std::int32_t layerWord = 0;
    // This cell and the ones below remember the last values typed, so that a later line may leave
    // a value out. They are shared by the edits named beside them, so a number typed for ENTE can
    // become the default of QENT.
    double valueCell = 0.0;  // STRE ENTE and QENT
    std::int32_t order = 0;  // STRE TCOE
    std::int32_t node = 0;   // STRE ENTE and TCOE
    // It outlasts the call that sets it: mode 2 of cucheckcontrol turns it on, mode 0 turns it
    // off, and another mode uses what the last call left.
    bool windowed = false;   // the control report covers the range only
};
// The single instance behind the menu. It survives leaving and entering the menu, except for the
// notice, which cucheck clears.
CuCheckState cuCheck;

std::string cuKey(std::int32_t s) {
    FixedText<QvCuStorRecord::kKeyLength> key;
    custgetstrkey(s, key);
    return std::string(key.view());
}

std::string cucE12(double v) {
    return fieldE(v, 12, 4);
}
std::string cucE16(double v) {
    return fieldE(v, 16, 8);
}
std::string cucE14(double v) {
    return fieldE(v, 14, 6);
}
std::string cucZeroE14(double v) {
    return format::exponent(v, 14, 6, {'E', 0});
}
std::string cucPair0(Complex z) {
    return fieldEPair(z, 13, 5, 0);
}

// The positions of the range that the range layer's list of the range kind holds now, with their
// string numbers.
template <class Entry>
void cucForEachInRange(Entry entry) {
    // The count is read again here because the layer may have changed since RANGE checked the
    // numbers. A range of 2 to 9 on a list of 5 strings visits 2, 3, 4 and 5; an empty list visits
    // nothing.
    const int count = custgetnstrlk(QvCu.checkLayer, QvCu.checkKind);
    const int last = std::min(QvCu.checkLast, count);
    for (int p = std::max(QvCu.checkFirst, 1); p <= last; ++p) {
        entry(p, custgetstrlk(p, QvCu.checkLayer, QvCu.checkKind));
    }
}

// A listing asked for without a range only asks for one at the next prompt.
bool cucListable() {
    // The notice requested here is written by cuCheckHeader, above the menu's next header, and not
    // at once.
    if (!cuCheck.rangeSet) cuCheck.notice.request();
    return cuCheck.rangeSet;
}

// The number shown is the position p in the list of the layer and kind, the one RANGE takes; s is
// the string's number in the whole record and serves only to find the key.
void cucStringHeader(int p, std::int32_t s) {
    luwrite(kOutput, {"LAYER" + fieldI(QvCu.checkLayer, 3) + " " +
                      std::string(kCuCheckKindWords[cukindof(QvCu.checkKind)].name) + " STRING #" +
                      fieldI(p, 4) + " KEY " + cuKey(s)});
}

// --- RANGE and LAYER -----------------------------------------------------------------------------

MenuStep cucRangeCommand() {
    std::int32_t kind = 0;
    // The place of the matched word is used directly as the kind's number, so this relies on the
    // list being built in the order of those numbers.
    matchkey(kCuCheckKindList, 2, kind);
    if (isTrue(Match.LEMPTY) || isTrue(Match.LERROR)) return MenuStep::Stay;
    const std::int32_t first = matchint(3);
    // A single number selects one string: RANGE LEAK 3 gives 3 to 3, and RANGE LEAK 3 7 gives 3 to
    // 7.
    const std::int32_t last = matchnwords() >= 4 ? matchint(4) : first;
    if (isTrue(Match.LERROR)) return MenuStep::Stay;
    // Nothing is stored until the kind and both numbers have been read, so a line with an
    // unreadable word leaves the earlier range in force. From here on the earlier range is gone,
    // even if the address check then fails.
    QvCu.checkKind = kind;
    QvCu.checkFirst = std::max(first, 1);
    QvCu.checkLast = last;
    // The numbers are checked against the list of the current layer, which is why LAYER has to
    // adjust the range again when it changes the layer.
    cuCheck.rangeSet = checkaddresses(QvCu.checkFirst, QvCu.checkLast,
                                      custgetnstrlk(QvCu.checkLayer, kind), 6, " SUCH STRINGS+++");
    return MenuStep::Stay;
}

MenuStep cucLayerCommand() {
    matchsetint(cuCheck.layerWord, 2);
    // An unreadable number keeps the layer as it was; the range is still fitted to it below, which
    // then changes nothing that already fits.
    if (!isTrue(Match.LERROR)) QvCu.checkLayer = aqchecklayer(cuCheck.layerWord);
    const int n = custgetnstrlk(QvCu.checkLayer, QvCu.checkKind);
    // The old range is cut to the new layer's list. A range of 3 to 8 becomes 3 to 5 where the
    // layer has 5 strings. Where it has 2, the start falls outside, becomes 0 and unsets the
    // range, so a new RANGE is needed before listing.
    if (QvCu.checkFirst > n) QvCu.checkFirst = 0;
    if (QvCu.checkLast > n) QvCu.checkLast = n;
    if (QvCu.checkFirst == 0) cuCheck.rangeSet = false;
    return MenuStep::Stay;
}

// --- NODE and BVAL -------------------------------------------------------------------------------

MenuStep cucNodesCommand() {
    if (!cucListable()) return MenuStep::Stay;
    cucForEachInRange([](int p, std::int32_t s) {
        cucStringHeader(p, s);
        // The node writer gets the string's first element and element count, and reads the points,
        // tip flags and anchors through the three getters handed to it.
        stchecknodelines(custgetstrelptr(s), custgetstrnel(s),
                         {custgetelz, custgeteltip, custgetelanchor});
    });
    return MenuStep::Stay;
}

// The values of a data point or a control point, read with the getters of one of the two.
struct CucPointValues {
    // The index given to each getter is that of the point in the whole record, not its place on
    // the string. The second argument of the resistance getter picks resistance 1 or 2, of which 2
    // is read for multi-resistance strings.
    std::int32_t (*element)(std::int32_t);
    Complex (*z)(std::int32_t);
    double (*arcLength)(std::int32_t);
    double (*resistance)(std::int32_t, std::int32_t);
    double (*width)(std::int32_t);
    double (*porosity)(std::int32_t);
    double (*transmissivity)(std::int32_t);
    double (*discharge)(std::int32_t);
    double (*head)(std::int32_t);
    double (*separatingHead)(std::int32_t);
};
// The getters are matched to the members by position alone. Many of them share one signature, so
// two exchanged entries would still compile and print values under the wrong heading; keep both
// tables in the member order.
constexpr CucPointValues kCucDataPoints{
    custgetdpel,       custgetdpz,     custgetdparclength, custgetdpres,  custgetdpwidth,
    custgetdpporosity, custgetdptrans, custgetdpdischarge, custgetdphead, custgetdpsephead};
constexpr CucPointValues kCucControlPoints{
    custgetcpel,       custgetcpz,     custgetcparclength, custgetcpres,  custgetcpwidth,
    custgetcpporosity, custgetcptrans, custgetcpdischarge, custgetcphead, custgetcpsephead};

// The column header of a kind (one line, two for a multi-resistance string) after its start.
std::vector<std::string> cucValueHeader(CurvilinearKind kind, std::string_view start) {
    static constexpr CuByKind<std::string_view> kColumns{
        {K::kLeaky, "RESISTANCE  THICKNESS    POROSITY"},
        {K::kImpermeable, "THICKNESS"},
        {K::kCrack, "TRANSMISSIVITY THICKNESS   POROSITY"},
        {K::kDrain, "THICKNESS"},
        {K::kQuickDrain, "THICKNESS"},
        {K::kHead, "   HEAD     THICKNESS"},
        {K::kGiven, "DISCHARGE   THICKNESS"},
        {K::kLeftDischarge, "DISCHARGE     THICKNESS"},
        {K::kResistance, "RESISTANCE     HEAD     THICKNESS"},
        {K::kMultiResistance, "RESISTANCE1 RESISTANCE2  SEP.HEAD"}};
    // Both starts passed in end with three blanks, so the two characters cut for a crack are
    // padding and no letter of ARCLENGTH is lost.
    std::string first(start);
    // A crack's columns start two places earlier.
    if (kind == CurvilinearKind::kCrack) first.resize(first.size() - 2);
    std::vector<std::string> lines{first + std::string(kColumns[kind])};
    if (kind == CurvilinearKind::kMultiResistance) {
        lines.push_back(blanks(44) + "   HEAD     THICKNESS");
    }
    return lines;
}

// The line (two for a multi-resistance string) of point i on the string whose first element is
// e0.
std::vector<std::string> cucValueLines(CurvilinearKind kind, const CucPointValues& v,
                                       std::int32_t i, std::int32_t e0) {
    // The element is shown by its place on the string: element 17 of a string that starts at
    // element 15 is printed as 3.
    std::string line = fieldI(v.element(i) - e0 + 1, 4) + " " + cucE12(v.z(i).real()) +
                       cucE12(v.z(i).imag()) + " " + cucE12(v.arcLength(i));
    switch (kind) {
        case CurvilinearKind::kLeaky:
            line += cucE12(v.resistance(i, 1)) + cucE12(v.width(i)) + cucE12(v.porosity(i));
            break;
        case CurvilinearKind::kCrack:
            line += cucE12(v.transmissivity(i)) + cucE12(v.width(i)) + cucE12(v.porosity(i));
            break;
        case CurvilinearKind::kHead:
            line += cucE12(v.head(i)) + cucE12(v.width(i));
            break;
        case CurvilinearKind::kGiven:
        case CurvilinearKind::kLeftDischarge:
            line += cucE12(v.discharge(i)) + cucE12(v.width(i));
            break;
        case CurvilinearKind::kResistance:
            line += cucE12(v.resistance(i, 1)) + cucE12(v.head(i)) + cucE12(v.width(i));
            break;
        case CurvilinearKind::kMultiResistance:
            line += cucE12(v.resistance(i, 1)) + cucE12(v.resistance(i, 2)) +
                    cucE12(v.separatingHead(i));
            // The common start of the line is 4 + 1 + 12 + 12 + 1 + 12 = 42 characters wide, so
            // these blanks put the head and width under the first two resistances.
            return {line, blanks(42) + cucE12(v.head(i)) + cucE12(v.width(i))};
        // Impermeable walls and both kinds of drain come here, as their width is the one value
        // listed for them.
        default:
            line += cucE12(v.width(i));
            break;
    }
    return {line};
}

MenuStep cucBoundaryValuesCommand() {
    if (!cucListable()) return MenuStep::Stay;
    const CurvilinearKind kind = cukindof(QvCu.checkKind);
    cucForEachInRange([kind](int p, std::int32_t s) {
        const std::int32_t e0 = custgetstrelptr(s);
        cucStringHeader(p, s);
        luwrite(kOutput, cucValueHeader(kind, "EL.NR. XBOUNDARY   YBOUNDARY    ARCLENGTH   "));
        // A string's data points occupy consecutive indices from its pointer on, and its control
        // points do the same in their own numbering. Both refer to elements of the whole record,
        // hence the shared e0.
        for (std::int32_t d = custgetstrdpptr(s); d < custgetstrdpptr(s) + custgetstrndp(s); ++d) {
            luwrite(kOutput, cucValueLines(kind, kCucDataPoints, d, e0));
        }
        luwrite(kOutput, cucValueHeader(kind, "EL.NR.  XCONTROL    YCONTROL    ARCLENGTH   "));
        for (std::int32_t c = custgetstrcpptr(s); c < custgetstrcpptr(s) + custgetstrncp(s); ++c) {
            luwrite(kOutput, cucValueLines(kind, kCucControlPoints, c, e0));
        }
    });
    return MenuStep::Stay;
}

// --- STRENGTH ------------------------------------------------------------------------------------

// Word 3 of ENTE or TCOE: a number from 1 to `count` along the first string of the range, made
// into the node or element index. Anything else names nothing to write to: the line is refused
// with the missing-parameters message.
bool cucReadAlongString(std::int32_t e0, std::int32_t count) {
    // The word must be present, although the cell could supply a number: the cell holds an index
    // of the whole record from an earlier edit, which may belong to another string.
    if (!matchhasword(3)) {
        Match.LMISSING = kTrue;
        Match.LERROR = kTrue;
        return false;
    }
    std::int32_t number = cuCheck.node;
    matchsetint(number, 3);
    if (isTrue(Match.LERROR) || number < 1 || number > count) {
        Match.LMISSING = kTrue;
        Match.LERROR = kTrue;
        return false;
    }
    // The cell changes only for an accepted number. On a string that starts at index 15, the
    // number 2 gives index 16.
    cuCheck.node = e0 + number - 1;
    return true;
}

// A value word of STRE is there but no number ("1.5x"): it would store 0 in the strengths; the
// edit is refused and the menu reports the illegal command. An absent word keeps the value cell.
bool cucValueRefused() {
    // LERROR alone marks a word that cannot be read; when LMISSING is raised with it the word is
    // absent, which the value words allow.
    return isTrue(Match.LERROR) && !isTrue(Match.LMISSING);
}

// The edit of STRE on the first string of the range; false when the line is refused.
bool cucStrengthEdit() {
    std::int32_t which = 0;
    matchkey("ENTE QENT TCOE $", 2, which);
    if (isTrue(Match.LMISSING) || isTrue(Match.LERROR)) return false;
    // The range may start beyond the list, because entering the menu again takes over the active
    // layer without refitting the range. Without this test the lookup below would ask for a
    // position the list does not have.
    if (custgetnstrlk(QvCu.checkLayer, QvCu.checkKind) < QvCu.checkFirst) {
        Match.LMISSING = kTrue;
        Match.LERROR = kTrue;
        return false;
    }
    // An edit applies to the first string of the range even when the range covers several; the
    // listing that follows still shows them all.
    const std::int32_t s1 = custgetstrlk(QvCu.checkFirst, QvCu.checkLayer, QvCu.checkKind);
    const std::int32_t e0 = custgetstrelptr(s1);
    switch (which) {
        case 1: {
            // ENTE counts nodes and TCOE counts elements, so the two pass different limits for the
            // same word.
            if (!cucReadAlongString(e0, custgetstrnnode(s1))) return false;
            double first = cuCheck.valueCell;
            matchsetdouble(first, 4);
            // The second strength defaults to the first: STRE ENTE 3 1.5 stores 1.5 in both, and
            // STRE ENTE 3 1.5 2.5 stores 1.5 and 2.5 and leaves 2.5 as the default for the next
            // edit.
            double second = first;
            matchsetdouble(second, 5);
            // Both words are read before either strength is written, so an unreadable second value
            // cannot leave the node half changed.
            if (cucValueRefused()) return false;
            cuCheck.valueCell = second;
            lfcustputnodestrength(1, cuCheck.node, first);
            lfcustputnodestrength(2, cuCheck.node, second);
            break;
        }
        case 2: {
            double total = cuCheck.valueCell;
            matchsetdouble(total, 3);
            if (cucValueRefused()) return false;
            cuCheck.valueCell = total;
            lfcustputstrtotaldischarge(s1, total);
            break;
        }
        default: {
            if (!cucReadAlongString(e0, custgetstrnel(s1))) return false;
            // The order has to be typed on each line, whatever the cell holds. Its upper limit is
            // the number of coefficients of the element just chosen, so cucReadAlongString must
            // have set cuCheck.node first. An element without coefficients accepts no order.
            matchsetint(cuCheck.order, 4);
            if (!matchhasword(4) || cuCheck.order < 1 ||
                cuCheck.order > custgeteldof(cuCheck.node)) {
                Match.LMISSING = kTrue;
                Match.LERROR = kTrue;
                return false;
            }
            // Starting from the stored coefficient means that a line without a fifth word writes
            // the same value back.
            double c = custgetelcoef(cuCheck.order, cuCheck.node);
            matchsetdouble(c, 5);
            if (cucValueRefused()) return false;
            lfcustputelcoef(cuCheck.order, cuCheck.node, c);
            break;
        }
    }
    // An optional word that was left out can leave its flag raised. Without this the prompt would
    // report an edit that was accepted.
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
    return true;
}

void cucStrengthListing(int p, std::int32_t s) {
    const std::int32_t e0 = custgetstrelptr(s);
    const std::int32_t n = custgetstrnel(s);
    const auto both = [](std::int32_t i) {
        return cucE16(custgetnodestrength(1, i)) + cucE16(custgetnodestrength(2, i));
    };
    // At a tip the first strength is left out. The blanks are as wide as its field, so the second
    // strength stays in its own column.
    const auto slopeOnly = [](std::int32_t i) {
        return blanks(16) + cucE16(custgetnodestrength(2, i));
    };
    cucStringHeader(p, s);
    luwrite(kOutput, {"             NODE      STRENGTH 1      STRENGTH 2"});
    // A string of n elements has n + 1 nodes. With e0 = 15 and n = 3, node 15 is the start, nodes
    // 16 and 17 are printed as 2 and 3, and node 18 is the end, written after the loop.
    for (std::int32_t j = 1; j <= n; ++j) {
        const std::int32_t i = e0 + j - 1;
        if (j == 1) {
            luwrite(kOutput, {"START  NODE " + blanks(7) +
                              (isTrue(custgeteltip(i)) ? slopeOnly(i) : both(i))});
        } else {
            luwrite(kOutput, {"NODE        " + fieldI(j, 4) + blanks(3) + both(i)});
        }
    }
    // The tip flag belongs to the last element, e0 + n - 1, while the strengths belong to the node
    // behind it, e0 + n.
    luwrite(kOutput, {"END    NODE " + blanks(7) +
                      (isTrue(custgeteltip(e0 + n - 1)) ? slopeOnly(e0 + n) : both(e0 + n))});
    // Type flag 2 marks a string of the sink type, for which a total discharge is listed.
    if (isTrue(custgetstrtypeflags(s, 2))) {
        luwrite(kOutput, {"TOTAL DISCHARGE OF STRING:" + cucE16(custgetstrtotaldischarge(s))});
    }
    // The coefficients are counted first so that the heading is left out when no element of the
    // string has any.
    int orders = 0;
    for (std::int32_t i = e0; i < e0 + n; ++i) orders += custgeteldof(i);
    if (orders <= 0) return;
    luwrite(kOutput, {"CHEBYSHEV POLYNOMIAL", "  ELEMENT  ORDER      COEFFICIENT"});
    for (std::int32_t j = 1; j <= n; ++j) {
        const std::int32_t i = e0 + j - 1;
        for (std::int32_t k = 1; k <= custgeteldof(i); ++k) {
            luwrite(kOutput, {" " + fieldI(j, 4) + blanks(4) + fieldI(k, 4) + blanks(4) +
                              cucE16(custgetelcoef(k, i))});
        }
    }
}

MenuStep cucStrengthCommand() {
    if (!cucListable()) return MenuStep::Stay;
    // With a second word the command is an edit. A refused edit ends the command with the flags
    // raised for the prompt; an accepted one goes on to the listing, which then shows the new
    // values.
    if (matchnwords() >= 2 && !cucStrengthEdit()) return MenuStep::Stay;
    cucForEachInRange(cucStrengthListing);
    return MenuStep::Stay;
}

// --- FUNC, LAMB and COEF -------------------------------------------------------------------------

std::string cucStringAndElement(int p, std::int32_t j) {
    return "COMPUTED VALUES FOR STRING # " + fieldI(p, 4) + " ELEMENT # " + fieldI(j, 4);
}

void cucTipFunctions(Complex z, int p, std::int32_t j, std::int32_t i) {
    // The root and both logarithm functions take chi rather than z, while the PFTPB and PWTPB
    // functions take z itself and do their own mapping.
    const Complex chi = cuchi(z, i);
    const Complex root = cuchisqrt(chi, i);
    CuNodeFlags flags;
    const Complex ln = culnchi(chi, i, flags);
    const Complex dln = cudlnchi(chi, i, flags);
    luwrite(kOutput,
            {cucStringAndElement(p, j), "CHI:  " + cucPair0(chi) + " AT Z = " + cucPair0(z),
             "CHI^.5                     = " + cucPair0(root),
             "LN(CHI^.5-1)/(CHI^.5+1)    = " + cucPair0(ln),
             "DERIVATIVE OF LN           = " + cucPair0(dln)});
    luwrite(kOutput, {"PFTPBF (IMU=2)             = " + cucPair0(PFTPBF(z, i, 2)),
                      "PFTPBG (IMU=1)             = " + cucPair0(PFTPBG(z, i, 1)),
                      "PFTPBG (IMU=2)             = " + cucPair0(PFTPBG(z, i, 2))});
    luwrite(kOutput, {"PWTPBF (IMU=2)             = " + cucPair0(PWTPBF(z, i, 2)),
                      "PWTPBG (IMU=1)             = " + cucPair0(PWTPBG(z, i, 1)),
                      "PWTPBG (IMU=2)             = " + cucPair0(PWTPBG(z, i, 2))});
}

void cucElementFunctions(Complex z, int p, std::int32_t j, std::int32_t i) {
    // The point is first expressed relative to the element's two end nodes and then mapped to
    // lambda; the logarithm needs both results. Node i + 1 exists for the last element too, as it
    // is the string's end node.
    const Complex bigZ = zlocal(z, custgetelz(i), custgetelz(i + 1));
    const Complex lambda = culambda(bigZ, i);
    CuNodeFlags flags;
    const Complex ln = culnlambda(i, lambda, bigZ, flags);
    const Complex dln = cudlnlambda(i, bigZ, flags);
    luwrite(kOutput, {cucStringAndElement(p, j), "PFPBIGG          = " + cucPair0(custgetelbigg(i)),
                      "LAMBDA:  " + cucPair0(lambda) + " AT BIGZ = " + cucPair0(bigZ),
                      "LN(Z-1)/(Z+1)    = " + cucPair0(ln), "DERIVATIVE OF LN = " + cucPair0(dln)});
    luwrite(kOutput, {"PFCUBF (IMU=1)   = " + cucPair0(PFCUBF(z, i, 1)),
                      "PFCUBF (IMU=2)   = " + cucPair0(PFCUBF(z, i, 2)),
                      "PFCUBG (IMU=1)   = " + cucPair0(PFCUBG(z, i, 1)),
                      "PFCUBG (IMU=2)   = " + cucPair0(PFCUBG(z, i, 2))});
    luwrite(kOutput, {"PWCUBF (IMU=1)   = " + cucPair0(PWCUBF(z, i, 1)),
                      "PWCUBF (IMU=2)   = " + cucPair0(PWCUBF(z, i, 2)),
                      "PWCUBG (IMU=1)   = " + cucPair0(PWCUBG(z, i, 1)),
                      "PWCUBG (IMU=2)   = " + cucPair0(PWCUBG(z, i, 2))});
}

MenuStep cucFunctionsCommand() {
    if (!cucListable()) return MenuStep::Stay;
    const Complex z = matchdpoint(2);
    // The point is read once for the whole range, and an unreadable one stops the command before
    // any line is written.
    if (isTrue(Match.LERROR)) return MenuStep::Stay;
    cucForEachInRange([z](int p, std::int32_t s) {
        const std::int32_t e0 = custgetstrelptr(s);
        for (std::int32_t j = 1; j <= custgetstrnel(s); ++j) {
            const std::int32_t i = e0 + j - 1;
            // Tip elements have their own influence functions, based on chi instead of lambda, so
            // the element's flag decides which set is printed.
            if (isTrue(custgeteltip(i))) {
                cucTipFunctions(z, p, j, i);
            } else {
                cucElementFunctions(z, p, j, i);
            }
        }
        // Neither call takes the string, so these are values of the layer at z and repeat
        // unchanged for each string of the range. They are rounded to single precision before
        // printing, so digits beyond that carry no meaning.
        const auto omega = static_cast<ComplexF>(cupotential(QvCu.checkLayer, z));
        const auto w = static_cast<ComplexF>(cudischarge(QvCu.checkLayer, z));
        luwrite(kOutput, {"COMPUTED VALUES FOR STRING # " + fieldI(p, 4),
                          "COMPLEX POTENTIAL = " + cucPair0(Complex(omega)),
                          "COMPLEX DISCHARGE = " + cucPair0(Complex(w))});
    });
    return MenuStep::Stay;
}

MenuStep cucGeometryCommand() {
    if (!cucListable()) return MenuStep::Stay;
    cucForEachInRange([](int p, std::int32_t s) {
        luwrite(kOutput, {"STRING OPEN TYPE:             " + fieldL(custgetstropen(s)),
                          "STRING DOUBLET TYPE:          " + fieldL(custgetstrtypeflags(s, 1)),
                          "STRING SINK TYPE:             " + fieldL(custgetstrtypeflags(s, 2))});
        const std::int32_t e0 = custgetstrelptr(s);
        for (std::int32_t j = 1; j <= custgetstrnel(s); ++j) {
            const std::int32_t i = e0 + j - 1;
            luwrite(kOutput, {"ISTRING,IEL,ELEMENT NUMBER:   " + fieldI(p, 4) + fieldI(j, 4) +
                              fieldI(i, 4)});
            luwrite(kOutput, {"TIP,STRAIGHT,ISTRING,IQELT:   " + fieldL(custgeteltip(i)) +
                              fieldL(custgetelstraight(i)) + fieldI(custgetelistring(i), 4) +
                              fieldI(custgetstrstartnode(s), 4)});
            // The first pair holds the links stored at the element's own index and the second pair
            // those at i + 1, so a break in the chain shows between two consecutive elements.
            luwrite(kOutput,
                    {"ICUELTPREV,ICUELTNEXT:        " + fieldI(custgeticueltprev(i), 4) +
                     fieldI(custgeticueltnext(i), 4) + fieldI(custgeticueltprev(i + 1), 4) +
                     fieldI(custgeticueltnext(i + 1), 4)});
            luwrite(kOutput, {"SLOPE OF ELEMENT:             " + cucZeroE14(custgetelslope(i))});
            // Tip elements skip these two values, which matches FUNC, where big G is printed for
            // ordinary elements alone.
            if (!isTrue(custgeteltip(i))) {
                luwrite(kOutput, {"BIG G:                        " +
                                  fieldEPair(custgetelbigg(i), 14, 6, 0)});
                luwrite(kOutput,
                        {"DYMIMA:                       " + cucZeroE14(custgeteldymima(i))});
            }
            luwrite(kOutput, {"STRAIGHT LENGTH,ARC LENGTH:   " +
                              cucE14(custgetelstraightlength(i)) + cucE14(custgetelarclength(i))});
            luwrite(kOutput, {"OVERSPECIFICATION FACTOR:     " + cucE14(custgeteloverspec(i))});
        }
    });
    return MenuStep::Stay;
}

MenuStep cucPoolsCommand() {
    if (!cucListable()) return MenuStep::Stay;
    cucForEachInRange([](int, std::int32_t s) {
        luwrite(kOutput, {"POINTER TO FIRST REAL,COMPLEX:" + fieldI(custgetstrrealptr(s), 6) +
                          fieldI(custgetstrcomplexptr(s), 6)});
        const std::int32_t e0 = custgetstrelptr(s);
        for (std::int32_t j = 1; j <= custgetstrnel(s); ++j) {
            const std::int32_t i = e0 + j - 1;
            luwrite(kOutput, {"IEL,ORDER: " + fieldI(j, 6) + fieldI(custgeteldof(i), 6)});
            for (std::int32_t k = 1; k <= custgeteldof(i); ++k) {
                // Each line pairs the start of a run in a pool with its length, for one order of
                // the element. The totals after the loop are runs of their own, one set per
                // element.
                const auto order = [k](std::int32_t ptr, std::int32_t count) {
                    return fieldI(k, 6) + fieldI(ptr, 6) + fieldI(count, 6);
                };
                luwrite(kOutput, {"  ORDER,NEAR-FIELD POINTER,          COUNT:" +
                                  order(custgetelnearptr(k, i), custgetelnearcount(k, i))});
                luwrite(kOutput, {"  ORDER,FAR-FIELD CORRECTION POINTER,COUNT:" +
                                  order(custgetelfcorrptr(k, i), custgetelfcorrcount(k, i))});
                luwrite(kOutput, {"  ORDER,FAR-FIELD EXPANSION POINTER, COUNT:" +
                                  order(custgetelfexpptr(k, i), custgetelfexpcount(k, i))});
            }
            luwrite(kOutput,
                    {"NEAR-FIELD TOTAL POINTER,           COUNT:" +
                     fieldI(custgetelneartotptr(i), 6) + fieldI(custgetelneartotcount(i), 6)});
            luwrite(kOutput,
                    {"FAR-FIELD CORRECTION TOTAL POINTER, COUNT:" +
                     fieldI(custgetelfcorrtotptr(i), 6) + fieldI(custgetelfcorrtotcount(i), 6)});
            luwrite(kOutput,
                    {"FAR-FIELD EXPANSION TOTAL POINTER,  COUNT:" +
                     fieldI(custgetelfexptotptr(i), 6) + fieldI(custgetelfexptotcount(i), 6)});
        }
    });
    // Written once, after the strings, and it covers the whole record, so it does not add up from
    // the range listed above it.
    luwrite(kOutput, {"TOTAL NUMBER REAL, COMPLEX:   " + fieldI(custgetnreal(), 6) +
                      fieldI(custgetncomplex(), 6)});
    return MenuStep::Stay;
}

// --- The menu ------------------------------------------------------------------------------------

MenuStep cucControlCommand() {
    if (cuCheck.rangeSet) {
        // Mode 2 also leaves the report limited to the range for later calls, until mode 0 is
        // used.
        cucheckcontrol(2);
    } else {
        rangeFirstForCommand();
    }
    return MenuStep::Stay;
}

void cuCheckHeader() {
    // The notice has to come before the header, because this is where a listing refused for lack
    // of a range asks for one.
    cuCheck.notice.report();
    luwrite(kMessages,
            {"\\\\\\  Module=CHECK; Layer=" + fieldI(QvCu.checkLayer, 4) +
                 "     Level=2  Routine=SD/CUREL-CHECK   ///",
             "<SUMMARY><LAYER>(NR)<LAYOUT><PAGE><HELP><RETURN>",
             "<RANGE>{<LEAKY>/<IMPERM>/<CRACK>/<DRAIN>/<QDRAIN>/<HEAD>/<GIVEN>/<LDISCH>/",
             "        <RESISTANCE>/<MRESISTANCE>}STRING1[STRING2]",
             "<CONTROL><STRENGTH><NODES><BVAL>"});
}

const Menu& cuCheckMenu() {
    // Built on the first call and kept, so the commands must not rely on anything captured at that
    // time; they read QvCu and cuCheck when they run. FUNC, LAMB and COEF are accepted although
    // the header does not list them.
    static const Menu menu({
        .messages = {"+++ILLEGAL COMMAND IN SD/CUREL-CHECK++",
                     "+++ILLEGAL OR MISSING PARAMETERS IN SD/CUREL-CHECK+++"},
        .entryPath = "check#curel#",
        .header = cuCheckHeader,
        .commands = {{"SUMM", stay<cuchecksummary>},
                     {"CONT", cucControlCommand},
                     {"NODE", cucNodesCommand},
                     {"BVAL", cucBoundaryValuesCommand},
                     {"RANG", cucRangeCommand},
                     {"LAYO",
                      [] {
                          return checklayout(FamilyId::kCurvilinear, QvCu.checkLayer,
                                             custgetnstr() > 0);
                      }},
                     {"PAGE", checkpage},
                     {"HELP", [] { return showHelp("QvCuChck.hlp"); }},
                     {"LAYE", cucLayerCommand},
                     {"STRE", cucStrengthCommand},
                     {"FUNC", cucFunctionsCommand},
                     {"LAMB", cucGeometryCommand},
                     {"COEF", cucPoolsCommand},
                     {"RETU", leaveMenu}},
    });
    return menu;
}

// --- The control report --------------------------------------------------------------------------

struct CucControlKind {
    std::string_view title;
    std::string_view columns;
};
// The headings must agree with the numbers cucControlLine writes: one value for an impermeable
// wall, three for the two resistance kinds and two for the others.
constexpr CuByKind<CucControlKind> kCucControlKinds{
    {K::kLeaky,
     {"CONTROL: CURVILINEAR LEAKY WALL",
      "EL.NR.   XCONTROL     YCONTROL       DELTA PHI   -FAC*QN (FAC=PERM*RESISTANCE)"}},
    {K::kImpermeable,
     {"CONTROL: CURVILINEAR IMPERMEABLE WALL",
      "EL.NR.   XCONTROL     YCONTROL    NORMAL DISCHARGE"}},
    {K::kCrack,
     {"CONTROL: CURVILINEAR CRACK",
      "EL.NR.   XCONTROL     YCONTROL       DELTA PSI    -FAC*QS (FAC=TRANSMIS./PERM)"}},
    {K::kDrain,
     {"CONTROL: CURVILINEAR DRAIN",
      "EL.NR.   XCONTROL     YCONTROL     CONTROL HEAD  COMPUTED HEAD"}},
    {K::kQuickDrain,
     {"CONTROL: CURVILINEAR DISCHARGE SPECIFIED DRAIN",
      "EL.NR.   XCONTROL     YCONTROL     CONTROL HEAD  COMPUTED HEAD"}},
    {K::kHead,
     {"CONTROL: CURVILINEAR HEAD SPECIFIED SINK",
      "EL.NR.   XCONTROL     YCONTROL   SPECIFIED HEAD  COMPUTED HEAD"}},
    {K::kGiven,
     {"CONTROL: CURVILINEAR GIVEN DISCHARGE SINK",
      "EL.NR.   XCONTROL     YCONTROL    SPECIFIED,COMPUTED DISCHARGE"}},
    {K::kLeftDischarge,
     {"CONTROL: CURVILINEAR LEFT DISCHARGE SPECIFIED SINK",
      "EL.NR.   XCONTROL     YCONTROL    SPECIFIED,COMPUTED DISCHARGE"}},
    {K::kResistance,
     {"CONTROL: CURVILINEAR RESISTANCE SPECIFIED SINK",
      "EL.NR.   XCONTROL   YCONTROL   DPHI/RHO-DFI/C (FI-FIO)/C  LEAKAGE"}},
    {K::kMultiResistance,
     {"CONTROL: CURVILINEAR MULTI-RESISTANCE SPECIFIED SINK",
      "EL.NR.   XCONTROL   YCONTROL   DPHI/RHO-DFI/C (FI-FIO)/C  LEAKAGE"}}};

// The report line of control point c of string s (kind, layer) on the element e0 + j - 1.
std::string cucControlLine(int layer, CurvilinearKind kind, std::int32_t s, std::int32_t c) {
    const std::int32_t e = custgetcpel(c);
    const Complex zc = custgetcpz(c);
    const Complex t = cuztolocal(zc, e);
    // Multiplying by i turns t a quarter turn, so the two points lie opposite each other about the
    // control point. The distance scales with the chord, which keeps it in proportion for short
    // and long elements. The jumps below are differences between these two points.
    const Complex side = Complex(0.0, kCuSideOffset * custgetelstraightlength(e)) * t;
    const Complex zLeft = zc + side;
    const Complex zRight = zc - side;
    const double head = custgetcphead(c);
    double resistance = custgetcpres(c, 1);
    // A head of 12 over a separating head of 10 selects resistance 2, and a head of exactly 10
    // keeps resistance 1. The negated test also sends a head that is not a number to resistance 2.
    if (kind == CurvilinearKind::kMultiResistance && !(mnhead(layer, zc) <= custgetcpsephead(c))) {
        resistance = custgetcpres(c, 2);
    }
    const std::string start = fieldI(e - custgetstrelptr(s) + 1, 4) + "  ";
    // The imaginary part of t times the discharge is used as the component across the element; the
    // crack takes the real part, the component along it.
    const auto normal = [&t](Complex w) { return (t * w).imag(); };
    if (kind == CurvilinearKind::kResistance || kind == CurvilinearKind::kMultiResistance) {
        const double phi = mnphi(layer, zc);
        const double h = aqheadfromphi(layer, phi, zc);
        const double used = custgetcpheadused(c);
        // The head used is the one stored with the control point, which can differ from the head
        // computed now; the first column printed below measures that difference.
        const double phiUsed = aqphifromhead(layer, used, zc);
        const double rho = curesrhs(zc, layer, cukindnumber(kind), c, 1);
        double top = mnsurface(layer, zc);
        const double leakage = curessum(zc, e, layer, c) + mnleakagesum(layer, layer, zc, top);
        // When the head used equals the computed one, phi - phiUsed vanishes and the first two
        // columns agree. With a head 2 above the specified one and a resistance of 50, both give
        // 0.04, to be compared with the leakage in the third column.
        return start + cucE12(zc.real()) + cucE12(zc.imag()) + " " +
               cucE12((phi - phiUsed) / rho + (used - head) / resistance) +
               cucE12((h - head) / resistance) + cucE12(leakage);
    }
    double first = 0.0;
    double second = 0.0;
    switch (kind) {
        case CurvilinearKind::kLeaky:
            // The real part jumps across a leaky wall, and this jump is set against permeability
            // times resistance times the normal discharge at the control point itself.
            first = mnpotential(layer, zLeft).real() - mnpotential(layer, zRight).real();
            second = aqpermeability(layer, zc) * resistance * normal(mndischarge(layer, zc));
            break;
        case CurvilinearKind::kImpermeable:
            // An impermeable wall lets no flow through, so the single value is itself the error of
            // the condition.
            return start + fieldE(zc.real()) + fieldE(zc.imag()) + "  " +
                   fieldE(normal(mndischarge(layer, zc)));
        case CurvilinearKind::kCrack:
            // A crack uses the imaginary part, because flow along it makes the stream function
            // jump while the potential stays continuous.
            first = mnpotential(layer, zLeft).imag() - mnpotential(layer, zRight).imag();
            second = -(custgetcptrans(c) / aqpermeability(layer, zc)) *
                     (t * mndischarge(layer, zc)).real();
            break;
        case CurvilinearKind::kDrain:
        case CurvilinearKind::kQuickDrain:
            // Both values are real parts of the complex potential, here and at the string's first
            // control point. A drain asks for equal values along its length, so the first point
            // serves as the reference.
            first = mnpotential(layer, custgetcpz(custgetstrcpptr(s))).real();
            second = mnpotential(layer, zc).real();
            break;
        case CurvilinearKind::kHead:
            first = head;
            second = mnhead(layer, zc);
            break;
        case CurvilinearKind::kGiven:
            first = custgetcpdischarge(c);
            // The discharge taken by the sink is the jump of the normal component: 3 on the left
            // and 1 on the right give 2.
            second = normal(mndischarge(layer, zLeft)) - normal(mndischarge(layer, zRight));
            break;
        // The left discharge kind is the one that gets here, since the resistance kinds returned
        // earlier. It looks at one side of the element, with the sign reversed.
        default:
            first = custgetcpdischarge(c);
            second = -normal(mndischarge(layer, zLeft));
            break;
    }
    return start + fieldE(zc.real()) + fieldE(zc.imag()) + "  " + fieldE(first) + fieldE(second);
}

void cucControlString(int layer, int kind, int p, std::int32_t s) {
    const CurvilinearKind of = cukindof(kind);
    const CucControlKind& texts = kCucControlKinds[of];
    luwrite(kOutput, {texts.title,
                      "LAYER" + fieldI(layer, 3) + " STRING #" + fieldI(p, 4) + " KEY " + cuKey(s),
                      texts.columns});
    // The end is fixed before a drain moves its start on. With a pointer of 21 and 5 points the
    // end is 26, and a drain lists 22 to 25.
    std::int32_t first = custgetstrcpptr(s);
    const std::int32_t end = first + custgetstrncp(s);
    // A drain's first control point is the reference of the others.
    if (of == CurvilinearKind::kDrain || of == CurvilinearKind::kQuickDrain) ++first;
    for (std::int32_t c = first; c < end; ++c) luwrite(kOutput, {cucControlLine(layer, of, s, c)});
}

}  // namespace

void cucheck() {
    // The menu opens on the active layer, not on the one last checked. The flags are cleared so
    // that a bad word left over from the calling menu is not reported at the first prompt.
    QvCu.checkLayer = mngetlayer();
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
    cuCheck.notice.clear();
    cuCheckMenu().run();
}

void cucheckcontrol(int mode) {
    // Mode 0 reports the whole model and mode 2 the range. Another mode keeps the choice of the
    // previous call.
    if (mode == 0) cuCheck.windowed = false;
    if (mode == 2) cuCheck.windowed = true;
    for (int layer = 1; layer <= QvCuStorRecord::kLayers; ++layer) {
        for (int kind = 1; kind <= kCuKindCount; ++kind) {
            for (int p = 1; p <= custgetnstrlk(layer, kind); ++p) {
                // The range is one layer, one kind and a span of positions, so a limited report
                // passes over the other strings. It does not look at rangeSet, which the menu
                // command tests beforehand.
                if (cuCheck.windowed && (layer != QvCu.checkLayer || kind != QvCu.checkKind ||
                                         p < QvCu.checkFirst || p > QvCu.checkLast)) {
                    continue;
                }
                cucControlString(layer, kind, p, custgetstrlk(p, layer, kind));
            }
        }
    }
}

void cuchecksummary() {
    luwrite(kOutput,
            {"TOTAL NUMBER OF CURVILINEAR ELEMENT STRINGS   : " + fieldI(custgetnstr(), 3)});
    for (int layer = 1; layer <= aqnlayers(); ++layer) {
        // A model without strings gets the total line alone; otherwise each layer is listed, with
        // zeros where it has none.
        if (custgetnstr() > 0) {
            const auto count = [layer](CurvilinearKind kind) {
                return fieldI(custgetnstrlk(layer, cukindnumber(kind)), 3);
            };
            luwrite(kOutput,
                    {"CURVILINEAR ELEMENT SUMMARY - AQUIFER NR " + fieldI(layer, 4),
                     "   TYPE LEAKY                                 : " + count(K::kLeaky),
                     "   TYPE IMPERMEABLE                           : " + count(K::kImpermeable),
                     "   TYPE CRACK                                 : " + count(K::kCrack),
                     "   TYPE DRAIN                                 : " + count(K::kDrain),
                     "   TYPE DISCHARGE SPECIFIED DRAIN             : " + count(K::kQuickDrain)});
            luwrite(kOutput,
                    {"   TYPE HEAD SPECIFIED SINK                   : " + count(K::kHead),
                     "   TYPE GIVEN DISCHARGE SINK                  : " + count(K::kGiven),
                     "   TYPE LEFT DISCHARGE SPECIFIED SINK         : " + count(K::kLeftDischarge),
                     "   TYPE RESISTANCE SINK                       : " + count(K::kResistance)});
            luwrite(kOutput, {"   TYPE MULTI-RESISTANCE SINK                 : " +
                              count(K::kMultiResistance)});
        }
        // Two layers go on a page: with five layers the listing waits after layers 2 and 4.
        if (layer % 2 == 0) lupagewait();
    }
}

// The range numbers in QvCu are not touched here. They stay out of use because rangeSet is false
// again, and the control report returns to covering the whole model.
void cucheckreset() {
    cuCheck = CuCheckState{};
}

}  // namespace zyfon
