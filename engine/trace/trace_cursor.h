// The TRACE cursor menu: every command acts at the cursor point, a point clicked with a results
// tool of the front end (cursor on) or typed on the command line (cursor off: "X Y", "X Y
// COMMAND ..." or "COMMAND ..." at the previous point). It reports aquifer and flow quantities,
// traces pathlines (TRACE) and rings of backward pathlines around a well (WGENERATE), sums the
// discharge across a polyline (NDIS, ENDD), and leads back to the main menu or out of TRACE.
#pragma once

namespace zyfon {

// How the cursor menu was left.
enum class CursorExit {
    MainMenu,    // CONTINUE or MENU: the TRACE main menu follows
    LeaveTrace,  // RETURN: TRACE is left
    Caller,      // the console's path mode changed across a read: back to the front end
};

// The prompt loop; resume enters it as trinputresume does (no new entry path, no announcement).
CursorExit trcursorprompt(bool resume);
// The section view goes on after its section input (trsectioninput), then the prompt.
CursorExit trsectionresume();
// Leaving the cursor menu for the main menu, and leaving TRACE from it (defined with the module).
void trleavecursor();
void trleavetrace();

}  // namespace zyfon
