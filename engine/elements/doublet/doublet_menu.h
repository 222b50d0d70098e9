// The DOUBLET menu: doublets entered one by one, and the order, overspecification and control
// points that new doublets get.
#pragma once

#include <string>
#include <vector>

#include "engine/command/main_context.h"
#include "engine/command/menu.h"

namespace zyfon {

// The order N, overspecification M and control points C of new doublets and what keeps them
// consistent. These values live for the whole process; RESET does not touch them.
struct DoubletControl {
    int order = 6;
    int overspecification = 4;
    int controlPoints = 24;
    int defaultOrder = 6;
    int defaultOverspecification = 4;
    int lastOverspecification = 4;  // value of the last OVERSPEC command
    int lastControl = 24;           // value of the last CONTROL command
    bool orderGiven = false;
    bool overspecificationGiven = false;
    bool controlGiven = false;
};

// Makes order, overspecification and control points agree after ORDER, OVERSPEC or CONTROL;
// returns the lines of the message it gives (error unit), none when nothing had to change.
std::vector<std::string> dbsetcontrol(DoubletControl& control);

// The values the menu gives new doublets.
DoubletControl& dbcontrol();

MenuStep dbmenu(MainContext& context);

// The DOUBLET block of a model script that gives the settings the doublets are evaluated with;
// no lines without doublets. The tolerance and the far-field distance are always given: a new
// session and a reset of the family (a reset of the model, and every layer check that makes the
// zones' doublets again) give them other values. The block goes after every aquifer block.
std::vector<std::string> dbsettings();

}  // namespace zyfon
