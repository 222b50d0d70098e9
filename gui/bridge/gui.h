// The window's one way to the view, the model container, the canvas and the console:
// gui().view, gui().arrays, gui().canvas and gui().console. The view sets the view, the container
// and the canvas when it opens and clears them when it closes; the console sets and clears itself.
// Code that can run without a window (the model objects' own tests, a destructor after the view
// closed) tests them for null. A test may set arrays alone, to a container of its own.
#pragma once

namespace aem {

class ArrayContainer_c;
class Canvas;
class ConsolePort;
class ZyfonView;

struct Gui {
    ZyfonView* view = nullptr;
    ArrayContainer_c* arrays = nullptr;
    // The canvas the model objects, the tools and the dialogs draw on.
    Canvas* canvas = nullptr;
    // The command console as the code below the shell reaches it.
    ConsolePort* console = nullptr;
};

inline Gui& gui() {
    static Gui instance;
    return instance;
}

}  // namespace aem
