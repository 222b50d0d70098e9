/*
 * Runs the command menu for curvilinear strings and turns the lines typed there into stored
 * strings. A kind command needs a geometry picked earlier with STRING; it goes on to
 * cuinputstring, which creates the string, takes ELEMENT lines until BOUNDARY and then
 * boundary-condition points until RETURN. Both phases work on the last string of the store, so a
 * refusal undoes the entry with curemovelast and reads on to that string's RETURN. The word
 * readers report through the shared flags Match.LMISSING and Match.LERROR, which have to be
 * cleared before a later test of them means anything.
 */
#include "engine/elements/curvilinear/curvilinear_menu.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bridge/stubs.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/reader_sites.h"
#include "engine/command/readers.h"
#include "engine/elements/common/element_menu.h"
#include "engine/elements/curvilinear/curvilinear_jumps.h"
#include "engine/elements/curvilinear/curvilinear_record.h"
#include "engine/elements/curvilinear/curvilinear_setup.h"
#include "engine/elements/curvilinear/string_menu.h"
#include "engine/elements/curvilinear/string_record.h"
#include "engine/model/mainstate.h"

namespace zyfon {

namespace {

// The layer given to the strings entered next. cuinput loads it from mngetlayer on each entry to
// the menu, and the LAYER command hands it to elementmenulayer.
int cuMenuLayer = 1;
bool cuStringSelected = false;
// Has a meaning only while cuStringSelected is true: entering the menu clears that flag but leaves
// the old number here.
std::int32_t cuSelectedGeometry = 0;

constexpr std::string_view kCuInputError =
    "+++ERROR IN CURVILINEAR ELEMENT INPUT FILE; INPUT IGNORED+++";
constexpr std::string_view kCuHelpFile = "QvCuIn.hlp";

// Takes a missing word and an unreadable one alike. lfcureadbc looks at LMISSING by itself where
// its message has to tell them apart.
bool cuFlagsSet() {
    return isTrue(Match.LMISSING) || isTrue(Match.LERROR);
}

void cuClearFlags() {
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
}

void readCurvilinearLine() {
    lureadcommand(kSiteCurvilinearLines);
    matchsplit();
}

struct KindText {
    std::string_view prompt;
    std::string_view values;
};
// The texts are parsed as well as shown. Each prompt must start with the five characters " FOR ",
// which lfcureadbc cuts off for its error line, and cuValueNames takes the value names from the
// second parenthesis group. That group must therefore list as many names as cuvalueslots gives
// slots for the kind, in the same order.
constexpr CuByKind<KindText> kCuKindTexts{
    {CurvilinearKind::kLeaky,
     {" FOR LEAKY STRING", "(X,Y)(RESISTANCE(=WIDTH/PERMEABILITY),WIDTH,POROSITY)<RETURN>"}},
    {CurvilinearKind::kImpermeable, {" FOR IMPERMEABLE STRING", "(X,Y)(WIDTH)<RETURN>"}},
    {CurvilinearKind::kCrack,
     {" FOR CRACK STRING", "(X,Y)(TRANSMISIVITY(=WIDTH*PERMEABILITY),WIDTH,POROSITY)<RETURN>"}},
    {CurvilinearKind::kDrain, {" FOR DRAIN STRING", "(X,Y)(WIDTH)<RETURN>"}},
    {CurvilinearKind::kQuickDrain, {" FOR DISCHARGE DRAIN STRING", "(X,Y)(WIDTH)<RETURN>"}},
    {CurvilinearKind::kHead, {" FOR HEAD SPECIFIED STRING", "(X,Y)(HEAD,WIDTH)<RETURN>"}},
    {CurvilinearKind::kGiven, {" FOR GIVEN DISCHARGE STRING", "(X,Y)(DISCHARGE,WIDTH)<RETURN>"}},
    {CurvilinearKind::kLeftDischarge,
     {" FOR LEFT DISCHARGE STRING", "(X,Y)(LEFT NORMAL DISCHARGE,WIDTH)<RETURN>"}},
    {CurvilinearKind::kResistance,
     {" FOR RESISTANCE STRING", "(X,Y)(RESISTANCE,HEAD,WIDTH)<RETURN>"}},
    {CurvilinearKind::kMultiResistance,
     {" FOR MULTI-RESISTANCE STRING",
      "(X,Y)(RESISTANCE1,RESISTANCE2,SEP.HEAD,HEAD,WIDTH)<RETURN>"}}};

// The names of the values of a string kind's boundary-condition line, in the order of cuvalueslots,
// as its prompt lists them: "(X,Y)(RESISTANCE(=WIDTH/PERMEABILITY),WIDTH,POROSITY)<RETURN>" gives
// RESISTANCE, WIDTH and POROSITY.
std::vector<std::string> cuValueNames(std::int32_t kind) {
    const std::string_view values = kCuKindTexts[cukindof(kind)].values;
    std::vector<std::string> names(1);
    int depth = 0;
    // The search finds the end of the "(X,Y)" group, and adding 2 steps past both parentheses. In
    // "(X,Y)(WIDTH)<RETURN>" the match is at 4, so the loop starts at 6, on the W of WIDTH.
    for (const char c : values.substr(values.find(")(") + 2)) {
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            // The parenthesis that opened the group was skipped, so a closing one at depth 0 ends
            // the group and <RETURN> is not collected. In "RESISTANCE(=WIDTH/PERMEABILITY),WIDTH"
            // the inner one is met at depth 1 and just brings the depth back to 0; the text inside
            // it is dropped.
            if (depth-- == 0) break;
        } else if (depth == 0) {
            if (c == ',') {
                names.emplace_back();
            } else {
                names.back() += c;
            }
        }
    }
    return names;
}

void reportLimit(std::string_view what, std::int32_t limit, int width) {
    luwrite(kErrors, {"+++MAXIMUM NUMBER OF " + std::string(what) + "," +
                      format::integer(limit, width) + " EXCEEDED; STRING IGNORED+++"});
}

// Whether the line last read is the RETURN that ends a string.
bool returnLine() {
    // matchkey reports a mismatch through the flags, so one left from an earlier reader would make
    // a real RETURN look like a mismatch. They are cleared again at the end because not being
    // RETURN is an answer here, not an error.
    cuClearFlags();
    if (isTrue(Match.LEMPTY) || !matchhasword(1)) return false;
    // A line that starts with a number is a data line and is not compared with the keyword. The
    // cast is needed because std::isalpha is undefined for negative char values.
    if (!std::isalpha(static_cast<unsigned char>(matchword(1).front()))) return false;
    std::int32_t result = 0;
    matchkey("RETURN$", 1, result);
    const bool found = !isTrue(Match.LERROR) && result == 1;
    cuClearFlags();
    return found;
}

// Reads the lines of a refused string through to its RETURN, so that none of them is taken for
// a menu command. They are passed over whole: the refusal has said the string is not stored.
void skipToReturn() {
    // Reads before it tests, so the current line is not looked at. Where that line may itself be
    // the RETURN, skipRestOfString has to be used, or the skip would run on to the RETURN of
    // something later.
    do {
        readCurvilinearLine();
        matchreadwhole();
    } while (!returnLine());
}

// The rest of a string refused at the line last read; nothing more when that line was its
// RETURN.
void skipRestOfString() {
    if (!returnLine()) skipToReturn();
}

// Values the module replaces by their limits, which the ERROR stream says: degrees of freedom
// below 0 or above kCuMaxDof (the element set-up keeps no other), an overspecification factor
// below 1.
std::int32_t usableDof(std::int32_t dof) {
    // A value inside the range passes without a message; -3 gives 0 and one line on the ERROR
    // stream.
    const std::int32_t kept = std::clamp(dof, 0, kCuMaxDof);
    if (kept != dof) {
        luwrite(kErrors, {"+++DEGREES OF FREEDOM MUST LIE BETWEEN 0 AND " +
                          std::to_string(kCuMaxDof) + "; " + std::to_string(kept) + " IS USED+++"});
    }
    return kept;
}

double usableFactor(double factor) {
    if (factor >= 1.0) return factor;
    luwrite(kErrors, {"+++THE OVERSPECIFICATION FACTOR MUST BE AT LEAST 1; 1 IS USED+++"});
    return 1.0;
}

// The first free node number: the last string's first node plus its node count, or 1 in an empty
// store. strelptr serves as the first node because nodes and elements share one numbering. A last
// string of 5 nodes starting at 11 uses 11 to 15 and gives 16.
std::int32_t nextNode() {
    const std::int32_t n = custgetnstr();
    return n == 0 ? 1 : custgetstrelptr(n) + custgetstrnnode(n);
}

// The limits a new string must stay within, tested before the store would end the program.
bool stringFits(std::int32_t geometry) {
    if (custgetnstr() >= QvCuStorRecord::kMaxStrings) {
        reportLimit("CURVILINEAR STRINGS", QvCuStorRecord::kMaxStrings, 6);
        return false;
    }
    // The sum is the number of the last node of a string with one node more than it has segments.
    // From node 2491, 9 segments end at 2500 and fit, while 10 would need 2501 and are refused.
    if (nextNode() + ststgetnseg(geometry) > QvCuStorRecord::kMaxNodes) {
        reportLimit("CURVILINEAR NODES", QvCuStorRecord::kMaxNodes, 6);
        return false;
    }
    return true;
}

// Works out the pool sizes without storing anything: the counts so far plus the need of each
// element of the last string. The need depends on the element's degrees of freedom, so the test
// belongs after the last ELEMENT line, and readElementLines makes it when BOUNDARY arrives.
bool seriesFit() {
    const std::int32_t n = custgetnstr();
    std::int32_t real = custgetnreal();
    std::int32_t complex = custgetncomplex();
    for (std::int32_t e = custgetstrelptr(n); e < custgetstrelptr(n) + custgetstrnel(n); ++e) {
        const bool tip = isTrue(custgeteltip(e));
        real += cupoolrealneed(tip, custgeteldof(e));
        complex += cupoolcomplexneed(tip, custgeteldof(e));
    }
    if (real > QvCuStorRecord::kMaxReal) {
        reportLimit("CU REAL VALUES", QvCuStorRecord::kMaxReal, 8);
        return false;
    }
    if (complex > QvCuStorRecord::kMaxComplex) {
        reportLimit("CU COMPLEX VALUES", QvCuStorRecord::kMaxComplex, 8);
        return false;
    }
    return true;
}

bool dataPointFits() {
    const std::int32_t n = custgetnstr();
    // The first point's number plus the points already taken is the number of the next one. With a
    // block starting at 4990 and 10 points stored, the next is 5000 and still fits; after that one
    // the test fails.
    if (custgetstrdpptr(n) + custgetstrndp(n) > QvCuStorRecord::kMaxDataPoints) {
        reportLimit("CU DATA POINTS", QvCuStorRecord::kMaxDataPoints, 6);
        return false;
    }
    return true;
}

bool controlPointsFit() {
    const std::int32_t n = custgetnstr();
    std::int32_t count = 0;
    for (std::int32_t j = 1; j <= custgetstrnel(n); ++j) count += cucontrolpointcount(j);
    // The sum less 1 is the last control point the string would use: a block starting at 109901
    // with 100 points ends at 110000, which is allowed.
    if (custgetstrcpptr(n) + count - 1 > QvCuStorRecord::kMaxControlPoints) {
        reportLimit("CU CONTROL POINTS", QvCuStorRecord::kMaxControlPoints, 8);
        return false;
    }
    return true;
}

// The line at fault is still the current one, so skipRestOfString can see whether it was the
// RETURN and then reads no further.
void abandonString() {
    luwrite(kErrors, {kCuInputError});
    curemovelast();
    skipRestOfString();
}

// Element phase: ELEMENT lines until BOUNDARY. False when the string was removed.
bool readElementLines() {
    for (;;) {
        // Also catches the ELEMENT line of the previous pass: when one of its numbers is missing
        // or unreadable, the loop continues with the flags still set and the string is given up
        // here, before another prompt is written.
        if (cuFlagsSet()) {
            abandonString();
            return false;
        }
        luwrite(kMessages, {"<ELEMENT>(ELEMENT NUMBER,DOF,OVERSPECIFICATION FACTOR)"
                            "<BOUNDARY CONDITIONS>"});
        readCurvilinearLine();
        if (dataLineAside(kCuHelpFile)) {
            // A line that dataLineAside has dealt with is no fault of the string; flags left by it
            // would make the test at the top of the loop remove the string.
            cuClearFlags();
            continue;
        }
        std::int32_t result = 0;
        matchkey("BOUNDARY$", 1, result);
        if (!cuFlagsSet()) {
            // The prompt offers <BOUNDARY CONDITIONS>, and the window writes both words.
            matchkeytail("CONDITIONS", 2);
            if (!seriesFit()) {
                // The current line is BOUNDARY, so the string's points and its RETURN are still to
                // come and have to be read past.
                curemovelast();
                skipToReturn();
                return false;
            }
            LFCUSETSTRENGTHFLAGS();
            return true;
        }
        // An ELEMENT line fails the match with BOUNDARY as a matter of course. Those flags must
        // go, or the test after the next matchkey would refuse a good line.
        cuClearFlags();
        matchkey("ELEMENT$", 1, result);
        if (cuFlagsSet()) {
            abandonString();
            return false;
        }
        const std::int32_t j = matchint(2);
        std::int32_t dof = matchint(3);
        const double factor = matchdouble(4);
        if (cuFlagsSet()) continue;
        // Above the limit the element set-up says so itself.
        if (dof < 0) dof = usableDof(dof);
        if (!isTrue(lfcusetelementdof(j, dof, usableFactor(factor)))) {
            curemovelast();
            skipToReturn();
            return false;
        }
    }
}

// Runs when the RETURN has been read, so a failure removes the string but skips no lines. The
// order inside the condition matters: the count of control points is tested first, and || keeps
// LFCUGENERATECON from running when they do not fit. Given-discharge strings take neither step.
void completeString(std::int32_t kind) {
    if (cukindof(kind) == CurvilinearKind::kGiven) {
        lfcusetgivenstrength();
        return;
    }
    if (!controlPointsFit() || !isTrue(LFCUGENERATECON())) curemovelast();
}

// Boundary-condition phase: data points until RETURN.
void readBoundaryLines(std::int32_t kind) {
    for (;;) {
        const std::int32_t n = custgetnstr();
        luwrite(kMessages,
                {"ENTER BOUNDARY CONDITION # " + format::integer(custgetstrndp(n) + 1, 3) +
                     std::string(kCuKindTexts[cukindof(kind)].prompt),
                 kCuKindTexts[cukindof(kind)].values});
        readCurvilinearLine();
        if (dataLineAside(kCuHelpFile)) {
            cuClearFlags();
            continue;
        }
        // A number does not begin with a letter, so a line that does is either RETURN or a mistake
        // that gives up the whole string.
        if (matchhasword(1) && std::isalpha(static_cast<unsigned char>(matchword(1).front()))) {
            std::int32_t result = 0;
            matchkey("RETURN$", 1, result);
            if (cuFlagsSet()) {
                abandonString();
                return;
            }
            if (custgetstrndp(n) == 0) {
                luwrite(kErrors,
                        {"+++THERE MUST BE AT LEAST 1' BOUNDARY CONDITION FOR THIS STRING+++"});
                abandonString();
                return;
            }
            completeString(kind);
            return;
        }
        Complex position;
        CuBoundaryValues values;
        LabelText label;
        // RETURN was dealt with above, so the current line is not the end of the string and
        // skipToReturn can go straight to the next one. The same holds for the two refusals below.
        if (!isTrue(lfcureadbc(position, values, label))) {
            curemovelast();
            skipToReturn();
            return;
        }
        // Tested before lfcusetbc is given the point, because a data point number above 5000 makes
        // lfcustputdpz end the program, while here just this string is lost.
        if (!dataPointFits()) {
            curemovelast();
            skipToReturn();
            return;
        }
        // A value beyond its bound refuses the string, as a bad line does.
        if (!isTrue(lfcusetbc(position, values, label))) {
            curemovelast();
            skipToReturn();
            return;
        }
    }
}

void cuHeader() {
    luwrite(kMessages, {"\\\\\\  Module=SD/CUREL    Layer=" + format::integer(cuMenuLayer, 4) +
                            "         Level=1, Routine=INPUT        ///",
                        "<STRING>(/KEY)<LAYER>(NR)<DRAWNODE>(<ON>/<OFF>)<DOF>(DOF)<OVERSPEC>(FAC)",
                        "<LEAKY><IMPERMEABLE><CRACK><DRAIN><QDRAIN>(TOT.DISCH.)<HEAD><GIVEN>",
                        "<LDISCHARGE><RESISTANCE><MRESISTANCE><SBFAR>(R)<HELP><RESET><RETURN>"});
}

// A missing key word leaves the earlier selection in place. A key that is not found drops it, so
// the next kind command is refused instead of building on the old geometry.
MenuStep selectString() {
    matchstring(2);
    if (cuFlagsSet()) return MenuStep::Stay;
    const StringKey key(stkeyword());
    cuStringSelected = isTrue(lfstfindkey(key, cuSelectedGeometry));
    if (!cuStringSelected) {
        luwrite(kErrors, {"+++STRING WITH KEY " + std::string(key.view()) + " IS NOT FOUND+++"});
    }
    return MenuStep::Stay;
}

MenuStep kindCommand(CurvilinearKind kind) {
    PUSHGUICURVES();
    // Raised before the tests below, so a refused kind command sets the change flag as well.
    cusetsync(kTrue);
    // A refused kind command passes over the lines of its entry up to their RETURN, so that they
    // are not answered as commands of this menu (the RETURN would leave it).
    if (!cuStringSelected) {
        luwrite(kErrors, {"+++A STRING MUST BE SPECIFIED PRIOR TO THIS COMMAND+++"});
        skipToReturn();
        return MenuStep::Stay;
    }
    double value = 0.0;
    // QDRAIN takes a number from its command line; the other kinds pass 0.0 on. The word itself is
    // tested besides the flags because without it matchdouble is not called and sets no flag.
    if (kind == CurvilinearKind::kQuickDrain) {
        value = matchhasword(2) ? matchdouble(2) : 0.0;
        if (!matchhasword(2) || cuFlagsSet()) {
            luwrite(kErrors, {"+++THE TOTAL DISCHARGE FOR A QDRAIN MUST BE SPECIFIED+++"});
            cuClearFlags();
            skipToReturn();
            return MenuStep::Stay;
        }
    }
    if (kind == CurvilinearKind::kLeftDischarge && !isTrue(ststgetopen(cuSelectedGeometry))) {
        luwrite(kErrors, {"+++CLOSED LEFT DISCHARGE SPECIFIED ELEMENTS ARE NOT IMPLEMENTED+++"});
        skipToReturn();
        return MenuStep::Stay;
    }
    // The defaults go to the new string's elements first; ELEMENT lines then change single
    // elements by number.
    cuinputstring(cuSelectedGeometry, cukindnumber(kind), cuMenuLayer, value, QvCu.dofDefault,
                  QvCu.overspecDefault);
    // A fault inside the string has been dealt with where it arose, so its flags are not left
    // standing for the menu.
    cuClearFlags();
    return MenuStep::Stay;
}

// Without a second word this command, like DOF and OVERSPEC, changes nothing and just shows the
// present setting.
MenuStep drawNodes() {
    if (matchhasword(2)) {
        std::int32_t result = 0;
        QvCu.drawNodes = lfmatchon(result, 2);
        if (isTrue(Match.LERROR)) return MenuStep::Stay;
    }
    luwrite(kMessages, {isTrue(QvCu.drawNodes) ? "PLOTTING OF NODAL POINTS IN LAYOUT ENABLED"
                                               : "PLOTTING OF NODAL POINTS IN LAYOUT DISABLED"});
    return MenuStep::Stay;
}

MenuStep defaultDof() {
    if (matchhasword(2)) {
        const std::int32_t dof = matchint(2);
        if (cuFlagsSet()) return MenuStep::Stay;
        // The default is read when a kind command starts a string, so strings already stored keep
        // their own degrees of freedom.
        QvCu.dofDefault = usableDof(dof);
    }
    luwrite(kMessages, {"DEFAULT DEGREES OF FREEDOM FOR CHEBYSHEV POLYNOMIALS:" +
                        format::integer(QvCu.dofDefault, 5)});
    return MenuStep::Stay;
}

MenuStep defaultOverspec() {
    if (matchhasword(2)) {
        const double factor = matchdouble(2);
        if (cuFlagsSet()) return MenuStep::Stay;
        QvCu.overspecDefault = usableFactor(factor);
    }
    luwrite(kMessages, {"DEFAULT OVERSPECIFICATION FACTOR:" + format::e13(QvCu.overspecDefault)});
    return MenuStep::Stay;
}

// Stores half of R: SBFAR 1.3 gives 0.65, the value a new session starts with. A missing or
// unreadable number leaves the setting as it was.
MenuStep superblockFar() {
    const float r = matchreal(2);
    if (!cuFlagsSet()) QvCu.sbFar = 0.5f * r;
    return MenuStep::Stay;
}

MenuStep superblockTr() {
    const float value = matchreal(2);
    if (!cuFlagsSet()) QvCu.sbTr = value;
    return MenuStep::Stay;
}

const Menu& curvilinearMenu() {
    // The kind is captured by value because the commands live on in the static menu after this
    // call has ended.
    const auto kind = [](CurvilinearKind k) { return [k] { return kindCommand(k); }; };
    using K = CurvilinearKind;
    static const Menu menu({
        .messages = MenuMessages::tight("SD/CUREL"),
        .entryPath = "curel#",
        .header = cuHeader,
        .commands = {{"LAYE",
                      [] {
                          elementmenulayer(cuMenuLayer);
                          return MenuStep::Stay;
                      }},
                     {"DRAW", drawNodes},
                     {"HELP", [] { return showHelp(kCuHelpFile); }},
                     {"COMM", commentCommand},
                     {"RETU",
                      [] {
                          // Leaving reports a changed model whether or not a string was entered.
                          somodelchanged();
                          return MenuStep::Leave;
                      }},
                     {"STRI", selectString},
                     {"DOF", defaultDof},
                     {"OVER", defaultOverspec},
                     {"RESE",
                      [] {
                          // Without a yes nothing is removed. The module's defaults survive a
                          // confirmed reset, since cureset puts them back.
                          if (isTrue(lfmatchyes(kSiteCurvilinearReset))) cureset();
                          return MenuStep::Stay;
                      }},
                     {"SBFA", superblockFar},
                     {"SBTR", superblockTr},
                     {"LEAK", kind(K::kLeaky)},
                     {"IMPE", kind(K::kImpermeable)},
                     {"CRAC", kind(K::kCrack)},
                     {"DRAI", kind(K::kDrain)},
                     {"QDRA", kind(K::kQuickDrain)},
                     {"HEAD", kind(K::kHead)},
                     {"GIVE", kind(K::kGiven)},
                     {"LDIS", kind(K::kLeftDischarge)},
                     {"RESI", kind(K::kResistance)},
                     {"MRES", kind(K::kMultiResistance)}},
    });
    return menu;
}

}  // namespace

