// The basemap: a north-up PNG image placed in model coordinates by the world file beside it
// (same name, extension ".pgw"), drawn as a textured quad beneath everything on the canvas and
// dimmed per mode. The "Transform Basemap" window moves and scales it afterwards: a map point p
// goes to s·p + t, always from the map as loaded.
#pragma once

#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "sre/Color.h"

namespace sre {
class Material;
class Mesh;
class RenderPass;
class Texture;
}  // namespace sre

namespace aem {

class ShellHost;

// The view's basemap: null pointers until the first successful load.
struct BasemapState {
    std::shared_ptr<sre::Texture> baseMapTexture;
    std::shared_ptr<sre::Material> baseMapMaterial;
    std::shared_ptr<sre::Mesh> baseMapCanvas;
    // The quad's location and scaling as the load built them.
    glm::vec3 baseMapLocation{0.0f, 0.0f, 0.0f};
    glm::vec3 baseMapScaling{1.0f, 1.0f, 1.0f};
    bool baseMapLoaded = false;
    // The grey of each mode from its brightness setting.
    sre::Color inputColor{0.8f, 0.8f, 0.8f, 1.0f};
    sre::Color resultsColor{0.4f, 0.4f, 0.4f, 1.0f};
};

// The depth of the quad: below every line of the canvas.
inline constexpr float kBasemapDepth = -0.3f;
// The brightness settings' range in percent.
inline constexpr int kMinBasemapBrightness = 0;
inline constexpr int kMaxBasemapBrightness = 150;

// The transform values of the "Transform Basemap" window; the translation's z stays 0.
extern float baseMapScaleFactor;
extern glm::vec3 baseMapTranslation;

// Reads the six numbers of a world file: x pixel size, two rotation terms, y pixel size and the
// centre of the upper-left pixel. False with the message for the user in `error` when the file
// cannot be read, a number is missing, a rotation term is not zero, the x size is not positive
// or the y size is zero.
bool ReadBasemapWorldFile(const std::filesystem::path& path, std::pair<double, double>& pixelSize,
                          std::pair<double, double>& upperLeft, std::string& error);

// Scale and translation that carry two current points to two desired ones; none while the points
// share an x or a y (the factors would be infinite or undefined).
struct BasemapPointTransform {
    float scale = 1.0f;
    float translationX = 0.0f;
    float translationY = 0.0f;
};
std::optional<BasemapPointTransform> BasemapTransformFromPoints(glm::vec2 current1,
                                                                glm::vec2 desired1,
                                                                glm::vec2 current2,
                                                                glm::vec2 desired2);

// Applies the transform values to the loaded map's quad (a failed assertion without one).
bool TransformBaseMapApply();

// The "Transform Basemap" window's open flag (the Utilities menu) and its return home.
bool& TransformBasemapDialogOpen();
void RequestTransformBasemapReposition();

// The brightness settings in percent (Input mode 80, Results mode 40 at start).
int BasemapBrightness(bool resultsMode);

// The basemap as a part of the window: the loaded map, whether it is shown, its dimming per mode
// and the "Transform Basemap" window.
class BasemapPart {
  public:
    explicit BasemapPart(ShellHost& host) : m_host(host) {}

    // Loads the image and its world file; false with the message for the user in `error`, and an
    // earlier basemap kept.
    bool LoadBasemap(const std::filesystem::path& path, std::string& error);
    // The quad beneath the canvas's lines, while a map is loaded and shown outside section mode.
    void Draw(sre::RenderPass& pass);
    void ShowTransformBasemapDialog(bool* open);

    BasemapState& State() { return m_basemap; }
    bool IsLoaded() const { return m_basemap.baseMapLoaded; }
    bool IsShown() const { return m_showBasemap; }
    void Show() { m_showBasemap = true; }
    void ToggleBasemap();
    // "Auto-Hide Basemap for Results Mode".
    bool& AutoHide() { return m_autoHideBasemap; }
    // The mode changed: the map is hidden or shown again when set so, and takes the mode's grey.
    void FollowMode();
    // Clamps the brightness of the mode's basemap to 0..150 percent and applies it at once when
    // that mode is current; the clamped value.
    int SetBasemapBrightness(bool resultsMode, int percent);
    // The Utilities menu's "Transform Basemap" switched on or off: refused without a basemap.
    void SetTransformBasemapOpen(bool open);

  private:
    bool ReadBasemap(const std::filesystem::path& path, std::string& error);
    void ApplyBasemapModeColour();

    ShellHost& m_host;
    BasemapState m_basemap;
    bool m_showBasemap = true;
    bool m_autoHideBasemap = false;
};

}  // namespace aem
