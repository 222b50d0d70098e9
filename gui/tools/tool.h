// The editing tools and their palettes. A tool (a class derived from Tool_c) registers with one
// palette (Toolkit_c), which draws it as a toggle button and holds at most one current tool. The
// view routes the canvas's mouse events, in world coordinates, to the current tool of its current
// palette; the current tool draws its marks over the canvas every frame and answers the engine's
// requests for a picked point. The tools that add a model object where the user clicks derive
// from AddTool_c, those that drag model objects from DragTool_c.
#pragma once

#include <complex>
#include <string>
#include <vector>

#include "gui/model/window_parts.h"

namespace aem {

class AEMObject_c;
class Canvas;
class Toolkit_c;

// n screen pixels in world units at the canvas's zoom: a pick tolerance of n pixels keeps its
// size on screen.
double PixelsToUnits(const Canvas& canvas, int pixels);

class Tool_c {
  public:
    // Registers the tool at the end of the palette's list; the label is cut to 64 characters.
    // The icon name is not used.
    Tool_c(const char* label, const char* iconName, Toolkit_c* toolkit);
    virtual ~Tool_c() = default;
    Tool_c(const Tool_c&) = delete;
    Tool_c& operator=(const Tool_c&) = delete;

    // The tool is about to become current; false refuses.
    virtual bool GainCurToolFocus() { return true; }
    virtual bool LoseCurToolFocus() { return true; }
    // Escape: the object the tool is drawing and has not finished is discarded (the tool then
    // loses the focus). Another tool chosen meanwhile keeps it, to go on with later.
    virtual void Cancel() {}
    virtual bool MouseDown(float x, float y) = 0;
    virtual bool MouseMoved(float x, float y, bool leftButtonDown) = 0;
    virtual bool MouseUp(float x, float y) = 0;
    virtual bool RightMouseDown(float, float) { return true; }
    virtual bool RightMouseUp(float, float) { return true; }
    // The tool's marks, once a frame while the canvas is drawn.
    virtual void DrawOverlay() {}
    // The tool's options window, once a frame while m_showOptions is set.
    virtual void ShowOptionsDialog() {}
    // The picked point; a tool that picks none says so in an "Error" message and gives (0, 0).
    virtual std::complex<double> GetCoordinate();
    virtual bool HasCoordinate() { return false; }
    virtual bool SetHasCoordinate(bool) { return false; }

    const std::string& Label() const { return m_label; }
    const std::string& Tooltip() const { return m_tooltip; }
    // What the tool's palette was given of the window: the canvas, the console, the view port
    // and the tool host.
    const WindowParts& Parts() const;
    bool& ShowOptions() { return m_showOptions; }
    void MarkRecenterOptions() { m_recenterOptions = true; }

  protected:
    // n screen pixels in world units on the palette's canvas.
    double PixelsToUnits(int pixels) const;

    std::string m_label;
    Toolkit_c* m_toolkit;
    double m_hitTolerance = 0.0;
    bool m_showOptions = false;
    std::string m_tooltip = "MISSING TOOLTIP";
    bool m_recenterOptions = false;
};

// A tool that adds what a left press asks for at the point of the press (Add); moves and the
// release do nothing.
class AddTool_c : public Tool_c {
  public:
    using Tool_c::Tool_c;
    bool MouseDown(float x, float y) final { return Add({x, y}); }
    bool MouseMoved(float, float, bool) final { return true; }
    bool MouseUp(float, float) final { return true; }