// The kind comes from the last string of the store, so the string must have been created before
// its points are parsed. It decides how many words are read: a leaky string has X and Y in words 1
// and 2, its three values in words 3 to 5 and a label, if given, in word 6.
Logical lfcureadbc(Complex& position, CuBoundaryValues& values, LabelText& label) {
    const std::int32_t kind = custgetstrkind(custgetnstr());
    const std::vector<CuValueSlot> slots = cuvalueslots(kind);
    const std::vector<std::string> names = cuValueNames(kind);
    // The first word at fault: a reader leaves the flags of the first and reads no word after it.
    std::string fault;
    const auto read = [&fault](std::int32_t word, std::string_view name) {
        const double value = matchdouble(word);
        if (fault.empty() && cuFlagsSet()) {
            fault = std::string(name) + (isTrue(Match.LMISSING) ? " IS MISSING" : " IS NO NUMBER");
        }
        return value;
    };
    const double x = read(1, "X");
    const double y = read(2, "Y");
    position = isTrue(Match.LMISSING) ? Complex{} : Complex{x, y};
    values = {};
    label.blank();
    for (std::size_t k = 0; k < slots.size(); ++k) {
        // slots and names are walked with one index, so they must agree in order and number. The
        // offset 3 is the first word after X and Y.
        values.*slots[k] = read(static_cast<std::int32_t>(k) + 3, names[k]);
    }
    if (!cuFlagsSet() && matchislabel(static_cast<std::int32_t>(slots.size()) + 3)) {
        Logical found = kFalse;
        PackedLabel packed{};
        matchlabel(found, label, packed);
    }
    if (fault.empty()) {
        const auto unusable = cuunusablevalue(kind, values);
        if (!unusable) return kTrue;
        // Turns the slot at fault back into its position to find its name, for example "WIDTH MUST
        // BE ABOVE 0". The slot must be one of this kind's own, or the index would point past the
        // names.
        const auto k =
            static_cast<std::size_t>(std::ranges::find(slots, *unusable) - slots.begin());
        fault = names[k] + " MUST BE ABOVE 0";
    }
    if (!isTrue(Match.LEMPTY)) {
        // " FOR LEAKY STRING" without its " FOR ": the longest line fills the 80 columns.
        std::string form =
            "   " + std::string(kCuKindTexts[cukindof(kind)].prompt.substr(5)) + ": X Y";
        for (const std::string& name : names) form += " " + name;
        luwrite(kErrors, {"+++ILLEGAL OR MISSING BOUNDARY CONDITIONS IN CURVILINEAR ELEMENT+++",
                          form, "   " + fault + "+++"});
    }
    return kFalse;
}

void cuinputstring(std::int32_t geometry, std::int32_t kind, std::int32_t layer, double value,
                   std::int32_t dof, double factor) {
    cuClearFlags();
    if (!stringFits(geometry)) {
        skipToReturn();
        return;
    }
    // How much has to be undone depends on how far the entry got. Until LFCUSETSTR succeeds there
    // is no new string, and curemovelast would take away the one before it; from then on each
    // failure has to remove the string.
    if (!isTrue(LFCUSETSTR(geometry, kind, layer, value))) {
        skipToReturn();
        return;
    }
    if (!isTrue(LFCUSETELEMENT(dof, factor))) {
        curemovelast();
        skipToReturn();
        return;
    }
    // A false result means the string is already removed and its lines read, so nothing is left to
    // do.
    if (readElementLines()) readBoundaryLines(kind);
}

MenuStep cuinput(MainContext&) {
    // A selection from an earlier visit does not carry over; STRING has to be given again before a
    // kind command.
    cuStringSelected = false;
    cuClearFlags();
    cuMenuLayer = mngetlayer();
    curvilinearMenu().run();
    return MenuStep::Stay;
}

}  // namespace zyfon
