#pragma once

// Additions to Dear ImGui used all over the front end: sizes in character cells, the standard
// modal popups, a centred text line and a framed toggle button. They act on the current UI
// context and must be called between the frame's begin and end.

#include <imgui.h>

#include <string_view>

// The character cell: x the width of "EEEE" divided by 4, y one text line.
ImVec2 CharacterSize();
// Character counts to whole pixels, per component (0 keeps its automatic meaning).
ImVec2 CharsToPixels(ImVec2 chars);
float CharsToPixelsX(float chars);
float CharsToPixelsY(float chars);

void OpenNamedPopup(std::string_view name);
// True while one of the kit's modal popups is open: shown on the UI's current frame (between
// frames, the last one) and not closed on it. Combos, menus and context popups do not count.
bool IsModalPopupOpen();

// A centred modal message; with *showOk an "OK" button closes it, without one it closes on the
// first frame on which *stillBusy is false. True on the frame on which it closes.
bool ShowMessagePopup(std::string_view name, std::string_view text, bool* showOk, bool* stillBusy);
void ShowOkPopup(std::string_view name, std::string_view text);
// 0 Yes, 1 No, 2 not answered yet.
int ShowYesNoPopup(std::string_view name, std::string_view text);

void TextCentered(std::string_view text);
// The width of the frame lines of ToggleButton: the style's separator-text border size.
float SeparatorTextBorderSize();
// A framed button that flips *value when clicked (true on that frame). Size (0, 0) fits the label.
bool ToggleButton(std::string_view label, bool* value, ImVec2 size);

// A malloc'ed copy (free it with free); null for null.
char* DuplicateCString(const char* text);
