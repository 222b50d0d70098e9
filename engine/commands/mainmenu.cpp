/*
 * Defines the main menu and the state its commands share from one call to the next. mnrunmainmenu
 * clears the parser flags and starts the menu; the handler of the matched keyword notes its number
 * in the context and then does its work on the spot or runs a module, which is given that same
 * context. firstPass separates the line a call was made for from the lines after it, and so
 * decides when the call ends. mnsetupmain has to come before the first command, and again after
 * mnmainreset, because it fills in the grid dimensions.
 */
#include "engine/commands/mainmenu.h"

#include <array>
#include <string>
#include <vector>

#include "engine/bridge/stubs.h"
#include "engine/command/format.h"
#include "engine/command/help.h"
#include "engine/command/linegate.h"
#include "engine/command/lusys.h"
#include "engine/command/match.h"
#include "engine/command/modules.h"
#include "engine/command/reader_sites.h"
#include "engine/command/readers.h"
#include "engine/command/redirect.h"
#include "engine/command/switch.h"
#include "engine/command/system.h"
#include "engine/command/warnings.h"
#include "engine/draw/window.h"
#include "engine/elements/varel/varel_menu.h"
#include "engine/model/mainstate.h"
#include "engine/solver/solver_state.h"

namespace zyfon {

namespace {

// One object for the whole run, so its values last from one call of the engine to the next until
// mnmainreset replaces it.
MainContext context;
// True from the start of a call until its first line has been read.
bool firstPass = true;

constexpr std::int32_t kMessageBuffer = 200;
constexpr std::int32_t kMainTitleLength = 16;

// A module gets nothing but its id and the context. A handler that has read a parameter must leave
// it in the context or the parser record before it calls this.
MenuStep run(ModuleId id) {
    return runModule(id, context);
}

MenuStep mainTitleCommand() {
    luwrite(kMessages, {"ENTER TITLE OF LESS THAN 17 CHARACTERS, INCLUDING BLANKS",
                        "PRESS ENTER FOR DISPLAY OF CURRENT TITLE"});
    lureaddue(kSiteTitle, "THE TITLE");
    // A command file that ends here gives no title (its "RET" is none).
    if (lulastreadendedfile()) return MenuStep::Stay;
    // An empty line is not a request handled here: it goes on to the title module with length 0.
    std::int32_t n = matchlentrimb(kLineLength, Match.ALINE.view());
    Match.AFILE.blank();
    // A title of 20 characters draws the warning and goes on as its first 16.
    if (n > kMainTitleLength) {
        luwarning(Warning::kTitleTruncated);
        n = kMainTitleLength;
    }
    // The text travels in the parser record and its length in the context, and both must be set
    // before the module runs.
    Match.AFILE.assign(Match.ALINE.view().substr(0, static_cast<std::size_t>(n)));
    context.titleLength = n;
    return run(ModuleId::Title);
}

MenuStep layer() {
    // The module runs only when the parser raised no error over the number.
    matchsetint(context.layerNumber, 2);
    if (isTrue(Match.LERROR)) return MenuStep::Stay;
    return run(ModuleId::Layer);
}

MenuStep pause() {
    SHOWGUIERROR(FixedText<kMessageBuffer>("The pause command has been disabled").view());
    return MenuStep::Stay;
}

MenuStep reset() {
    // Without a yes nothing is touched, not even the canvas flag.
    if (!isTrue(lfmatchyes(kSiteMainReset))) return MenuStep::Stay;
    // The flag is 0 just while the reset module runs and is put back to -1 afterwards. A return
    // added between the two calls would leave it at 0.
    SETGUICANVASFLAG(0);
    run(ModuleId::Reset);
    SETGUICANVASFLAG(-1);
    return MenuStep::Stay;
}

MenuStep file() {
    // lushowhelp is not given the name as an argument, so the word has to be read into the parser
    // record first.
    matchstring(2);
    if (!isTrue(Match.LERROR)) lushowhelp(0);
    return MenuStep::Stay;
}

// Serves both LKUP and UPPE, which are two keywords for one setting.
MenuStep leakBoundary() {
    Logical upper = lfmatchon(context.onOffResult, 2);
    mnsetleakboundary(upper);
    return MenuStep::Stay;
}

MenuStep stop() {
    // The plot module is stopped first, while the console and the front end are still there.
    run(ModuleId::PlotStop);
    ludeleteconsole();
    STOPGUI();
    return MenuStep::Leave;
}

MenuStep logSize() {
    matchsetint(context.workInteger, 2);
    if (!isTrue(Match.LERROR)) GUILOGSIZE();
    return MenuStep::Stay;
}

MenuStep commaSwitch() {
    Logical on = lfmatchon(context.onOffResult, 2);
    // OFF and a missing word switch it off; a word that is neither leaves it.
    if (isTrue(on) || isTrue(Match.LMISSING) || !isTrue(Match.LERROR)) mnsetcommasep(on);
    return MenuStep::Stay;
}

// TIME and TSTE: word 2, when it reads as a number, becomes the model's value; the value
// in force is shown either way (a word that is not a number changes nothing).
template <typename T>
void modelValue(T& value, void (*read)(T&, std::int32_t), void (*set)(T), T (*get)()) {
    // With no second word the reading is skipped and the command only shows the value.
    if (matchhasword(2)) {
        read(value, 2);
        if (!isTrue(Match.LERROR)) set(value);
    }
    // Fetched back from the model, so the context holds and the user sees what is in force, even
    // when the word was faulty or the setter was never called.
    value = get();
}

// TIME and TSTE.
MenuStep showTime(double& value, void (*set)(double), double (*get)(), std::string_view label) {
    modelValue(value, matchsetdouble, set, get);
    luwrite(kOutput, {std::string(label) + format::exponent(value, 13, 5, {'D', 0}) + "  UNITS"});
    return MenuStep::Stay;
}

// NSTE: as TIME, but the storage varels' series hold at most 75 steps.
MenuStep numberOfSteps() {
    if (matchhasword(2)) {
        // Starts from the present number and works on a local copy, so a refused or unreadable
        // value never reaches the model or the context.
        std::int32_t steps = tmgetnsteps();
        matchsetint(steps, 2);
        // The limit is tested only on a number that was read without error. Either way the line
        // below reports the number the model has kept.
        if (!isTrue(Match.LERROR) && qvstepsfit(steps)) tmsetnsteps(steps);
    }
    context.numberOfSteps = tmgetnsteps();
    luwrite(kOutput,
            {"CURRENT NUMBER OF TIMESTEPS IS " + format::integer(context.numberOfSteps, 6)});
    return MenuStep::Stay;
}

MenuStep timeFunctionName() {
    matchstring(2);
    // Both arguments come from the parser record, so matchstring has to run before this call.
    tmsetname(Match.NFILE, Match.AFILE.view());
    return MenuStep::Stay;
}

// Does not return, so the plot module and the console are dealt with before the last call, as STOP
// does. The command table gives its handler an explicit return type because there is no return
// statement to deduce it from.
[[noreturn]] void dump() {
    run(ModuleId::PlotStop);
    ludeleteconsole();
    DUMPMODELANDSTOP(FixedText<kMessageBuffer>("DUMP REQUESTED: ENGINE STOPPED.").view());
}

// The 64 commands in the order of the keyword list (four parts of 18, 18, 18 and 10 keywords).
std::vector<MenuCommand> mainCommands() {
    // Makes a handler that runs the given module. Several keywords may share one: ITER, ZSOL, REIT
    // and TSOL all run Iterate, and what tells them apart is context.command, which is 18 for
    // ITER, 23 for ZSOL and 36 for REIT. Inserting or moving an entry shifts these numbers for all
    // entries behind it.
    auto module = [](ModuleId id) { return [id] { return run(id); }; };
    return {
        {"AQUI", module(ModuleId::Aquifer)},
        {"GIVE", module(ModuleId::Given)},
        {"HELP", [] { return showHelp("QvMnIn.hlp"); }},
        {"WELL", module(ModuleId::Well)},
        {"AREL", module(ModuleId::AreaSink)},
        {"SAVE", module(ModuleId::Save)},
        {"WIND", module(ModuleId::Window)},
        {"GRID", module(ModuleId::Grid)},
        {"PLOT", module(ModuleId::Plot)},
        {"READ", module(ModuleId::Read)},
        {"SOLV", module(ModuleId::Solve)},
        {"VIEW", module(ModuleId::Viewport)},
        {"LAYO", module(ModuleId::Layout)},
        {"CHEC", module(ModuleId::Check)},
        {"REFE", module(ModuleId::Reference)},
        {"TITL", mainTitleCommand},
        {"SWIT", stay<SWITCH>},
        {"ITER", module(ModuleId::Iterate)},

        {"LINE", module(ModuleId::LineSink)},
        {"PAUS", pause},
        {"PAGE", module(ModuleId::Page)},
        {"FIPL", module(ModuleId::Fiplot)},
        {"ZSOL", module(ModuleId::Iterate)},
        {"CURS", module(ModuleId::Trace)},
        {"MAP", module(ModuleId::Map)},
        {"LAYE", layer},
        {"DROO", module(ModuleId::DoubleRoot)},
        {"TRAC", module(ModuleId::Trace)},
        {"DOUB", module(ModuleId::Doublet)},
        {"PSET", module(ModuleId::PlotSettings)},
        {"SEC", module(ModuleId::Section)},
        {"COMM", [] { return showHelp("QvCmd.hlp"); }},
        {"MATR",
         [] {
             // A toggle: each MATR turns the switch over, and set-up starts it as off.
             context.matrixSwitch = toLogical(!isTrue(context.matrixSwitch));
             return MenuStep::Stay;
         }},
        {"RETU", [] { return MenuStep::Stay; }},
        {"COIN", module(ModuleId::Coincide)},
        {"REIT", module(ModuleId::Iterate)},

        {"RESE", reset},
        {"FILE", file},
        {"CURE", module(ModuleId::Curvilinear)},
        {"WARE", module(ModuleId::WellArea)},
        {"LKUP", leakBoundary},
        {"SUPE", module(ModuleId::Superblock)},
        {"BOXS", module(ModuleId::Boxes)},
        {"QVAR", module(ModuleId::Varel)},
        {"POLY", module(ModuleId::Polygon)},
        {"UPPE", leakBoundary},
        {"ATAR", module(ModuleId::Aquitard)},
        {"DELE", stay<CLEARGUICONSOLE>},
        {"FONT", stay<GUIFONT>},
        {"STOP", stop},
        {"VARE", module(ModuleId::Varel)},
        {"STRI", module(ModuleId::String)},
        {"RESU", module(ModuleId::Trace)},
        {"LOGS", logSize},

        {"VDEN", module(ModuleId::Vardens)},
        {"USA", commaSwitch},
        // The time and the time step enter the transient terms of a solve.
        {"TIME",
         mnsolvesetting(
             [] { return showTime(context.time, tmsettime, tmgettime, "CURRENT TIME IS "); },
             QvMnTm.time)},
        {"TSTE", mnsolvesetting(
                     [] {
                         return showTime(context.timeStep, tmsetdelta, tmgetdelta,
                                         "CURRENT TIMESTEP IS ");
                     },
                     QvMnTm.timeStep)},
        {"NSTE", numberOfSteps},
        {"TSOL", module(ModuleId::Iterate)},
        {"TSAV", timeFunctionName},
        {"FITW", module(ModuleId::FitWindow)},
        {"SD", module(ModuleId::Curvilinear)},
        {"DUMP", []() -> MenuStep { dump(); }},
    };
}

}  // namespace

const Menu& mnmainmenu() {
    static const Menu menu = [] {
        MenuDefinition definition{
            .messages = MenuMessages::tight("MAIN"),
            .entryPath = "",
            .header =
                [] {
                    // The heading is held back until the call's first line has been read, so a
                    // call that brings its command along does not print it beforehand.
                    if (firstPass) return;
                    luwrite(kMessages,
                            {"\\\\\\ Main Menu; Layer=" + format::integer(mngetlayer(), 4) +
                             " Level=0  Type <COMMAND> for Command Summary///"});
                },
            .afterRead =
                [] {
                    // Tested before firstPass is cleared, so the first line never ends the call,
                    // even when it is a path line. If the front end sends "solve" and then "ret",
                    // the first line gives false and is run, and the second gives true and ends
                    // the menu.
                    bool over = isTrue(GUIFOLLOWSPATH()) && !firstPass;
                    firstPass = false;
                    return over;
                },
            .commands = mainCommands(),
        };
        // Every handler first records which command it runs.
        for (std::size_t i = 0; i < definition.commands.size(); ++i) {
            // The index is captured by value and the old handler is moved into the new one.
            // Counting starts at 1, so AQUI is command 1. This has to happen before the definition
            // is moved into the menu.
            auto run = std::move(definition.commands[i].run);
            definition.commands[i].run = [i, run = std::move(run)] {
                context.command = static_cast<std::int32_t>(i + 1);
                return run();
            };
        }
        return Menu(std::move(definition));
    }();
    return menu;
}

MainContext& mainContext() {
    return context;
}

std::int32_t mnmatchmain() {
    // Matches against the same table that the running menu uses, so the two cannot drift apart.
    return mnmainmenu().match();
}

void mnsetupmain() {
    // The four stream units are reserved; the other unit fields keep their values.
    std::array<std::int32_t, kReservedUnits> units{};
    units.fill(-1);
    units[0] = LuSys.LUINPUT;
    units[1] = LuSys.LUMESS;
    units[2] = LuSys.LUERROR;
    units[3] = LuSys.LUOUTPUT;
    SETLU(units);
    // The name and the grid dimensions (side 1769, so 1769 x 1769 = 3129361 values) are put in
    // place before the set-up modules run, as those receive only the context.
    Match.AFILE.assign("UNNAMED");
    context.gridSide = kGridSide;
    context.gridSize = kMaxGridValues;
    run(ModuleId::GridSetup);
    run(ModuleId::ModelSetup);
    run(ModuleId::StringSetup);
    luwrite(kMessages, {"MAX. NR. OF EQUATIONS =  " + format::integer(kMaxEquations, 6) +
                        " MAX GRID = " + format::integer(kMaxGridValues, 10)});
    QvMn.activeLayer = 1;
    context.matrixSwitch = kFalse;
}

void mnrunmainmenu() {
    Match.LERROR = kFalse;
    Match.LMISSING = kFalse;
    // Must be set before the menu runs, since both its heading and its check after each line look
    // at it.
    firstPass = true;
    mnmainmenu().run();
}

// Gives the settings as command lines that could be typed at the main menu, leaving out those at
// their defaults: a time of 0 and coincidence switched on give no line.
std::vector<std::string> mnsettings() {
    std::vector<std::string> lines;
    if (tmgettime() != 0.0)
        lines.push_back("time " + format::setting(tmgettime(), KeptAs::kDouble));
    if (!isTrue(lfsocoin())) lines.emplace_back("coincide off");
    // A negative tolerance is left out, and so is one equal to the factor times the grid diagonal.
    // With a factor of 0.25 and a diagonal of 8, a tolerance of 2 gives no line and a tolerance of
    // 3 does.
    if (QvSo.rCoinTol >= 0.0 &&
        QvSo.rCoinTol != QvSo.rCoinFactor * static_cast<double>(grdiagonal())) {
        lines.push_back("coincide " + format::setting(QvSo.rCoinTol, KeptAs::kDouble));
    }
    return lines;
}

void mnmainreset() {
    // This drops the workspace pointer and the grid dimensions as well. The next mnmainloop
    // restores the pointer, but only mnsetupmain restores the dimensions.
    context = MainContext{};
    firstPass = true;
}

}  // namespace zyfon
