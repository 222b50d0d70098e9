// The window's one way to the view and to the model container: gui().view and gui().arrays.
// The view sets both when it opens and clears both when it closes; code that can run without a
// window (the model objects' own tests, a destructor after the view closed) tests them for null.
// A test may set arrays alone, to a container of its own.
#pragma once

namespace aem {

class ArrayContainer_c;
class ZyfonView;

struct Gui {
    ZyfonView* view = nullptr;
    ArrayContainer_c* arrays = nullptr;
};

inline Gui& gui() {
    static Gui instance;
    return instance;
}

}  // namespace aem
