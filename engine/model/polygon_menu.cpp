#include "engine/model/polygon_menu.h"

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/text.h"
#include "engine/bridge/stubs.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/reader_sites.h"
#include "engine/command/readers.h"
#include "engine/model/input_bounds.h"
#include "engine/model/mainstate.h"
#include "engine/model/polygon_store.h"

namespace zyfon {

namespace {

constexpr std::string_view kMenuName = "POLYGON";
constexpr std::string_view kHelpFile = "QvBnIn.hlp";
constexpr std::string_view kNodePrompt = "(X,Y)[[LABEL]]<COMMAND>";

std::string point13(const Complex& z) {
    return format::exponent(z.real(), 13, 5, {'D', 1}) +
           format::exponent(z.imag(), 13, 5, {'D', 1});
}

std::string average13(const Complex& z) {
    return format::e13(z.real()) + format::e13(z.imag());
}

// One call of the menu: its arguments and the state that lives for the call.
class PolygonMenu {
  public:
    PolygonMenu(int level, Logical& result, int& polygon, int nodeLimit)
        : level_(level), result_(result), polygon_(polygon), nodeLimit_(nodeLimit) {}

    void run() {
        result_ = kTrue;
        const Menu menu({
            .messages = messages_,
            .entryPath = "poly#",
            .header = [this] { header(); },
            .commands = {{"INPU", [this] { return input(); }},
                         {"SELE", [this] { return select(); }},
                         {"HELP", [] { return showHelp(kHelpFile); }},
                         {"DRAW", [] { return draw(); }},
                         {"COMM", commentCommand},
                         {"AREA", [] { return area(); }},
                         {"XYAV", [] { return average(); }},
                         {"RETU", [this] { return leave(); }},
                         {"RESE", [] { return reset(); }},
                         {"TNOD", [] { return tolerance(qvbnstate().nodeTolerance[0], "NODES"); }},
                         {"TSID", [] { return tolerance(qvbnstate().sideTolerance[0], "SIDES"); }},
                         // The zones' sides are cut and their doublets placed with it.
                         {"TOL", mnsolvesetting([] { return tolerance(qvbnstate().tolerance, ""); },
                                                qvbnstate().tolerance)}},
        });
        menu.run();
    }

  private:
    void header() const {
        luwrite(kMessages,
                {"\\\\\\  Module=POLYGON           Level=" + format::integer(level_, 4) +
                     "          Routine:INPUT             ///",
                 "<INPUT>(KEY)<SELECT>[+/-NR]<DRAW>(<ON>/<OFF>)<AREA>(POLYG.NR.)",
                 "<XYAVERAGE>(POLYG.NR)<HELP><COMMAND><RETURN><TNODE>(R)<TSIDE>(R)<TOL>(R)"});
    }

    // INPUT: the key, then node lines until a line that starts with a letter, which is handed
    // back to the menu as its next command.
    MenuStep input() {
        matchstring(2);
        if (isTrue(Match.LMISSING)) return MenuStep::Stay;
        const std::string key = Match.AFILE.str();
        if (!acceptKey(key)) return MenuStep::Stay;
        QvBn& bn = qvbn();
        const int k = ++bn.polygonCount;
        nodes_ = 0;
        bounding_ = true;
        for (;;) {
            reportMenuFlags(messages_);
            luwrite(kMessages, {kNodePrompt});
            lureadcommand(kSitePolygonNodes);
            // The console withdrew the line (the user worked elsewhere while it waited): the
            // polygon is dropped, nodes and all, as if its INPUT had never been typed.
            if (lulastreadwithdrawn()) {
                dropNodes();
                return MenuStep::Stay;
            }
            matchsplit();
            const char first = matchchar(1);
            if (isTrue(Match.LEMPTY) || isTrue(Match.LMISSING)) {
                Match.LMISSING = kFalse;
                continue;
            }
            if (isTrue(lfmatchletter(first))) {
                // HELP and COMMENT do not end the polygon being entered.
                if (dataLineAside(kHelpFile)) continue;
                break;
            }
            const Complex z = matchdpoint(1);
            if (isTrue(Match.LERROR) || isTrue(Match.LMISSING)) continue;
            if (!roomForNode()) return MenuStep::Stay;
            // A node beyond the coordinate bound is refused alone, as a coinciding one.
            if (!BoundsCheck().point(z).passed() || coincides(z, k)) continue;
            storeNode(z, k);
        }
        endNodes(key, k);
        return MenuStep::Rematch;
    }

