// The view's parts as the application, the shell and the dialogs reach them: gui().view (the
// application, for the view's own files), gui().arrays (the model container), gui().canvas and
// gui().console, and narrow interfaces: gui().values (the model's settings), gui().viewPort
// (messages, keys, modes), gui().shell (what the shell needs), gui().toolHost, gui().dialogHost
// and gui().frontEndHost (what the engine's front end needs). The view sets them when it opens
// and clears them when it closes; the console sets and clears itself. Nothing below the shell
// reaches it (scripts/check_layers.py --window refuses it there): the view attaches its parts to
// the model container (ArrayContainer_c::AttachWindow), which hands them on to its families'
// parts, a part hands its host to the objects and tools it makes, the tool palettes are made with
// theirs (ToolParts) and the message helpers serve the view installed with InstallMessageView.
// Code that can run without a window (a destructor after the view closed) tests them for null. A
// test may install a container of its own.
#pragma once

namespace aem {

class ArrayContainer_c;
class Canvas;
class ConsolePort;
class DialogHost;
class FrontEndHost;
class ModelValues;
class ShellHost;
class ToolHost;
class ViewPort;
class ZyfonView;

struct Gui {
    ZyfonView* view = nullptr;
    ArrayContainer_c* arrays = nullptr;
    // The canvas the tools and the dialogs draw on.
    Canvas* canvas = nullptr;
    // The command console as the code below the shell reaches it.
    ConsolePort* console = nullptr;
    ModelValues* values = nullptr;
    ViewPort* viewPort = nullptr;
    ShellHost* shell = nullptr;
    ToolHost* toolHost = nullptr;
    DialogHost* dialogHost = nullptr;
    FrontEndHost* frontEndHost = nullptr;
};

inline Gui& gui() {
    static Gui instance;
    return instance;
}

}  // namespace aem
