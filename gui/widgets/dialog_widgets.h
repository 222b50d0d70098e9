// The widgets the object dialogs share: centring, a centred label with a number, the coordinate
// block, the standard field width and button sizes. Every size follows the font, so it scales
// with the display.
#pragma once

#include <imgui.h>

#include <complex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bridge/numbers.h"

namespace aem {

// Centres the next window on the main viewport: always while *recentre is set (then clears it),
// else only when the window first shows.
void CenterNextWindow(bool* recentre);
// The text centred in the window; its width in pixels.
float CenteredLabel(const std::string& text);
// The text followed by the integer, centred in the window; its width in pixels.
float CenteredLabelWithInt(const char* text, int value);
// Gives the keyboard focus to the next widget when the window first shows and nothing is active.
void FocusFirstFieldOnAppear();
// One of n buttons filling a row of the width (the available width for 0).
ImVec2 ImGuiButtonSize(int buttonsAcross, float width = 0.0f);
// The label centred ("Coordinates:" when empty) and two fields "x" and "y" editing the point,
// each showing its whole number in the fewest digits that give it back; the width the block
// takes.
float InputCoordinates(std::complex<double>* point, const char* label);
// The standard width of an input field: 13.2 character widths.
float InputFieldWidth();
// Every dialog's number fields. The field shows its value as a model file writes a number: in
// the format where that reads back the value the field holds, else in the fewest digits that do
// (zyfon::scriptNumber), so that two values the field tells apart never show alike. The text
// typed in it is read as the engine reads a number word (readEngineNumber), so a field refuses
// what a command line refuses: a typing slip ("8OO", "1.5.3", "3-4"), no number ("inf", "nan")
// and a number the field cannot hold ("1e39" or "1e-46" in single precision, "1e309"). The field
// then keeps the value it had before the edit, and once it is left an "Error" message says so.
// True when the value changed.
bool InputFloatField(const char* label, float* value, const char* format = "%.3f",
                     ImGuiInputTextFlags flags = 0);
// A field of a value the engine keeps in the precision `kept`: it holds what is typed as the
// engine keeps it.
bool InputDoubleField(const char* label, double* value, const char* format = "%.6f",
                      ImGuiInputTextFlags flags = 0, zyfon::KeptAs kept = zyfon::KeptAs::kDouble);
// The same for a whole number (readEngineInteger: "60x", "1.5", "3-4" are refused), with "-" and
// "+" buttons that change it by the step (the fast step while Ctrl is held).
bool InputIntField(const char* label, int* value, int step, int stepFast);

// A toggle of a menu, ticked while the flag is set, that leaves the menu open when clicked; true
// on the click that flipped the flag.
bool StayOpenToggle(const char* label, bool* flag);

// A dialog's "OK" refused for what some fields hold. The dialog stays open and keeps every field
// as typed, so that only the refused ones need a change; the message gives the reason and names
// those fields by their labels as the dialog shows them.
std::string RefusedFieldsText(std::string_view reason, const std::vector<std::string>& fields);
// The same text as an "Error" message.
void RefuseDialogFields(std::string_view reason, const std::vector<std::string>& fields);

}  // namespace aem
