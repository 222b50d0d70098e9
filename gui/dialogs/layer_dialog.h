// The "Layer" window: the aquifer as a column of layer buttons between boundary buttons. A click
// chooses the current layer or the current boundary (the leakage boundary: boundary n is the top
// of layer n, boundary n + 1 its bottom); a click on the first layer below the layers in use adds
// that layer after a Yes to "Add New Layer?". Its settings and its open flag live for the run.
#pragma once

#include <imgui.h>

#include <string>
#include <string_view>

namespace aem {

// The dialog's open flag (F3, the View menu).
bool& LayerDialogOpen();
// Draws the window for one frame.
void ShowLayerDialog(bool* open);

// The number of layer rows (never fewer than the layers in use); a larger count asks for a fit
// check of the window.
void SetLayersShown(int count);
int LayersShown();
// Whether the boundary below the lowest shown layer is drawn. Hiding it while it is current
// makes the top of the current layer current.
void SetShowBottomBoundary(bool show);
bool ShowBottomBoundary();
// The window goes to its home position (lower-left corner of the main window) at its next draw.
void RequestLayerDialogReposition();

// Makes the layer current, keeping the boundary when it touches the layer, else taking the
// engine's boundary for it; the engine adds the layer when it is the next new one.
void SelectLayer(int layer);

// The text of the dialog's message popup "Boundary Error", "Layer Error" or "Layer Information"
// as it was last opened (empty for another name).
std::string LayerDialogMessage(std::string_view popup);

// Flips the flag (the menus' toggles).
void ToggleBool(bool& flag);

// The sizes of a layer button and of a boundary button in pixels at the current font.
struct LayerButtonSizes {
    ImVec2 layer;
    ImVec2 boundary;
};
LayerButtonSizes LayerDialogButtonSizes();
// The dialog's item spacing in pixels.
ImVec2 LayerDialogItemSpacing();

}  // namespace aem
