// The canvas as the model objects, the tools and the dialogs draw on it: a pen in world
// coordinates, the hooks around an object's drawing and the line sets that outlive a frame. The
// shell's graphics window implements it; the view hands it to the model container and the tool
// palettes, and the drawing helpers take it as an argument, so code below the shell never sees the
// window itself.
#pragma once

#include <complex>
#include <memory>

namespace sre {
class LineContainer;
}

namespace aem {

class Canvas {
  public:
    virtual ~Canvas() = default;

    // The pen: an engine colour number, a width code and a depth level.
    virtual void SetPenColor(int engineColor) = 0;
    virtual void SetPenWidth(int width) = 0;
    virtual int GetPenWidth() const = 0;
    virtual void SetPenDepthLevel(int level) = 0;
    // The engine colour numbers of the canvas's background and foreground.
    virtual int GetBackgroundColor() const = 0;
    virtual int GetForegroundColor() const = 0;

    // Drawing in world coordinates.
    virtual void MoveTo(std::complex<double> point) = 0;
    virtual void DrawTo(std::complex<double> point) = 0;
    // World units per screen pixel, and half the diagonal of the world window shown.
    virtual double GetUnitsPerPixel() const = 0;
    virtual double HalfDiagonal() const = 0;

    // Around the drawing of model objects, and before a full redraw of the model.
    virtual void BeginObjectDraw() = 0;
    virtual void EndObjectDraw() = 0;
    virtual void ClearCanvas() = 0;

    // The line sets: what is drawn between a begin and an end goes into the set and stays.
    virtual void BeginTraceLines(int style) = 0;
    virtual void EndTraceLines() = 0;
    virtual void BeginSectionLines(int style) = 0;
    virtual void EndSectionLines() = 0;
    virtual void BeginLayoutLines() = 0;
    virtual void EndLayoutLines() = 0;
    virtual void ShowLayoutLines() = 0;
    virtual void ClearContours(bool force) = 0;
    virtual void AddContourSet(std::shared_ptr<sre::LineContainer> set) = 0;
    // The set the engine's contour lines go into.
    virtual std::shared_ptr<sre::LineContainer> CurrentContourSet() const = 0;
};

}  // namespace aem