    // The key checks; false (with the message written) when nothing is to be entered.
    bool acceptKey(const std::string& key) const {
        if (static_cast<int>(key.size()) > kMaxPolygonKeyLength) {
            luwrite(kErrors,
                    {"+++MAXIMUM LENGTH OF KEY IS " + format::integer(kMaxPolygonKeyLength, 5) +
                     " CHARACTERS; ENTRY TRUNCATED+++"});
            return false;
        }
        if (isTrue(lfmatchnumchar(key.front()))) {
            luwrite(kErrors, {"+++THE FIRST CHARACTER OF A KEY MUST NOT BE A NUMBER, "
                              "PLEASE RE-ENTER+++"});
            return false;
        }
        std::string upper = key;
        for (char& c : upper) c = matchupchar(c);
        if (upper == "AREL") {
            luwrite(kErrors, {"+++THE POLYGON KEY \"AREL\" IS RESERVED FOR AREA-SINKS, "
                              "PLEASE RE-ENTER+++"});
            return false;
        }
        int found = 0;
        bnfindkey(2, found);
        const bool duplicate = !isTrue(Match.LERROR) && found > 0;
        // A key that is not there yet is the normal case, not an illegal command.
        Match.LERROR = kFalse;
        Match.LMISSING = kFalse;
        if (duplicate) {
            luwrite(kErrors, {"+++THE KEY " + std::string(kMaxPolygonKeyLength - key.size(), ' ') +
                                  key + " IS A DUPLICATE; ",
                              "IT MATCHES WITH POLYGON NR " + format::integer(found, 8) + "+++"});
            return false;
        }
        if (qvbn().polygonCount + 1 > kMaxPolygons) {
            luwrite(kErrors, {"+++YOU WILL EXCEEED THE MAXIMUM NUMBER, = " +
                                  format::integer(kMaxPolygons, 4) + " OF POLYGONS STORED;",
                              "THE FINAL ENTRY IS VOID+++"});
            return false;
        }
        if (qvbn().poolCount + 1 > kMaxPolygonPoolNodes) {
            writePoolFull();
            return false;
        }
        return true;
    }

    static void writePoolFull() {
        luwrite(kErrors, {"+++YOU ARE ABOUT TO EXCEED THE MAXIMUM ALLOWABLE TOTAL NUMBER OF SIDES",
                          "IN POLYGON; THE LAST ENTRY IS VOID+++"});
    }

    // One more node fits; otherwise the polygon is abandoned with its message.
    bool roomForNode() const {
        QvBn& bn = qvbn();
        const int limit =
            nodeLimit_ > 0 && nodeLimit_ < kMaxPolygonNodes ? nodeLimit_ : kMaxPolygonNodes;
        if (nodes_ + 1 > limit) {
            --bn.polygonCount;
            luwrite(kErrors, {"+++THE NUMBER OF SIDES SPECIFIED EXCEEDS THE MAXIMUM OF " +
                                  format::integer(limit, 4),
                              "THE POLYGON WILL NOT BE STORED+++"});
            return false;
        }
        // The pool is tested when the key is entered; a list that would overflow it on a later
        // node is abandoned the same way.
        if (bn.poolCount + 1 > kMaxPolygonPoolNodes) {
            --bn.polygonCount;
            writePoolFull();
            return false;
        }
        return true;
    }

    // The polygon being entered given up: its number and the pool's nodes it took are free.
    void dropNodes() const {
        QvBn& bn = qvbn();
        --bn.polygonCount;
        bn.poolCount -= nodes_;
    }

    bool coincides(const Complex& z, int k) const {
        return bnnodecoincides(z, nodes_, [k](int j) { return bnnode(j, k); }) != 0;
    }

