// The window's one way to the view and to what the code below the view reaches of it:
// gui().view (the application, for the view's own files), gui().arrays (the model container),
// gui().canvas and gui().console, and narrow interfaces: gui().values (the model's settings),
// gui().errorSet and gui().familyHost (the model container as the model objects reach it; the
// families' parts are built with it instead), gui().viewPort (messages, keys, modes),
// gui().shell (what the shell needs), gui().toolHost, gui().dialogHost, gui().frontEndHost (what
// the engine's front end needs) and gui().modalDialogs (the queue of the objects' dialogs). The
// view sets them when it opens and clears them when it closes; the console sets and clears
// itself; the container and its interfaces are set and cleared together (InstallContainer). Code
// that can run without a window (the model objects' own tests, a destructor after the view
// closed) tests them for null. A test may install a container of its own.
#pragma once

#include <deque>

namespace aem {

class AEMObject_c;
class ArrayContainer_c;
class Canvas;
class ConsolePort;
class DialogHost;
class ErrorSet;
class FamilyHost;
class FrontEndHost;
class ModelValues;
class ShellHost;
class ToolHost;
class ViewPort;
class ZyfonView;

struct Gui {
    ZyfonView* view = nullptr;
    ArrayContainer_c* arrays = nullptr;
    // The container's error set and what the model objects reach of it: set and cleared with
    // arrays.
    ErrorSet* errorSet = nullptr;
    FamilyHost* familyHost = nullptr;
    // The canvas the model objects, the tools and the dialogs draw on.
    Canvas* canvas = nullptr;
    // The command console as the code below the shell reaches it.
    ConsolePort* console = nullptr;
    ModelValues* values = nullptr;
    ViewPort* viewPort = nullptr;
    ShellHost* shell = nullptr;
    ToolHost* toolHost = nullptr;
    DialogHost* dialogHost = nullptr;
    FrontEndHost* frontEndHost = nullptr;
    std::deque<AEMObject_c*>* modalDialogs = nullptr;  // a ModalDialogQueue (element_classes.h)
};

inline Gui& gui() {
    static Gui instance;
    return instance;
}

}  // namespace aem
