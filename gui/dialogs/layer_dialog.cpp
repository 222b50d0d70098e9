/*
 * Draws the aquifer as a column of buttons, boundaries and layers in turn from the top down, and
 * makes the clicked one current. Boundary i is the top of layer i and boundary i + 1 its bottom,
 * so n layers have n + 1 boundaries. ShowLayerDialog copies the current layer and boundary from
 * ModelValues, settles the number of rows, draws the buttons, and then handles the answer to the
 * add-layer question and the message popups. A choice is written to ModelValues before the dialog
 * host is told of it. The state between frames is held in this file's static variables.
 */
#include "gui/dialogs/layer_dialog.h"

#include <algorithm>
#include <string>

#include "gui/bridge/aquifer_routines.h"
#include "gui/dialogs/dialog_host.h"
#include "gui/dialogs/gui.h"
#include "gui/families/array_container.h"
#include "gui/model/model_values.h"
#include "gui/widgets/console_port.h"
#include "gui/widgets/hover_tooltip.h"
#include "gui/widgets/misc.h"
#include "gui/widgets/view_port.h"
#include "sre/ImGuiAddOn.h"

namespace aem {

namespace {

const char* kAddNewLayerQuestion = "Add New Layer?";
const char* kBoundaryErrorPopup = "Boundary Error";
const char* kLayerErrorPopup = "Layer Error";
const char* kLayerInformationPopup = "Layer Information";

// Sizes in character cells.
constexpr float kLayerCellWidthChars = 4.44f;
constexpr float kLayerCellHeightChars = 1.54f;
const ImVec2 kLayerItemSpacingChars(0.6f, 0.3f);
const ImVec2 kLayerWindowPaddingChars(0.7f, 0.3f);

bool s_layerDialogOpen = false;
int s_layersShown = 3;
bool s_showBottomBoundary = true;
bool s_layerResizeRequested = false;
bool s_layerPlaceAgain = false;
ImVec2 s_layerPlaceAgainPosition(0.0f, 0.0f);
bool s_layerReposition = false;
int s_currentLayer = 1;
int s_currentBoundary = 1;
// Kept from the click until the question is answered, which takeAddLayerAnswer checks while the
// window is shown.
int s_pendingNewLayer = 0;
std::string s_boundaryErrorText;
std::string s_layerErrorText;
std::string s_layerInformationText;
// The message popup on screen until its OK is clicked.
std::string s_layerPopupShown;

// Remembers the name so that showLayerMessages can open the popup again. There is one slot, so a
// newer message replaces the older one in it.
void openLayerPopup(const char* name) {
    s_layerPopupShown = name;
    OpenNamedPopup(name);
}

// The row count for the layers in use and the current boundary.
void settleLayerRows() {
    const int inUse = ENGNaqnlayers();
    // The rows grow to the layers in use but do not shrink here: with 3 shown and 5 in use, 5 are
    // shown. This comes before the test below, which depends on the new count.
    if (inUse > s_layersShown) {
        s_layersShown = inUse;
        s_layerResizeRequested = true;
    }
    // The current boundary must stay visible: with 3 layers shown, boundary 4 as the current one
    // brings the hidden bottom row back.
    if (!s_showBottomBoundary && s_currentBoundary == s_layersShown + 1) {
        s_showBottomBoundary = true;
        s_layerResizeRequested = true;
    }
}

std::string separatingBedNote(int boundary) {
    // Boundary 1 lies above the first layer and has no separating bed; boundary 3 is bed 2,
    // between layers 2 and 3.
    return boundary > 1 ? "\n(separating bed " + std::to_string(boundary - 1) + ")" : "";
}

std::string boundaryTooltip(int i, bool on) {
    const std::string layer = std::to_string(s_currentLayer);
    if (on) {
        return "Current aquifer boundary is " + gui().values->ATopCurrent() + " of layer " + layer +
               separatingBedNote(i);
    }
    if (i == s_currentLayer)
        return "Set aquifer boundary to top of layer " + layer + separatingBedNote(i);
    if (i == s_currentLayer + 1) {
        return "Set aquifer boundary to bottom of layer " + layer + separatingBedNote(i);
    }
    // Reached for boundaries that do not touch the current layer. An inner boundary belongs to two
    // layers, so boundary 2 names "1 or 2"; the first and last belong to one layer each.
    std::string text = "Set this boundary by switching to layer ";
    if (i == 1) return text + "1";
    if (i == s_layersShown + 1) return text + std::to_string(s_layersShown);
    return text + std::to_string(i - 1) + " or " + std::to_string(i);
}

void boundaryButton(int i, ImVec2 size) {
    bool on = i == s_currentBoundary;
    // ImGui does not display what follows "##" but uses it for the ID, so the buttons carry no
    // text and still differ from each other.
    const std::string label = "##" + std::to_string(i);
    if (ToggleButton(label, &on, size)) {
        // A boundary touches the current layer when it has the layer's number or the next one:
        // boundaries 2 and 3 for layer 2.
        if ((on && i == s_currentLayer) || i == s_currentLayer + 1) {
            s_currentBoundary = i;
            gui().values->PutBoundary(i);
            gui().dialogHost->LayerChanged();
        } else if (on) {
            // Put back so that the tooltip below does not describe the refused boundary as the
            // current one.
            on = false;
            s_boundaryErrorText =
                "The selected aquifer boundary must be in contact with the current aquifer "
                "layer.\n\nPlease select the desired layer first, then select the boundary.";
            openLayerPopup(kBoundaryErrorPopup);
        }
    }
    TooltipAfterDelay("Layer/boundary" + label, boundaryTooltip(i, on));
}

void layerButton(int i, ImVec2 size) {
    bool on = i == s_currentLayer;
    const std::string label = std::to_string(i);
    if (ToggleButton(label, &on, size) && on) {
        // Layers are added one at a time, directly below the last. With 2 in use, a click on 2
        // selects it, 3 asks whether to add it, and 4 reports that Layer 3 must come first.
        const int inUse = ENGNaqnlayers();
        if (i == inUse + 1) {
            s_pendingNewLayer = i;
            UserQuestion("This will add Layer " + label + " to the model.\n\nAre you sure?",
                         kAddNewLayerQuestion);
        } else if (i <= inUse) {
            SelectLayer(i);
        } else {
            s_layerErrorText = "Layer " + std::to_string(inUse + 1) +
                               " must be added before adding Layer " + label + ".";
            openLayerPopup(kLayerErrorPopup);
        }
    }
    TooltipAfterDelay("Layer/layer" + label,
                      on ? "Current aquifer layer is " + std::to_string(s_currentLayer)
                         : "Set aquifer layer to " + label);
}

void takeAddLayerAnswer() {
    // Only an answer of 0 goes on to the new layer. No separate call here adds it: selecting the
    // pending number is the one step before the notice.
    if (gui().viewPort->GetQuestionAnswer(kAddNewLayerQuestion) != 0) return;
    SelectLayer(s_pendingNewLayer);
    const std::string n = std::to_string(s_pendingNewLayer);
    s_layerInformationText = "Layer " + n +
                             " has been added to the model.\n\nPlease set the aquifer properties "
                             "and reference point for Layer " +
                             n + " with the +AQ and +RP tools.";
    openLayerPopup(kLayerInformationPopup);
}

void showLayerMessages() {
    // A popup the UI closed by itself (the question's popup closing on the same frame) opens
    // again: it leaves the screen only through its OK.
    if (!s_layerPopupShown.empty() && !ImGui::IsPopupOpen(s_layerPopupShown.c_str())) {
        OpenNamedPopup(s_layerPopupShown);
    }
    bool showOk = true;
    const std::pair<const char*, const std::string*> popups[] = {
        {kBoundaryErrorPopup, &s_boundaryErrorText},
        {kLayerErrorPopup, &s_layerErrorText},
        {kLayerInformationPopup, &s_layerInformationText}};
    for (const auto& [name, text] : popups) {
        // The name is cleared once the popup reports its OK; otherwise the test above would open
        // the popup again on the next frame.
        if (ShowMessagePopup(name, *text, &showOk, nullptr)) s_layerPopupShown.clear();
    }
}

}  // namespace

bool& LayerDialogOpen() {
    return s_layerDialogOpen;
}

ImVec2 LayerDialogItemSpacing() {
    return CharsToPixels(kLayerItemSpacingChars);
}

// Both sizes share the width of two cells plus the gap between them, and the second is half as
// tall. Cells of 40 by 20 pixels with a gap of 6 give 86 by 20 and 86 by 10. The lower limit keeps
// a cell at least two separator borders wide and high.
LayerButtonSizes LayerDialogButtonSizes() {
    const float least = 2.0f * SeparatorTextBorderSize();
    const float w = std::max(CharsToPixelsX(kLayerCellWidthChars), least);
    const float h = std::max(CharsToPixelsY(kLayerCellHeightChars), least);
    const float width = 2.0f * w + LayerDialogItemSpacing().x;
    return {ImVec2(width, h), ImVec2(width, h / 2.0f)};
}

void SetLayersShown(int count) {
    if (count == s_layersShown) return;
    // Only added rows can push the window past the lower edge, so fewer rows ask for no check. A
    // count below the layers in use is raised again at the next draw.
    if (count > s_layersShown) s_layerResizeRequested = true;
    s_layersShown = count;
}

int LayersShown() {
    return s_layersShown;
}

void SetShowBottomBoundary(bool show) {
    if (show == s_showBottomBoundary) return;
    s_showBottomBoundary = show;
    if (show) {
        s_layerResizeRequested = true;
        return;
    }
    ModelValues& values = *gui().values;
    // A hidden bottom row cannot stay current, or settleLayerRows would show it again. The
    // boundary moves to the top of the current layer, which has the layer's own number: from 4 to
    // 3 on layer 3.
    if (values.Boundary() == s_layersShown + 1) {
        values.PutBoundary(values.Layer());
        if (gui().arrays != nullptr) gui().arrays->Draw();
    }
}

bool ShowBottomBoundary() {
    return s_showBottomBoundary;
}

void RequestLayerDialogReposition() {
    s_layerReposition = true;
}

// Gives the text last set for the popup, also after it was closed; an unknown name gives an empty
// string.
std::string LayerDialogMessage(std::string_view popup) {
    if (popup == kBoundaryErrorPopup) return s_boundaryErrorText;
    if (popup == kLayerErrorPopup) return s_layerErrorText;
    if (popup == kLayerInformationPopup) return s_layerInformationText;
    return {};
}

void ToggleBool(bool& flag) {
    flag = !flag;
}

void SelectLayer(int layer) {
    ModelValues& values = *gui().values;
    values.PutILayer(layer);
    s_currentLayer = layer;
    // A boundary that also touches the new layer is kept: going from layer 2 to 3 with boundary 3
    // turns the old bottom into the new top. Otherwise the boundary is read from the model, after
    // PutILayer has run.
    if (s_currentBoundary != layer && s_currentBoundary != layer + 1) {
        s_currentBoundary = values.Boundary();
    }
    values.PutBoundary(s_currentBoundary);
    gui().dialogHost->LayerChanged();
}

void ShowLayerDialog(bool* open) {
    // The pivot makes a position mean the window's lower left corner, so the default place is the
    // bottom left of the view.
    const ImVec2 pivot(0.0f, 1.0f);
    if (s_layerPlaceAgain) {
        PlaceNextWindowOnce(s_layerPlaceAgainPosition, &s_layerPlaceAgain, pivot);
    } else {
        PlaceNextWindowOnce(ImVec2(0.0f, static_cast<float>(gui().viewPort->WindowSize().y)),
                            &s_layerReposition, pivot);
    }
    ImGuiWindowFlags flags = ImGuiWindowFlags_AlwaysAutoResize;
    // A window that appears would otherwise take the keyboard focus from the console.
    if (gui().console->HasFocus()) flags |= ImGuiWindowFlags_NoFocusOnAppearing;
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, LayerDialogItemSpacing());
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, CharsToPixels(kLayerWindowPaddingChars));
    const bool shown = ImGui::Begin("Layer", open, flags);
    if (shown) {
        const LayerButtonSizes sizes = LayerDialogButtonSizes();
        // Read again on each shown frame, since the model's values can also change outside this
        // dialog.
        s_currentLayer = gui().values->Layer();
        s_currentBoundary = gui().values->Boundary();
        settleLayerRows();
        // The last pass draws just the bottom boundary, if it is shown: 3 layers give boundary 1,
        // layer 1 and so on to layer 3, then boundary 4.
        for (int i = 1; i <= s_layersShown + 1; ++i) {
            if (i > s_layersShown && !s_showBottomBoundary) break;
            boundaryButton(i, sizes.boundary);
            if (i > s_layersShown) break;
            layerButton(i, sizes.layer);
        }
        if (s_layerResizeRequested) {
            const ImVec2 cursor = ImGui::GetCursorScreenPos();
            const float displayHeight = ImGui::GetIO().DisplaySize.y;
            // The cursor stands below the last row. If that is at 1100 on a display 1080 high, the
            // next frame sets the window's lower edge at 1080. Taking off the padding gives the
            // window's left edge, and must happen while the pushed padding is still in force.
            if (cursor.y > displayHeight) {
                s_layerPlaceAgain = true;
                s_layerPlaceAgainPosition =
                    ImVec2(cursor.x - ImGui::GetStyle().WindowPadding.x, displayHeight);
            }
            s_layerResizeRequested = false;
        }
    }
    // Both pushes are undone whether or not the window is shown, and before the popups, which then
    // use the normal spacing. ImGui likewise needs End after each Begin, whatever Begin returned.
    ImGui::PopStyleVar(2);
    if (shown) {
        // The answer comes first, so that the notice it opens is handled by showLayerMessages in
        // the same frame.
        takeAddLayerAnswer();
        showLayerMessages();
        CloseOnEscape(open);
    }
    ImGui::End();
}

}  // namespace aem
