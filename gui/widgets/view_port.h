// What the model, the tools, the dialogs and the widgets need of the view: its messages and
// questions to the user, the Escape key, the window's size and menu bar, the bracket around an
// update of the model objects and the view's modes. The view implements it and hands it down: to
// the model container (and so to the families' parts and their objects), to the tool palettes and
// to the message helpers (InstallMessageView); code below the shell never sees the view itself.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace aem {

class ViewPort {
  public:
    virtual ~ViewPort() = default;

    // User messages and questions.
    virtual void ShowUserMessage(std::string_view text, std::string_view title, bool insertAtFront,
                                 bool waitForUser, bool showOk, bool* stillBusy) = 0;
    virtual int AskUserQuestion(std::string_view text, std::string_view title) = 0;
    virtual int GetQuestionAnswer(const std::string& name) = 0;
    virtual std::string GetUniqueMessageName(std::string_view title) const = 0;
    virtual bool MessagesPending() const = 0;
    virtual std::vector<std::string> PendingQuestionNames() const = 0;

    // The Escape key, pressed and not yet taken.
    virtual bool EscapePressed() const = 0;
    virtual void SetEscapePressed(bool pressed) = 0;

    // The window's size in pixels; the height of the main menu bar while it is shown, else 0.
    virtual glm::ivec2 WindowSize() const = 0;
    virtual float MenuBarHeight() const = 0;

    // Around an update of the model objects.
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;

    // The view's state and modes.
    virtual bool IsReady() const = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsInputMode() const = 0;
    virtual bool IsResultsMode() const = 0;
    // The input palette's current tool has the label.
    virtual bool IsInputToolCurrent(std::string_view label) const = 0;
};

}  // namespace aem