  protected:
    // The press's result.
    virtual bool Add(std::complex<double> point) = 0;
};

// A tool that drags what a left press picks. The press ends a drag whose release never reached
// the tool, sets the pick tolerance (10 pixels) and picks (Pick): each object the tool holds
// (Hold) is drawn in the error colour and kept out of the engine's pushes while the drag lasts.
// Moves with the left button held away from the press drag them (Drag); the release drops them
// (Drop, by default one more move) and ends the drag, and so does the loss of the focus. A click,
// released where it was pressed with no move away between, moves nothing: the objects stay where
// they are, not at the point under the pointer, and the error set goes back to what it held before
// the press, so that an object the engine refused stays refused. At the end of a drag that moved
// them each held object reports its change and leaves the error set; when that took an object out
// that was in it before the press, the held objects count as changed, so that the engine is asked
// again and its answer decides whether the object is in error.
class DragTool_c : public Tool_c {
  public:
    using Tool_c::Tool_c;
    bool LoseCurToolFocus() override;
    bool MouseDown(float x, float y) final;
    bool MouseMoved(float x, float y, bool leftButtonDown) final;
    bool MouseUp(float x, float y) final;

  protected:
    // Picks at the point of the press and holds what it picked.
    virtual void Pick(std::complex<double> point) = 0;
    // A move with the button held while the tool holds something; the move's result.
    virtual bool Drag(std::complex<double> point) = 0;
    // The release while the tool holds something, before the drag ends: by default the last move.
    virtual void Drop(std::complex<double> point) { Drag(point); }
    // After a drag ended, whatever ended it, with the objects it held (out of the error set).
    virtual void DragEnded(const std::vector<AEMObject_c*>&) {}
    // After every release, whether or not it ended a drag; the release's result.
    virtual bool Released(bool /*endedDrag*/) { return true; }

    // Puts the object into the error set and holds it until the drag ends.
    void Hold(AEMObject_c* object);
    // The first object held, as the tool's class of objects; null when none.
    template <typename T>
    T* Held() const {
        return m_held.empty() ? nullptr : static_cast<T*>(m_held.front());
    }
    // Ends the drag at once: the error set goes back to what it held before the press, and the
    // held objects report nothing.
    void LetGo();

  private:
    void EndDrag();
    // Takes out of the error set what the holds put into it, and nothing else.
    void RestoreErrorSet() const;

    std::vector<AEMObject_c*> m_held;  // not owned
    // The error set's members before the first hold of the press.
    std::vector<AEMObject_c*> m_errorsBefore;
    std::complex<double> m_pressPoint;
    bool m_dragged = false;  // a move with the button held left the press point
};

class Toolkit_c {
  public:
    // The name is cut to 64 characters; it is the palette window's title.
    Toolkit_c(const char* name, const WindowParts& parts);
    virtual ~Toolkit_c() = default;
    Toolkit_c(const Toolkit_c&) = delete;
    Toolkit_c& operator=(const Toolkit_c&) = delete;

    const std::string& Name() const { return m_name; }
    const WindowParts& Parts() const { return m_parts; }
    Tool_c* GetCurrentTool() const { return m_currentTool; }
    bool HasCurrentTool() const { return m_currentTool != nullptr; }
    const std::vector<Tool_c*>& Tools() const { return m_tools; }

    void AddTool(Tool_c* tool) { m_tools.push_back(tool); }
    // Clears the current tool, then the tool becomes current when it accepts the focus.
    void SetCurrentTool(Tool_c* tool);
    void ClearCurrentTool();
    // The last tool of that exact label becomes current (it may refuse); false when none has it.
    bool SelectToolByLabel(const std::string& label);

    // The palette window, once a frame; *open is the view's flag for it.
    void ShowPalette(bool* open);
    void DrawCurrentTool();
    void ShowOptionsDialog();

    bool MouseDown(float x, float y);
    bool MouseMoved(float x, float y, bool leftButtonDown);
    bool MouseUp(float x, float y);
    bool RightMouseDown(float x, float y);
    bool RightMouseUp(float x, float y);

    // The current tool's picked point; without a current tool an "Error" message asks the user
    // to select one and the point is (0, 0).
    std::complex<double> GetCoordinate();
    bool HasCoordinate();
    bool SetHasCoordinate(bool has);

    // After a change of display scale: the palette goes home and every options window is
    // centred again.
    void MarkAllTools();

  private:
    Tool_c* m_currentTool = nullptr;
    std::vector<Tool_c*> m_tools;
    std::string m_name;
    WindowParts m_parts;
    bool m_resetPosition = false;
};

}  // namespace aem