    void storeNode(const Complex& z, int k) {
        QvBn& bn = qvbn();
        ++nodes_;
        if (nodes_ % 2 == 0 && bounding_) {
            const Complex check = bnboundingcheck(bnnode(nodes_ - 1, k));
            const float x = static_cast<float>(z.real());
            const float y = static_cast<float>(z.imag());
            bounding_ = isTrue(EQUALGUIREAL5(static_cast<float>(check.real()), x)) &&
                        isTrue(EQUALGUIREAL5(static_cast<float>(check.imag()), y));
        }
        const int index = ++bn.poolCount;
        bn.sideCount[k] = nodes_;
        bn.node[index] = z;
        bn.work[nodes_] = z;
        bn.pointer[k][nodes_] = index;
        Logical found = kFalse;
        LabelText label;
        PackedLabel packed{};
        matchlabel(found, label, packed);
        for (int i = 0; i < kPolygonLabelLength; ++i) bn.label[index][i] = label[i];
    }

    // The end of the node list: store the polygon, hand a bounding polygon to the front end, or
    // drop a list that is too short.
    void endNodes(const std::string& key, int k) {
        QvBn& bn = qvbn();
        if (nodes_ <= 2) {
            --bn.polygonCount;
            luwrite(kErrors, {"+++NUMBER OF NODES IS <3; THE POLYGON WILL NOT BE STORED+++"});
            result_ = kTrue;
            return;
        }
        bnprepare(k);
        if (bounding_ && nodes_ % 2 == 0) {
            sendBounding(key, k);
            --bn.polygonCount;
            return;
        }
        result_ = kFalse;
        stored_ = true;
        bnappendkey(key);
        bnsetsync(kTrue);
    }

    void sendBounding(const std::string& key, int k) const {
        std::vector<Complex> nodes;
        for (int j = 1; j <= nodes_; ++j) nodes.push_back(bnnode(j, k));
        const std::vector<std::int32_t> codes(key.begin(), key.end());
        const std::int32_t count = nodes_;
        const std::int32_t length = static_cast<std::int32_t>(codes.size());
        SETGUIBOUNDINGPOLYGON(nodes.data(), count, codes.data(), length, 0);
    }

    MenuStep select() {
        const int count = bnnpolygons();
        int number = count;
        if (matchhasword(2)) {
            matchsetint(number, 2);
            if (isTrue(Match.LERROR)) return MenuStep::Stay;
        }
        if (count == 0) {
            luwrite(kErrors,
                    {"+++THERE IS NO POLYGON TO CHOOSE FROM; YOU NEED TO ENTER ONE 'FIRST+++"});
            return MenuStep::Stay;
        }
        if (number > count) {
            luwrite(kErrors, {"+++YOU HAVE SELECTED A POLYGON THAT DOES NOT EXIST; THE NUMBER OF "
                              "POLYGONS",
                              "SELECTED SO FAR IS " + format::integer(count, 6) +
                                  "; YOUR SELECTION IS SET TO THISNUMBER+++"});
            number = count;
        }
        result_ = kFalse;
        selected_ = true;
        if (number == 0) {
            number = count;
        } else if (number < 0 && -number < count) {
            number = count + number;
        } else if (number < 0) {
            // Two lines: one would be cut at the line width and lose what the entry is set to.
            luwrite(kErrors, {"+++YOU ARE ENTERING A BOUNDARY THAT DOES NOT EXIST; THERE ARE " +
                                  format::integer(count, 4),
                              " BOUNDARIES IN TOTAL. YOUR ENTRY IS SET TO 1+++"});
            number = 1;
        }
        polygon_ = number;
        qvbn().selected = number;
        return MenuStep::Stay;
    }

    static MenuStep draw() {
        std::int32_t word = 0;
        qvbn().draw = isTrue(lfmatchon(word, 2)) ? kTrue : kFalse;
        return MenuStep::Stay;
    }

    // The polygon number of word 2, or 0 (with the range message where due) when there is none.
    static int polygonNumber() {
        const int n = matchint(2);
        if (isTrue(Match.LERROR)) return 0;
        if (n < 1 || n > bnnpolygons()) {
            lurefuse(kOutput, {"+++POLYGON NUMBER OUT OF RANGE; THERE ARE ONLY " +
                               format::integer(bnnpolygons(), 4) + " POLYGONS+++"});
            return 0;
        }
        return n;
    }

