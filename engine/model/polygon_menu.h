// The POLYGON menu: entering keyed polygons into the polygon store, selecting one, switching the
// drawing of all polygons, querying areas and mean points, setting the store's tolerances and
// resetting the store. Model scripts drive it as
//     polygon
//       input KEY
//       x y [label]        (3 to 100 node lines)
//       return
// where the line that ends the node list (any line starting with a letter) is then executed as a
// POLYGON command. A node list that interleaves every node with its check node (bnboundingcheck)
// is the front end's bounding polygon: it is handed to the front end and not stored.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/types.h"
#include "engine/command/menu.h"

namespace zyfon {

struct MainContext;

// Runs the menu until RETURN. level is shown in the header (1 from the main menu, 2 from the
// menus of the area families); the second argument is not used. result is true unless a polygon
// was stored or selected in this call; polygon is the polygon selected, or after RETURN the last
// one stored; a positive nodeLimit bounds the nodes of a polygon below the store's 100.
void POLYGON(int level, int unused, Logical& result, int& polygon, int nodeLimit);

// A node z entered after the count nodes node(1..count) of an outline that equals the last one or
// the one before it, or (closing the outline, from three nodes on) the first one, would make a
// side of length zero or a spike: it is refused with its message, and the number of the node it
// equals is returned; 0 when it equals none. The POLYGON menu's rule, which other outlines typed
// node by node share.
int bnnodecoincides(const Complex& z, int count, const std::function<Complex(int)>& node);

// The main menu's POLY command: the menu at level 1 without a node limit.
MenuStep bnmainmenu(MainContext& context);

// The POLYGON block of a model script that gives the tolerances of the polygon relations where
// they differ from those of a new session; no lines otherwise.
std::vector<std::string> bnsettings();

}  // namespace zyfon
