// The command console's side of the engine's line protocol, shared by the window's console and
// the headless front end.
//
// The engine reads every input line from the console. An engine run is fed first the re-entry
// path of the menu the engine was last in (the tokens the engine reported through SETGUIENTRYPATH,
// "check#well#" gives "check" and "well"), then the command, and, when no command is left, the
// return path "ret#ret#ret#ret#ret#" that walks the engine back to its main menu, where a line
// read while a path is followed ends the run. GUIFOLLOWSPATH is true exactly while a path is fed.
// When the engine asks for a line in User mode and no command is stored, the console waits for one
// (waitForUserCommand): the window runs its event sub-loop until a line is typed, the headless
// front end takes the next line of its source. A wait that ends without a line (the window's user
// clicked elsewhere, the source ended) answers that read with the return path's first token: the
// engine walks back out from there, and where it was owed a line rather than reading a menu's
// command, it drops the entry that line was owed to and says so (GUIENTRYDROPPED,
// engine/command/linegate.h); the console then shows where the line typed next goes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zyfon::frontend {

// Which lines the next engine read receives.
enum class Entry : std::int32_t {
    EntryPath = 0,   // the tokens of the engine's re-entry path
    ReturnPath = 1,  // the tokens of the return path
    User = 2,        // the stored command
};

// Text to the engine's integer string: one code per character, at most `capacity` of them. A
// longer text is cut, and the installed front end shows the whole text and what it was cut to in
// an "Error" message.
std::vector<std::int32_t> stringToIntString(std::string_view text, std::size_t capacity);
// The engine's integer string to text: the lowest byte of each code.
std::string intStringToString(const int* codes, int length);

class ConsoleProtocol {
  public:
    // The return path: five "ret" tokens, each leaving one menu level.
    static constexpr std::string_view kReturnPath = "ret#ret#ret#ret#ret#";
    // File paths longer than this are shown on the console's "switch" line by their file name.
    static constexpr std::size_t kLongPath = 72;
    // The line a prompt display hands the menu or loop the entry path leads to: a comment, which
    // every prompt passes over, so that it writes its prompt once more; the console does not
    // show it.
    static constexpr std::string_view kPromptLine = "*";

    virtual ~ConsoleProtocol() = default;

    // The "switch" command that loads a file through the engine's SWITCH menu, as the console
    // shows it: the whole path, or for a long path a placeholder and the file name (the engine
    // takes the whole path through GETGUIFILENAME while the file loads).
    static std::string loadCommand(const std::filesystem::path& file);

    // The answer to every engine read (READGUIALINE).
    std::string pullAndPrepareCommand();
    // Switches the entry mode at the start of every read and after every run.
    void updateGuiEntry();

    Entry entry() const { return entry_; }
    // Switches the entry mode; a path is then fed from its start.
    void setEntry(Entry entry);
    bool followsPath() const { return entry_ != Entry::User; }
    void setEntryPath(std::string path) { entryPath_ = std::move(path); }
    // The path of the menu the engine was last in, as SETGUIENTRYPATH reported it.
    const std::string& entryPath() const { return entryPath_; }
    // The characters of the path fed so far: the end of the last token handed out.
    std::size_t pathIndex() const { return pathIndex_; }

    // The command the engine receives at its next read in User mode.
    void setCommand(std::string command);
    bool takeCommand(std::string& command);
    bool commandPending() const { return commandValid_; }
    void dropCommand();

    // Engine writes: an output-unit line (shown only in User mode, so the paths' menu traffic
    // stays invisible), an error-unit line, one character (a carriage return becomes a line end).
    void addEngineLine(std::string_view line);
    void echoCommand(std::string_view line);
    void putCharacter(int code);

    // Engine error writes counted since the last reset (one per error write).
    int countError() { return ++errorCount_; }
    int errorCount() const { return errorCount_; }
    void resetErrorCount() { errorCount_ = 0; }
    // Forgets the errors counted since the return path began: the engine refused every "ret" of
    // it, and the front end reports that refusal once in its own words.
    void uncountReturnPath() { errorCount_ = errorsBeforeReturnPath_; }
    // Error-unit lines collected since they were last cleared; suppressed ones are collected
    // without being shown.
    const std::vector<std::string>& errorLines() const { return errorLines_; }
    void clearErrorLines() { errorLines_.clear(); }
    void setSuppressErrorOutput(bool suppress) { suppressErrorOutput_ = suppress; }
    bool promptNeeded() const { return promptNeeded_; }
    void setPromptNeeded(bool needed) { promptNeeded_ = needed; }
    // GUIENTRYDROPPED: the engine dropped the entry that the read withdrawn was owed to; the
    // console's last prompt is not where the line typed next goes, so the prompt is shown again.
    void entryDropped() { promptNeeded_ = true; }

    // File loading: prepares the "switch" command of a load and the state SWITCH asks for, and
    // hands the engine the whole path when it asks (GETGUIFILENAME).
    void beginFileLoad(const std::filesystem::path& file);
    void endFileLoad();
    void sendPendingFilePath();
    // The message a load with engine errors ends with; empty when there were none.
    std::string fileLoadReport() const;

    // State the engine's runs and the callbacks read and write.
    bool insideEngine = false;    // an engine run started by the console is in progress
    bool initializing = false;    // the engine's initialise pass is running
    bool prompting = false;       // the engine prints its current menu's prompt
    bool runningCommand = false;  // a caller's command runs; the engine does not wait for lines
    bool loadingFile = false;     // a file loads through SWITCH
    bool inTrace = false;         // the engine waits in TRACE input
    bool inSectionMode = false;   // a cross-section is shown
    bool inSectionInput = false;  // the engine waits in TRACE section input

    // SETGUISECTIONINPUT: the engine enters or leaves TRACE section input. A console that keeps a
    // repeatable TRACE command forgets it here.
    virtual void setInSectionInput(bool value) { inSectionInput = value; }

  protected:
    // Waits until a command is stored or no command will come; the caller then takes it.
    virtual void waitForUserCommand() = 0;
    // The return path is used up and the engine still asks: the engine refuses to leave the menu
    // it is in (its RETURN), and no input of this run can answer. The front end ends the run.
    [[noreturn]] virtual void returnPathExhausted() = 0;
    // What the console shows.
    virtual void showOutputLine(std::string_view line) = 0;
    virtual void showErrorLine(std::string_view line) = 0;
    virtual void showCharacter(char c) = 0;

  private:
    std::string pullNextEntryCommand();

    Entry entry_ = Entry::User;
    std::size_t pathIndex_ = 0;
    std::string entryPath_;
    std::string command_;
    bool commandValid_ = false;
    std::filesystem::path pendingFilePath_;
    int errorCount_ = 0;
    int errorsBeforeReturnPath_ = 0;
    std::vector<std::string> errorLines_;
    bool suppressErrorOutput_ = false;
    bool promptNeeded_ = false;
};

}  // namespace zyfon::frontend