    static MenuStep area() {
        const int n = polygonNumber();
        if (n > 0) {
            luwrite(kOutput, {" POLYGON NUMBER " + format::integer(n, 4) +
                              " AREA= " + format::e13(bnsignedarea(n))});
        }
        return MenuStep::Stay;
    }

    static MenuStep average() {
        const int n = polygonNumber();
        if (n > 0) {
            const Complex c = bnaverage(n);
            const bool inside = isTrue(lfbninsidepoly(c, n, qvbnstate().tolerance));
            luwrite(kOutput,
                    {std::string(inside ? "POINT INSIDE" : "POINT OUTSIDE") + " POLYGON NR " +
                     format::integer(n, 4) + " X Y AVERAGE " + average13(c)});
        }
        return MenuStep::Stay;
    }

    MenuStep leave() {
        if (!selected_ && stored_) polygon_ = bnnpolygons();
        qvbn().selected = polygon_;
        bnrecompute();
        return MenuStep::Leave;
    }

    static MenuStep reset() {
        if (isTrue(lfmatchyes(kSitePolygonReset))) bnreset();
        return MenuStep::Stay;
    }

    // TNODE, TSIDE, TOL: set the value from word 2, or print it. A word that is not a number is
    // reported and leaves the value as it was.
    static MenuStep tolerance(double& value, std::string_view what) {
        if (matchhasword(2)) {
            const double given = matchdouble(2);
            if (!isTrue(Match.LERROR)) value = given;
            return MenuStep::Stay;
        }
        const std::string name = what.empty() ? "" : "FOR " + std::string(what) + " ";
        luwrite(kOutput, {"TOLERANCES " + name +
                          "AS FRAC OF L OF SIDE:" + format::exponent(value, 13, 5, {'D', 1})});
        return MenuStep::Stay;
    }

    int level_;
    Logical& result_;
    int& polygon_;
    int nodeLimit_;
    const MenuMessages messages_ = MenuMessages::tight(kMenuName);
    bool selected_ = false;  // SELECT was used in this call
    bool stored_ = false;    // a polygon was stored in this call
    int nodes_ = 0;          // nodes of the polygon being entered
    bool bounding_ = false;  // the node list still has the bounding-polygon form
};

}  // namespace

int bnnodecoincides(const Complex& z, int count, const std::function<Complex(int)>& node) {
    int same = 0;
    if (count >= 1 && z == node(count)) {
        same = count;
    } else if (count >= 2 && z == node(count - 1)) {
        same = count - 1;
    } else if (count >= 3 && z == node(1)) {
        same = 1;
    }
    if (same == 0) return 0;
    luwrite(kErrors, {"+++LAST NODE ENTERED, AT " + point13(z) + " COINCIDES ",
                      "   WITH NODE NUMBER " + format::integer(same, 6) + "; PLEASE RE-ENTER+++"});
    return same;
}

void POLYGON(int level, int /*unused*/, Logical& result, int& polygon, int nodeLimit) {
    PolygonMenu(level, result, polygon, nodeLimit).run();
}

std::vector<std::string> bnsettings() {
    const QvBnState& state = qvbnstate();
    std::vector<format::Setting> given;
    const auto real = [&given](std::string_view word, double value, double atStart) {
        if (value != atStart) given.push_back({word, {format::setting(value, KeptAs::kDouble)}});
    };
    real("tolerance", state.tolerance, QvBnState::kToleranceAtStart);
    real("tnode", state.nodeTolerance[0], QvBnState::kNodeFractionAtStart);
    real("tside", state.sideTolerance[0], QvBnState::kSideFractionAtStart);
    return format::settingsblock("polygon", given);
}

MenuStep bnmainmenu(MainContext& /*context*/) {
    static Logical result = kTrue;
    static int polygon = 0;
    POLYGON(1, 0, result, polygon, 0);
    return MenuStep::Stay;
}

}  // namespace zyfon
