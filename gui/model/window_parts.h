// The window's parts, as one set of pointers: the view fills the one the application, the shell
// and the dialogs reach (gui(), gui/dialogs/gui.h) and hands copies of it down, to the model
// container (ArrayContainer_c::AttachWindow), which hands them on to its families' parts, and to
// each tool palette it makes (Toolkit_c), whose tools reach them through it. The code below the
// dialogs uses the narrow interfaces alone (values, canvas, view port, console, the dialog queue,
// and the tools their host); the view, the container and the hosts of the shell, the dialogs and
// the front end are for the layers that declare them. A pointer is null while its part does not
// exist (before the view opens, after it closes, in a test without a window).
#pragma once

#include <deque>

namespace aem {

class AEMObject_c;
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

struct WindowParts {
    ZyfonView* view = nullptr;           // the application, for the view's own files
    ArrayContainer_c* arrays = nullptr;  // the model container
    ModelValues* values = nullptr;       // the model's settings and change flags
    Canvas* canvas = nullptr;            // the map the model and the tools draw on
    ViewPort* viewPort = nullptr;        // the view's messages, keys and modes
    ConsolePort* console = nullptr;      // the engine's console: its focus, the TRACE state
    std::deque<AEMObject_c*>* dialogs = nullptr;  // a ModalDialogQueue (element_classes.h)
    ToolHost* toolHost = nullptr;                 // the camera and the palette of the current mode
    DialogHost* dialogHost = nullptr;             // what the dialogs need of the view
    ShellHost* shell = nullptr;                   // what the shell needs of the view
    FrontEndHost* frontEndHost = nullptr;         // what the engine's front end needs of the view
};

}  // namespace aem
