// What the element menus (WELL, GIVEN, LINE-SINK) share in reading their lines.
#pragma once

#include <string_view>

namespace zyfon {

// The parser reported a missing word or a word that is no number.
bool matchflagged();
// Marks the line as bad, so the menu's prompt reports its missing-parameters message.
void matchrefuse();
// Reports a refused element line at once with the module's message and clears the flags, so that
// the prompt does not report it a second time.
void elementrefuseline(std::string_view message);
// LAYE n of an element menu: the checked layer (1..6, with the layer check's message) becomes
// the menu layer and the active layer. A word that is no number is refused and the menu layer
// stays (the flag message follows at the prompt).
void elementmenulayer(int& menuLayer);

}  // namespace zyfon
