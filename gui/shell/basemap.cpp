/*
 * Loads an image with its '.pgw' world file, shows it as a textured quad beneath the model, and
 * lets the user scale, shift, dim or hide it. Loading finishes its checks before it touches the
 * view or an earlier map, then keeps the quad's untransformed location and scaling. Each transform
 * starts from those kept values, so repeated ones do not add up. The transform window edits a
 * shared scale and translation, which reach the quad only through Apply or OK. Input and results
 * mode each have a colour, and one material takes whichever is current.
 */
#include "gui/shell/basemap.h"

#include <imgui.h>
#include <stb_image.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <fstream>

#include "gui/dialogs/gui.h"
#include "gui/shell/graphics_window.h"
#include "gui/shell/shell_host.h"
#include "gui/widgets/console_port.h"
#include "gui/widgets/dialog_widgets.h"
#include "gui/widgets/misc.h"
#include "gui/widgets/view_port.h"
#include "sre/ImGuiAddOn.h"
#include "sre/Log.h"
#include "sre/Material.h"
#include "sre/Mesh.h"
#include "sre/RenderPass.h"
#include "sre/Shader.h"
#include "sre/Texture.h"

namespace aem {

namespace fs = std::filesystem;

// The transform as the window's fields show it; changing it moves nothing until
// TransformBaseMapApply runs.
float baseMapScaleFactor = 1.0f;
glm::vec3 baseMapTranslation{0.0f, 0.0f, 0.0f};

namespace {

const char* kLoadingBasemap = "      Loading Basemap...      ";
const char* kWorldFileExtension = "pgw";
// Fields of the transform window, in character widths, and their number format.
constexpr float kTransformFieldChars = 15.7f;
// Exponent form with seven decimals: 1234.5 shows as 1.2345000e+03, which is 13 characters, or 14
// with a minus sign, and so fits the field width above.
const char* kTransformFieldFormat = "%11.7le";
const char* kTransformValueFormat = "%11.7e";

// In percent. SetBasemapBrightness writes these together with the matching colour of the map; a
// change made only here would not reach the screen.
int s_inputBasemapBrightness = 80;
int s_resultsBasemapBrightness = 40;

bool s_transformBasemapOpen = false;
bool s_transformBasemapRecentre = false;
// The transform window's own state for the run.
bool s_basemapCalculateFromPoints = false;
bool s_basemapCopyCalculated = false;
bool s_basemapShowNote = true;
glm::vec2 s_basemapCurrent1{0.0f, 0.0f};
glm::vec2 s_basemapDesired1{0.0f, 0.0f};
glm::vec2 s_basemapCurrent2{0.0f, 0.0f};
glm::vec2 s_basemapDesired2{0.0f, 0.0f};

// Ends without a line break, so that the callers can append their own ending.
std::string cannotOpenText(const fs::path& path) {
    return "The file '" + path.filename().string() + "' could not be opened from\n\n" +
           path.parent_path().string();
}

// Turns a percentage into a grey: 80 gives 0.8 for red, green and blue. Alpha is passed through
// unchanged.
sre::Color brightnessColour(int percent, float alpha) {
    const float v = static_cast<float>(percent) / 100.0f;
    return sre::Color(v, v, v, alpha);
}

// A pair of float fields on one line, labelled by the second.
void transformFieldPair(const char* xLabel, float* x, const char* yLabel, float* y) {
    const float width = CharsToPixelsX(kTransformFieldChars);
    ImGui::SetNextItemWidth(width);
    InputFloatField(xLabel, x, kTransformFieldFormat);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(width);
    InputFloatField(yLabel, y, kTransformFieldFormat);
}

// The result is worked out afresh on each show from the points as they stand. While there is none,
// the headings appear without values.
void showCalculatedTransform() {
    ImGui::Text("Point 1 current map coordinates:");
    transformFieldPair("x1 ", &s_basemapCurrent1.x, "y1 ", &s_basemapCurrent1.y);
    ImGui::Text("Point 1 desired map coordinates:");
    transformFieldPair("x1p", &s_basemapDesired1.x, "y1p", &s_basemapDesired1.y);
    ImGui::Text("Point 2 current map coordinates:");
    transformFieldPair("x2 ", &s_basemapCurrent2.x, "y2 ", &s_basemapCurrent2.y);
    ImGui::Text("Point 2 desired map coordinates:");
    transformFieldPair("x2p", &s_basemapDesired2.x, "y2p", &s_basemapDesired2.y);
    const std::optional<BasemapPointTransform> calculated = BasemapTransformFromPoints(
        s_basemapCurrent1, s_basemapDesired1, s_basemapCurrent2, s_basemapDesired2);
    ImGui::Text("Calculated Scale Factor:");
    if (calculated) ImGui::Text(kTransformValueFormat, calculated->scale);
    ImGui::Text("Calculated Translation:");
    if (calculated) {
        ImGui::Text(kTransformValueFormat, calculated->translationX);
        ImGui::SameLine(0.0f, 0.0f);
        ImGui::Text(", ");
        ImGui::SameLine(0.0f, 0.0f);
        ImGui::Text(kTransformValueFormat, calculated->translationY);
    }
    ImGui::Checkbox("Copy calculated values to transform", &s_basemapCopyCalculated);
    // While the box is ticked this overwrites the scale and translation on each show, so values
    // typed into those fields do not last. Without a result the previous values stay.
    if (s_basemapCopyCalculated && calculated) {
        baseMapScaleFactor = calculated->scale;
        baseMapTranslation = glm::vec3(calculated->translationX, calculated->translationY, 0.0f);
    }
}

}  // namespace

// Reads six numbers in file order: x pixel size, two rotations, y pixel size, then x and y of the
// upper-left pixel, for example 0.5 0 0 -0.5 1000 2000. On failure the error is set, and the
// outputs may already be partly filled.
bool ReadBasemapWorldFile(const fs::path& path, std::pair<double, double>& pixelSize,
                          std::pair<double, double>& upperLeft, std::string& error) {
    std::ifstream in(path);
    if (!in.is_open()) {
        error = cannotOpenText(path) +
                "\n\nA '.pgw' file specifying pixel dimensions and the upper-left coordinate of "
                "the map is required to read in a basemap.\n";
        return false;
    }
    double rotation1 = 0.0;
    double rotation2 = 0.0;
    if (!(in >> pixelSize.first)) {
        error = "Error getting x pixel dimension from .pgw file";
        return false;
    }
    if (!(in >> rotation1 >> rotation2)) {
        error = "Error reading rotations from .pgw file";
        return false;
    }
    if (rotation1 != 0.0 || rotation2 != 0.0) {
        error =
            "A non-zero rotation is specified in the basemap .pgw file, which is not "
            "supported by ZYFON.";
        return false;
    }
    if (!(in >> pixelSize.second)) {
        error = "Error getting y pixel dimension from .pgw file";
        return false;
    }
    if (!(in >> upperLeft.first)) {
        error = "Error getting x coordinate from .pgw file";
        return false;
    }
    if (!(in >> upperLeft.second)) {
        error = "Error getting y coordinate from .pgw file";
        return false;
    }
    // A map of zero width or height, or a mirrored one, has no window to show it in.
    if (!(pixelSize.first > 0.0)) {
        error =
            "A zero or negative x pixel dimension is specified in the basemap .pgw file, "
            "which is not supported by ZYFON.";
        return false;
    }
    // Only zero is refused. A negative size is normal here, since image rows run downward while y
    // grows upward; ReadBasemap takes the absolute value.
    if (pixelSize.second == 0.0) {
        error =
            "A zero y pixel dimension is specified in the basemap .pgw file, which is not "
            "supported by ZYFON.";
        return false;
    }
    return true;
}

// ReadBasemap has many early returns; wrapping it here takes the process dialog down again after
// each of them.
bool BasemapPart::LoadBasemap(const fs::path& path, std::string& error) {
    m_host.ShowProcessDialog(kLoadingBasemap);
    const bool loaded = ReadBasemap(path, error);
    m_host.HideProcessDialog();
    return loaded;
}

// Returns false with the error set, and then leaves the earlier map and the view as they were.
bool BasemapPart::ReadBasemap(const fs::path& path, std::string& error) {
    // Opened only as a test, so that a file that cannot be opened gets a different message from
    // one that cannot be decoded.
    if (!std::ifstream(path).is_open()) {
        const std::string folder = path.parent_path().string();
        error = cannotOpenText(path) + "\n";
        // A shell expands '~', but a file stream takes it literally.
        if (!folder.empty() && folder.front() == '~') {
            error += "\nNote that the character '~' cannot be used in the path.\n";
        }
        return false;
    }
    fs::path worldFile = path;
    // replace_extension supplies the dot: map.png becomes map.pgw in the same folder.
    worldFile.replace_extension(kWorldFileExtension);
    std::pair<double, double> pixelSize;
    std::pair<double, double> upperLeft;
    if (!ReadBasemapWorldFile(worldFile, pixelSize, upperLeft, error)) return false;
    // The sign must go before the half-pixel shift below, or the top edge would move down instead
    // of up.
    pixelSize.second = std::abs(pixelSize.second);
    // The world file gives the centre of the upper-left pixel, while the quad needs its outer
    // corner. With pixels of 0.5 and a centre at (1000, 2000) the corner is (999.75, 2000.25).
    upperLeft.first -= 0.5 * pixelSize.first;
    upperLeft.second += 0.5 * pixelSize.second;

    // The image is decoded here, bottom row first as the texture wants it, so that a file that
    // opens but is no image is refused before anything of an earlier map changes.
    int width = 0;
    int height = 0;
    int channels = 0;
    // This setting is global to the library, so it is put back right after the load, lest other
    // images come out upside down.
    stbi_set_flip_vertically_on_load(1);
    // The 4 asks for RGBA whatever the file holds, which is the layout withRGBAData needs.
    stbi_uc* pixels = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
    stbi_set_flip_vertically_on_load(0);
    if (pixels == nullptr) {
        error = "The file '" + path.filename().string() + "' could not be read as a PNG image.\n";
        return false;
    }
    // The canvas works in single precision: an extent that is not a finite, non-empty window
    // there cannot be shown.
    const float mapWidth = static_cast<float>(pixelSize.first * width);
    const float mapHeight = static_cast<float>(pixelSize.second * height);
    const float left = static_cast<float>(upperLeft.first);
    const float top = static_cast<float>(upperLeft.second);
    // Also catches a map too small for its distance from the origin: near 1e9 neighbouring floats
    // lie 64 apart, so a width of 10 vanishes and left equals left + mapWidth. Comparisons with
    // NaN are false and are refused too.
    if (!(std::isfinite(left + mapWidth) && std::isfinite(top - mapHeight) &&
          left < left + mapWidth && top - mapHeight < top)) {
        // The decoded pixels must be freed on each way out: here on refusal, and below once the
        // texture is built.
        stbi_image_free(pixels);
        error =
            "A map extent that cannot be shown is specified in the basemap .pgw file, which is "
            "not supported by ZYFON.";
        return false;
    }
    std::shared_ptr<sre::Texture> texture =
        sre::Texture::create()
            .withRGBAData(reinterpret_cast<const char*>(pixels), width, height)
            .withName(path.string())
            .withFilterSampling(true)
            .withGenerateMipmaps(true)
            // The map does not repeat: its edges must not blend with the opposite ones.
            .withWrapUV(sre::Texture::Wrap::ClampToEdge)
            .build();
    stbi_image_free(pixels);

    // With the corner (999.75, 2000.25), 800 by 600 pixels of 0.5 span 400 by 300, so the centre
    // is (1199.75, 1850.25).
    const float centreX = left + mapWidth / 2.0f;
    const float centreY = top - mapHeight / 2.0f;
    // The first change to shared state: no refusal follows, so view and map change together. The
    // view becomes exactly the map's extent, given as left, bottom, right, top.
    g_graphicsWindow->Coordinates().Set(left, top - mapHeight, left + mapWidth, top);
    m_host.RequestCameraFit();

    std::shared_ptr<sre::Material> material = sre::Shader::getUnlitWithAlpha()->createMaterial();
    material->setTexture(texture);
    material->setColor(gui().viewPort->IsResultsMode() ? m_basemap.resultsColor
                                                       : m_basemap.inputColor);
    const glm::vec3 location(centreX, centreY, kBasemapDepth);
    // Half the extent on each axis, because the quad reaches one unit to either side of its
    // centre.
    const glm::vec3 scaling(mapWidth / 2.0f, mapHeight / 2.0f, 1.0f);
    m_basemap.baseMapCanvas = sre::Mesh::create()
                                  .withQuad(1.0f)
                                  .withLocation(location)
                                  .withScaling(scaling)
                                  .withMaterial(material)
                                  .build();
    m_basemap.baseMapTexture = std::move(texture);
    m_basemap.baseMapMaterial = std::move(material);
    // Kept untransformed: TransformBaseMapApply reads these two and must not write its results
    // back to them.
    m_basemap.baseMapLocation = location;
    m_basemap.baseMapScaling = scaling;
    m_basemap.baseMapLoaded = true;
    return true;
}

// The loaded flag is tested first because the canvas exists only after a successful load.
void BasemapPart::Draw(sre::RenderPass& pass) {
    if (!m_basemap.baseMapLoaded || !m_showBasemap || gui().console->InSectionMode()) return;
    m_basemap.baseMapCanvas->draw(pass);
}

// In section mode Draw leaves the map out anyway, so a toggle would show no effect; the user gets
// a message instead.
void BasemapPart::ToggleBasemap() {
    if (!m_basemap.baseMapLoaded) return;
    if (gui().console->InSectionMode()) {
        UserMessage("The basemap cannot be toggled in section mode.", "Error");
        return;
    }
    m_showBasemap = !m_showBasemap;
}

void BasemapPart::ApplyBasemapModeColour() {
    if (!m_basemap.baseMapLoaded) return;
    m_basemap.baseMapMaterial->setColor(gui().viewPort->IsResultsMode() ? m_basemap.resultsColor
                                                                        : m_basemap.inputColor);
}

// With auto-hide on, each call overrides what ToggleBasemap chose: hidden in results mode, shown
// in input mode. With it off, only the colour follows the mode.
void BasemapPart::FollowMode() {
    if (m_basemap.baseMapLoaded && m_autoHideBasemap) {
        m_showBasemap = !gui().viewPort->IsResultsMode();
    }
    ApplyBasemapModeColour();
}

// Keeps the window shut until there is a map, since applying a transform needs the canvas. Closing
// needs no map.
void BasemapPart::SetTransformBasemapOpen(bool open) {
    if (open && !m_basemap.baseMapLoaded) {
        UserMessage("Please load a basemap before transforming basemap.", "Error");
        open = false;
    }
    TransformBasemapDialogOpen() = open;
}

// Returns the percentage after clamping, which may differ from the one passed in. The colour keeps
// its alpha.
int BasemapPart::SetBasemapBrightness(bool resultsMode, int percent) {
    percent = std::clamp(percent, kMinBasemapBrightness, kMaxBasemapBrightness);
    int& setting = resultsMode ? s_resultsBasemapBrightness : s_inputBasemapBrightness;
    sre::Color& colour = resultsMode ? m_basemap.resultsColor : m_basemap.inputColor;
    setting = percent;
    colour = brightnessColour(percent, colour.a);
    // A setting for the mode not on screen is only stored; FollowMode brings it to the material
    // later.
    if (resultsMode == gui().viewPort->IsResultsMode()) ApplyBasemapModeColour();
    return percent;
}

int BasemapBrightness(bool resultsMode) {
    return resultsMode ? s_resultsBasemapBrightness : s_inputBasemapBrightness;
}

// Fits one scale and a translation to two point pairs. Moving (0, 0) to (100, 200) and (10, 20) to
// (120, 240) gives 2 on both axes and the translation (100, 200).
std::optional<BasemapPointTransform> BasemapTransformFromPoints(glm::vec2 current1,
                                                                glm::vec2 desired1,
                                                                glm::vec2 current2,
                                                                glm::vec2 desired2) {
    const float dx = current1.x - current2.x;
    const float dy = current1.y - current2.y;
    // The points must differ in both x and y, as each axis divides by its own difference. Two
    // points on a horizontal or vertical line give no result.
    if (dx == 0.0f || dy == 0.0f) return std::nullopt;
    const float sx = (desired1.x - desired2.x) / dx;
    const float sy = (desired1.y - desired2.y) / dy;
    BasemapPointTransform t;
    // If the axes disagree, their mean is used. The translation is averaged as well, so the
    // midpoint of the current points lands on that of the desired ones and the misfit is shared
    // equally.
    t.scale = (sx + sy) / 2.0f;
    t.translationX =
        ((desired1.x - t.scale * current1.x) + (desired2.x - t.scale * current2.x)) / 2.0f;
    t.translationY =
        ((desired1.y - t.scale * current1.y) + (desired2.y - t.scale * current2.y)) / 2.0f;
    return t;
}

// Scales about the coordinate origin, not the map's centre, and then shifts. With scale 2 and x
// translation 100, a centre at 1199.75 goes to 2499.5 and a half width of 200 becomes 400.
// Applying twice gives the same place. A map must be loaded.
bool TransformBaseMapApply() {
    BasemapState& map = gui().shell->Basemap();
    const std::shared_ptr<sre::Mesh>& baseMapCanvas = map.baseMapCanvas;
    SRE_LOG_ASSERT(baseMapCanvas != nullptr);
    const float s = baseMapScaleFactor;
    baseMapCanvas->setScaling(
        glm::vec3(map.baseMapScaling.x * s, map.baseMapScaling.y * s, map.baseMapScaling.z));
    // The map's points move; its depth beneath the model stays (a large factor would otherwise
    // carry the quad out of the camera's range, a negative one above the model's lines).
    baseMapCanvas->setLocation(glm::vec3(map.baseMapLocation.x * s + baseMapTranslation.x,
                                         map.baseMapLocation.y * s + baseMapTranslation.y,
                                         map.baseMapLocation.z));
    return true;
}

// Hands out the flag itself for writing; SetTransformBasemapOpen is the way in that checks for a
// map first.
bool& TransformBasemapDialogOpen() {
    return s_transformBasemapOpen;
}

void RequestTransformBasemapReposition() {
    s_transformBasemapRecentre = true;
}

// Must be given a real flag, as OK and Close write through it.
void BasemapPart::ShowTransformBasemapDialog(bool* open) {
    CenterNextWindow(&s_transformBasemapRecentre);
    const ImGuiStyle& style = ImGui::GetStyle();
    // Room for two fields with their labels and spacing; this caps the width, while the height
    // stays free to grow.
    const float maxWidth = 2.0f * CharsToPixelsX(kTransformFieldChars) +
                           2.0f * style.ItemInnerSpacing.x + style.ItemSpacing.x +
                           2.0f * style.WindowPadding.x + 2.0f * ImGui::CalcTextSize("x1p").x;
    ImGui::SetNextWindowSizeConstraints(ImVec2(0.0f, 0.0f), ImVec2(maxWidth, FLT_MAX));
    if (!ImGui::Begin("Transform Basemap", open, ImGuiWindowFlags_AlwaysAutoResize)) {
        // ImGui wants End after Begin even when Begin returns false.
        ImGui::End();
        return;
    }
    ImGui::Checkbox("Calculate Transformation from Points", &s_basemapCalculateFromPoints);
    // Runs before the fields below, so that copied values appear in them on the same show.
    if (s_basemapCalculateFromPoints) showCalculatedTransform();
    ImGui::Separator();
    ImGui::Text("Scale Factor:");
    ImGui::SetNextItemWidth(CharsToPixelsX(kTransformFieldChars));
    InputFloatField("##scale", &baseMapScaleFactor, kTransformFieldFormat);
    ImGui::Text("Translation:");
    transformFieldPair("x", &baseMapTranslation.x, "y", &baseMapTranslation.y);
    baseMapTranslation.z = 0.0f;
    ImGui::Checkbox("Show note on transformation", &s_basemapShowNote);
    if (s_basemapShowNote) {
        ImGui::TextUnformatted(
            "Note: the scale factor and trans-\n"
            "lation do not operate independently:\n"
            "the original coordinates are multi-\n"
            "plied by the scale factor before\n"
            "the translation is added. If you\n"
            "apply this transformation to the\n"
            "basemap '.pgw' file, you will need\n"
            "to multiply the upper-left coordinate\n"
            "by the scale factor before adding the\n"
            "translation.");
    }
    ImGui::Separator();
    const ImVec2 button = ImGuiButtonSize(3);
    // Apply leaves the window open for further tries, and OK applies and closes. Close undoes
    // nothing: the quad keeps its last applied transform and the fields keep their values.
    if (ImGui::Button("Apply", button)) TransformBaseMapApply();
    ImGui::SameLine();
    if (ImGui::Button("OK", button) && TransformBaseMapApply()) *open = false;
    ImGui::SameLine();
    if (ImGui::Button("Close", button)) *open = false;
    CloseOnEscape(open);
    ImGui::End();
}

}  // namespace aem
