#include "engine/model/density_menu.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/bridge/numbers.h"
#include "engine/bridge/stubs.h"
#include "engine/command/files.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/lusys.h"
#include "engine/command/main_context.h"
#include "engine/command/match.h"
#include "engine/command/pool.h"
#include "engine/command/reader_sites.h"
#include "engine/command/readers.h"
#include "engine/command/unitio.h"
#include "engine/command/workspace.h"
#include "engine/model/aquifer.h"
#include "engine/model/density_io.h"
#include "engine/model/density_record.h"
#include "engine/model/density_solve.h"
#include "engine/model/input_bounds.h"
#include "engine/model/mainstate.h"

namespace zyfon {
namespace {

// What the menu keeps for the whole process.
struct VqMenuState {
    int layer = 1;                // the menu's layer
    double defaultDensity = 0.0;  // DENS: the density of INPU lines without one
    bool defaultGiven = false;
    int traceUnit = -1;                    // unit of the density trace listing (-1: none)
    ReplacingFile traceFile;               // its temporary, which takes the file's name at the end
    std::string traceName;                 // the listing's name, for the failure message
    const MainContext* context = nullptr;  // of the current visit
    VqConvectFn convect = nullptr;         // of the current visit
};
VqMenuState vqMenu;

constexpr const char* kVqParameters = "+++ ILLEGAL OR MISSING PARAMETERS IN VARDENS +++";

// A word was missing or did not convert: the missing-parameters message at the next prompt.
bool vqrefused() {
    if (!isTrue(Match.LERROR) && !isTrue(Match.LMISSING)) return false;
    Match.LMISSING = kTrue;
    Match.LERROR = kTrue;
    return true;
}

VqSolveStorage vqstorage() {
    Workspace& w = vqMenu.context != nullptr && vqMenu.context->workspace != nullptr
                       ? *vqMenu.context->workspace
                       : mnworkspace();
    const std::size_t third = w.work.size() / 3;
    return {.elimination = w.elimination,
            .maxEquations = kMaxEquations,
            .row = w.work.first(third),
            .reduced = w.work.subspan(third, third),
            .integers = w.integerBlock7};
}

// The leave-time solve with its report of too many points.
void vqsolveandreport() {
    const VqSolveStorage storage = vqstorage();
    int error = 0;
    vqsolvelayers(error, storage);
    if (error == 1) {
        luwrite(kErrors, {"+++THE NUMBER OF DATA POINTS EXCEEDS THE MAXIMUM OF " +
                          format::integer(storage.maxEquations, 4) + "+++"});
    }
}

void vqheader() {
    luwrite(kMessages, {"\\\\\\  MODULE=VARDENS; LAYER=" + format::integer(vqMenu.layer, 4) +
                            "    LEVEL=1    ROUTINE=" + "INPUT             ///",
                        std::string("<LAYER><DENSITY>(DENS)<INPUT><HSCALE>(SCALE)<DELTA>(DEL)") +
                            "<DBLEPOINT>(TOL)",
                        "<SAVE><READ><TIME>(T)<CONVECT>(ENDTIME)<SUSPEND><RESET>'<WRITE>(ON/OFF)",
                        std::string("<ORIGIN>(X,Y)<CUBIC><LINEAR><SOLVE>(ILAYER)<RETURN><HELP>") +
                            "<FARCOR>(<ON>/<OFF>)"});
}

MenuStep vqlayer() {
    const std::int32_t layer = matchint(2);
    if (vqrefused()) return MenuStep::Stay;
    vqMenu.layer = aqchecklayer(layer);
    mnsetlayer(vqMenu.layer);
    return MenuStep::Stay;
}

// One point line of INPU: x, y, z and the density (or the default density).
void vqinputpoint() {
    const double x = matchdouble(1);
    const double y = matchdouble(2);
    const double z = matchdouble(3);
    double density = vqMenu.defaultDensity;
    if (matchhasword(4)) density = matchdouble(4);
    if (isTrue(Match.LERROR) || (!matchhasword(4) && !vqMenu.defaultGiven)) {
        luwrite(kErrors, {kVqParameters});
        return;
    }
    if (isTrue(lfvqduplicate(vqMenu.layer, x, y, z))) {
        luwrite(kErrors, {"+++ ERROR IN READING POINT - DUPLICATE POINT +++"});
        return;
    }
    vqaddpoint(vqMenu.layer, Complex(x, y), density, z, kFalse);
}

MenuStep vqinputloop() {
    return dataLineLoop(
        [] {
            PUSHGUIDENSITY();
            vqsetsync(kTrue);
            luwrite(kMessages,
                    {"\\\\\\  MODULE=VARDENS; LAYER=" + format::integer(vqMenu.layer, 4) +
                         "  LEVEL=1  ROUTINE=MEAS" + "URED DATA INPUT   ///",
                     vqMenu.defaultGiven ? "(X,Y,Z)[DENSITY]" : "(X,Y,Z,DENSITY)"});
            lureadcommand(kSiteDensityPoints);
            matchsplit();
        },
        [] {
            if (isTrue(Match.LEMPTY)) return;
            vqinputpoint();
            Match.LERROR = kFalse;
            Match.LMISSING = kFalse;
        });
}

// HSCA and DELT: the value and its square; a layer with points must be solved again. A value whose
// square is no finite number is refused with the limit, and the layer's value stays.
MenuStep vqscale(std::string_view name, QvVqRecord::LayerValues& entered,
                 QvVqRecord::LayerValues& squared) {
    const double value = matchdouble(2);
    if (vqrefused()) return MenuStep::Stay;
    const auto l = vqindex(vqMenu.layer);
    if (!std::isfinite(value * value)) {
        refusesetting(name, magnituderange(kSquareLimit),
                      std::string(name) + " STAYS" + format::e13(entered[l]));
        return MenuStep::Stay;
    }
    entered[l] = value;
    squared[l] = value * value;
    if (QvVq.count[l] > 0) QvVqMn.changed[l] = true;
    return MenuStep::Stay;
}

// MANU and CMAN: E x y z c. MANU adds a point that becomes the layer's only one; CMAN changes the
// layer's first point. Neither marks the layer changed (the representation is given, not fitted),
// but the flow it drives is another: the solution is no longer current. The layer is marked as
// given by hand, so that a model script gives it back in place of a fit of its point; the front
// end learns of the changed points through the sync marker.
MenuStep vqmanual(bool addPoint) {
    double values[5] = {};
    for (int i = 0; i < 5; ++i) values[i] = matchdouble(i + 2);
    if (vqrefused()) return MenuStep::Stay;
    const auto l = vqindex(vqMenu.layer);
    int n = 0;
    if (addPoint) {
        if (QvVq.npoints >= kVqMaxPoints) {
            vqlimitmessage();
            return MenuStep::Stay;
        }
        n = ++QvVq.npoints;
        QvVq.list[l][1] = n;
        QvVq.lost[vqindex(n)] = kFalse;
        // A point at the layer's reference density: its relative density 0 is what a fit of the
        // layer takes, and what the front end's push of the point gives again.
        QvVq.density[vqindex(n)] = QvVq.refdensity[l];
        QvVq.relative[vqindex(n)] = 0.0;
    } else {
        n = QvVq.list[l][1];
        // A layer that never held a point has no first point to change.
        if (n < 1 || n > QvVq.npoints) {
            Match.LMISSING = kTrue;
            Match.LERROR = kTrue;
            return MenuStep::Stay;
        }
    }
    QvVq.on[l] = kTrue;
    QvVq.count[l] = 1;
    QvVq.base[l] = values[0];
    QvVq.x[vqindex(n)] = values[1];
    QvVq.y[vqindex(n)] = values[2];
    QvVq.z[vqindex(n)] = values[3];
    QvVq.coefficient[vqindex(n)] = values[4];
    QvVqMn.manual[l] = true;
    vqsetsync(kTrue);
    mnmodeledited();
    return MenuStep::Stay;
}

// TIME and CONVECT set the model time in single precision: a time beyond it is refused with the
// limit, and the model time stays.
bool vqtimerefused(std::string_view name, double time) {
    if (std::isfinite(static_cast<float>(time))) return false;
    refusesetting(name, magnituderange(kSingleLimit),
                  "THE MODEL TIME STAYS" + format::e13(tmgettime()));
    return true;
}

MenuStep vqtime() {
    if (!matchhasword(2)) {
        luwrite(kMessages, {"STARTING TIME FOR CONVECTION OF DATA POINTS SET TO " +
                            format::exponent(tmgettime(), 14, 6, {'E', 1})});
        return MenuStep::Stay;
    }
    const double time = matchdouble(2);
    if (vqrefused() || vqtimerefused("TIME", time)) return MenuStep::Stay;
    tmsetstarttime(static_cast<float>(time));
    return MenuStep::Stay;
}

// A time of the convection messages: a whole number in 6 characters.
std::string vqwholetime(double time) {
    return format::integer(static_cast<int>(std::clamp(time, -1.0e9, 1.0e9)), 6);
}

MenuStep vqconvectpoints() {
    const double end = matchdouble(2);
    if (vqrefused() || vqtimerefused("CONVECT", end)) return MenuStep::Stay;
    const float now = tmgettimesp();
    const auto until = static_cast<float>(end);
    if (!(now < until)) {
        luwrite(kErrors, {"TERMINATION TIME FOR CONVECTION, " + vqwholetime(end),
                          "IS LESS THAN CURRENT TIME      , " + vqwholetime(now)});
        return MenuStep::Stay;
    }
    PUSHGUIDENSITY();
    vqsetsync(kTrue);
    vqMenu.convect(vqMenu.layer, now, until, vqMenu.traceUnit);
    return MenuStep::Stay;
}

MenuStep vqwrite() {
    if (!matchhasword(2)) {
        Match.LMISSING = kTrue;
        Match.LERROR = kTrue;
        return MenuStep::Stay;
    }
    std::int32_t which = 0;
    matchkey("ON   OFF  $", 2, which);
    if (isTrue(Match.LERROR)) return MenuStep::Stay;
    // The listing open before is finished and its unit goes back to the pool, ON or OFF.
    vqfinishtrace();
    if (which != 1) return MenuStep::Stay;
    std::int32_t error = 0;
    const std::int32_t unit = lugetunit(1, error);
    if (error != 0) return MenuStep::Leave;
    lucreatereplacing(unit, 2, error, kPrefixOutput, vqMenu.traceFile);
    if (error != 0) {
        luabandonfile(unit, vqMenu.traceFile);
        return MenuStep::Stay;
    }
    vqMenu.traceUnit = unit;
    vqMenu.traceName = Match.AFILE.trimmed();
    return MenuStep::Stay;
}

MenuStep vqsolve() {
    if (QvVq.count[vqindex(vqMenu.layer)] == 0) {
        luwrite(kErrors, {"+++NO DATA HAVE BEEN ENTERED FOR LAYER " +
                          format::integer(vqMenu.layer, 4) + " COMMAND 'IGNORED+++"});
        return MenuStep::Stay;
    }
    const std::int32_t layer = matchint(2);
    if (vqrefused()) return MenuStep::Stay;
    if (!validLayer(layer)) {
        Match.LMISSING = kTrue;
        Match.LERROR = kTrue;
        return MenuStep::Stay;
    }
    QvVqMn.changed[vqindex(layer)] = true;
    vqsolveandreport();
    return MenuStep::Leave;
}

// CVPL and FARC: ON or OFF.
Logical vqonoff(Logical current, bool anyOtherIsOff) {
    std::int32_t which = 0;
    const Logical on = lfmatchon(which, 2);
    if (anyOtherIsOff) return on;
    return isTrue(Match.LERROR) ? current : on;
}

MenuStep vqsetdouble(double& target) {
    const double value = matchdouble(2);
    if (!vqrefused()) target = value;
    return MenuStep::Stay;
}

// DBLE: a distance, or, negative, a fraction of the window's diagonal.
MenuStep vqdoublepoint() {
    const double tolerance = matchdouble(2);
    if (vqrefused() || fractionrefused("DBLEPOINT", tolerance, QvVq.dbletol)) return MenuStep::Stay;
    QvVq.dbletol = tolerance;
    return MenuStep::Stay;
}

const Menu& vqmenu() {
    static const Menu menu({
        .messages = MenuMessages::spaced("VARDENS"),
        .entryPath = "vdens#",
        .header = vqheader,
        .commands = {{"LAYE", vqlayer},
                     {"HELP", [] { return showHelp("QvVqIn.hlp"); }},
                     {"RETU",
                      [] {
                          vqsolveandreport();
                          return MenuStep::Leave;
                      }},
                     {"RESE",
                      [] {
                          if (isTrue(lfmatchyes(kSiteDensityReset))) vqreset();
                          return MenuStep::Stay;
                      }},
                     {"DENS",
                      [] {
                          const double density = matchdouble(2);
                          // The default of the points is held to the points' range.
                          if (vqrefused() ||
                              !BoundsCheck().value(kDensityBound, density).passed()) {
                              return MenuStep::Stay;
                          }
                          vqMenu.defaultDensity = density;
                          vqMenu.defaultGiven = true;
                          return MenuStep::Stay;
                      }},
                     {"INPU", vqinputloop},
                     {"HSCA", [] { return vqscale("HSCALE", QvVq.hscale, QvVq.hscale2); }},
                     {"DELT", [] { return vqscale("DELTA", QvVq.delta, QvVq.delta2); }},
                     {"MANU", [] { return vqmanual(true); }},
                     {"CMAN", [] { return vqmanual(false); }},
                     {"SAVE",
                      [] {
                          vqsavefile();
                          return MenuStep::Stay;
                      }},
                     {"READ",
                      [] {
                          if (!vqreadfile()) return MenuStep::Stay;
                          vqsetsync(kTrue);
                          return MenuStep::Leave;
                      }},
                     {"ACCU", [] { return vqsetdouble(QvVq.accuracy); }},
                     {"MAXI",
                      [] {
                          const std::int32_t count = matchint(2);
                          if (!vqrefused()) QvVq.maxit = count;
                          return MenuStep::Stay;
                      }},
                     {"TIME", vqtime},
                     {"CONV", vqconvectpoints},
                     {"CVPL",
                      [] {
                          QvVqMn.convectionPlot =
                              isTrue(vqonoff(toLogical(QvVqMn.convectionPlot), false));
                          return MenuStep::Stay;
                      }},
                     {"SUSP",
                      [] {
                          QvVqMn.suspend = true;
                          return MenuStep::Stay;
                      }},
                     {"DBLE", vqdoublepoint},
                     {"WRIT", vqwrite},
                     // The form of the radial terms: every layer's density, and the flow it
                     // drives, is evaluated with it.
                     {"CUBI", mnsolvesetting(
                                  [] {
                                      QvVq.linear = kFalse;
                                      return MenuStep::Stay;
                                  },
                                  QvVq.linear)},
                     {"LINE", mnsolvesetting(
                                  [] {
                                      QvVq.linear = kTrue;
                                      return MenuStep::Stay;
                                  },
                                  QvVq.linear)},
                     {"SOLV", vqsolve},
                     {"FARC",
                      [] {
                          QvVq.farcor = vqonoff(QvVq.farcor, true);
                          return MenuStep::Stay;
                      }}},
    });
    return menu;
}

}  // namespace

MenuStep vqinput(MainContext& context, VqConvectFn convect) {
    if (!QvVqMn.suspend) {
        for (int layer = 1; layer <= aqnlayers(); ++layer) QvVqMn.changed[vqindex(layer)] = false;
    }
    QvVqMn.suspend = false;
    vqfinishtrace();
    vqMenu.layer = mngetlayer();
    vqMenu.context = &context;
    vqMenu.convect = convect;
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
    vqmenu().run();
    // The listing is complete once the menu that writes it is left.
    vqfinishtrace();
    vqMenu.context = nullptr;
    vqMenu.convect = nullptr;
    return MenuStep::Stay;
}

int vqtraceunit() {
    return vqMenu.traceUnit;
}

void vqfinishtrace() {
    if (vqMenu.traceUnit < 0) return;
    const std::int32_t unit = vqMenu.traceUnit;
    vqMenu.traceUnit = -1;
    std::int32_t status = unitio::writeError(unit);
    if (status == 0) {
        lucommitfile(unit, vqMenu.traceFile, status);
    } else {
        luabandonfile(unit, vqMenu.traceFile);
    }
    if (status != 0) lufilemessage(" IN WRITING FILE ", status, vqMenu.traceName);
}

void vqmenureset() {
    vqfinishtrace();
    vqMenu = VqMenuState{};
}

namespace {

// A setting's value in its 1PE13.5 field, or in as many digits as read back to the value kept,
// with a blank before it that parts it from its keyword.
std::string settingField(double value) {
    const std::string field = scriptNumber(value, "%13.5E", KeptAs::kDouble);
    return field.front() == ' ' ? field : " " + field;
}

}  // namespace

void vqwritescript() {
    std::vector<std::string> lines{"vdens", "  dblepoint" + settingField(vqdbletol())};
    // The form of the radial terms is part of the model: a new session starts with the linear
    // form, so a cubic model read back would otherwise be fitted and evaluated in the other form.
    if (!isTrue(QvVq.linear)) lines.emplace_back("  cubic");
    for (int layer = 1; layer <= aqnlayers(); ++layer) {
        const auto l = vqindex(layer);
        if (QvVq.count[l] <= 0) continue;
        lines.push_back("  layer" + format::integer(layer, 3));
        lines.push_back("  hscale" + settingField(QvVq.hscale[l]));
        lines.push_back("  delta" + settingField(QvVq.delta[l]));
        // After the scale and delta, which would mark a layer with points for a fit: read back,
        // the layer holds this one point, as after the MANU or CMAN that gave it.
        if (QvVqMn.manual[l]) {
            const auto p = vqindex(vqpoint(layer, 1));
            std::string line = "  manual";
            for (const double value :
                 {QvVq.base[l], QvVq.x[p], QvVq.y[p], QvVq.z[p], QvVq.coefficient[p]}) {
                line += " " + format::setting(value, KeptAs::kDouble);
            }
            lines.push_back(std::move(line));
        }
    }
    lines.emplace_back("  return");
    for (std::string& line : lines) {
        line.resize(256, ' ');
        WRITEGUIMODELLINE(line);
    }
}

}  // namespace zyfon
