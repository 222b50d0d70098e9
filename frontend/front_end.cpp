/*
 * Holds the process-wide pointer to the front end and turns enum values into log names.
 * installFrontEnd() must run before the first frontEnd() call, which otherwise aborts. The name
 * functions share one lookup that indexes a table by the enum's numeric value, so each table must
 * keep the enum's order.
 */
#include "frontend/front_end.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace zyfon::frontend {

namespace {

FrontEnd* installed = nullptr;

template <class Enum, std::size_t N>
std::string_view nameOf(const std::array<std::string_view, N>& names, Enum value) {
    // at() throws std::out_of_range for a value beyond the table. The returned view points at a
    // literal's characters, so it outlives the temporary arrays passed in below.
    return names.at(static_cast<std::size_t>(value));
}

// Reordering ViewRequest means reordering this table: ToggleConsole has the value 4 and picks
// TOGGLEGUICONSOLE.
constexpr std::array<std::string_view, 12> kRequestNames = {
    "CAPTUREGUIFRAME",  "TOGUIINPUTMODE",     "TOGUIRESULTSMODE", "TOGGLEGUILAYERDIALOG",
    "TOGGLEGUICONSOLE", "TOGGLEGUISHORTCUTS", "TOGGLEGUIDEMO",    "TOGGLEGUIBASEMAP",
    "TOGGLEGUIMENUBAR", "HIDEGUIWINDOWS",     "HIDEGUIALL",       "STOPGUI",
};

}  // namespace

void installFrontEnd(FrontEnd* frontEnd) {
    // Ownership stays with the caller, who must keep the object alive while it is installed; null
    // uninstalls it.
    installed = frontEnd;
}

FrontEnd& frontEnd() {
    if (installed == nullptr) {
        std::fputs("the engine called its front end before one was installed\n", stderr);
        std::abort();
    }
    return *installed;
}

std::string_view requestName(ViewRequest what) {
    return nameOf(kRequestNames, what);
}

std::string_view showLinesName(LineSet set) {
    return nameOf(std::array<std::string_view, 3>{"SHOWGUICONTOURS", "SHOWGUITRACES", ""}, set);
}

std::string_view beginLinesName(LineSet set) {
    return nameOf(
        std::array<std::string_view, 3>{"BEGINGUICONTOURS", "BEGINGUITRACES", "BEGINGUISECTION"},
        set);
}

std::string_view endLinesName(LineSet set) {
    return nameOf(
        std::array<std::string_view, 3>{"ENDGUICONTOURS", "ENDGUITRACES", "ENDGUISECTION"}, set);
}

std::string_view clearLinesName(LineSet set) {
    return nameOf(
        std::array<std::string_view, 3>{"CLEARGUICONTOURS", "CLEARGUITRACES", "CLEARGUISECTION"},
        set);
}

std::string_view saveWindowName(WindowSlot slot) {
    return nameOf(std::array<std::string_view, 2>{"SAVEGUIWINDOW", "SAVEGUISECTIONWINDOW"}, slot);
}

std::string_view restoreWindowName(WindowSlot slot) {
    return nameOf(std::array<std::string_view, 2>{"RESTOREGUIWINDOW", "RESTOREGUISECTIONWINDOW"},
                  slot);
}

}  // namespace zyfon::frontend
