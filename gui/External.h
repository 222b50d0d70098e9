// The window's side of the engine's calls: the front end the shared bridge callbacks forward to
// (frontend/front_end.h), reaching the view, the console, the canvas and the model container
// through their global pointers; and the front-end functions of the same road.
#pragma once

#include <string_view>

namespace aem {

// The model container. Until the model objects exist it holds no families: it reports the
// engine's changes of the families the engine has and, when asked to read them back, clears the
// engine's change markers and the front end's change flags by the rules of Values_c, so that a
// change is taken up once and not on every frame.
class ArrayContainer_c {
  public:
    virtual ~ArrayContainer_c() = default;
    bool LElementsChangedInZYFON() const;
    void FromZYFON();
    void ToZYFON() {}
    // Draws the model on the canvas every frame: the engine's base map and, in Input mode, the
    // layouts the engine keeps itself (line sinks and ponds), in Results mode the layouts of
    // every family of the current layer.
    void Draw();
    void Redraw() {}
};

extern ArrayContainer_c* g_arrays;

// Installs the window as the engine's front end.
void InstallGuiFrontEnd();

// The canvas line-style code of an engine line type: 1..7 give 3..9, -1 gives 1, -2 gives 0, any
// other value 2.
int eLineTypeCode(int lineType);

// The program's fatal path: the text to standard output, exit code 1, and the assertion path,
// which stops an event recording and ends the program.
[[noreturn]] void eDumpModelAndStop(std::string_view text);

}  // namespace aem
