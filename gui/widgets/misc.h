// Small helpers the whole front end shares: the user-message front ends, the checked
// conditions of the front end's own code, window placement in character cells and frame pushing.
#pragma once

#include <imgui.h>

#include <string_view>

namespace aem {

class ViewPort;

// The view that shows the messages and questions below and takes the Escape key for the windows
// that close on it: the view installs itself when it is made and removes itself (null) when it
// ends. Without one, messages are dropped, questions stay unanswered (2) and Escape closes nothing.
void InstallMessageView(ViewPort* view);

// Queues a message on the view (titles "Error" and "Information" are the common ones).
void UserMessage(std::string_view text, std::string_view title, bool insertAtFront = false,
                 bool waitForUser = true, bool showOk = true, bool* stillBusy = nullptr);
// Asks a Yes/No question: 0 Yes, 1 No, 2 not answered.
int UserQuestion(std::string_view text, std::string_view title);

// An internal consistency check: a failed one stops an event recording in progress, reports the
// expression with the function, the source and the line, and ends the program with exit code 1.
void Check(bool ok, const char* expression, const char* function, const char* file, int line);

// Places the next window at `position` with `pivot`: every frame while *replace is set (then
// clears it), else only when the window has no position yet.
void PlaceNextWindowOnce(ImVec2 position, bool* replace, ImVec2 pivot);
void PlaceAndSizeNextWindow(ImVec2 position, ImVec2 size, bool* replace, ImVec2 pivot);
// Begins a dialog window that sizes itself, at most `widthChars` character cells wide, placed
// `leftChars` cells from the left just below the menu bar (again while *replace is set); false,
// with the window ended, when it is collapsed.
bool BeginDialogBelowMenu(const char* title, bool* open, float widthChars, float leftChars,
                          bool* replace);
// Closes the current window (clears *open) when Escape was pressed while it has focus.
void CloseOnEscape(bool* open);
// Ten frames drawn at once, so that something just queued is on the screen before long work.
void DrawFramesNow();

}  // namespace aem
