// The headless front end: a second implementation of every bridge callback (engine/bridge/
// callbacks.h), used by zyfon-batch, the tests and the benchmarks.
//
// It plays the window's command console towards the engine: each engine run is fed first the
// re-entry path of the menu the engine was last in, then the user's lines, and, when no line is
// left, the return path "ret#ret#ret#ret#ret#" that walks the engine back to its main menu, where
// the run ends. GUIFOLLOWSPATH is true exactly while a path is fed. User lines come from a
// LineSource (standard input, a file or a list of lines) and are taken the moment the engine asks,
// as lines typed while the engine waits. Engine text that the window's console would show goes
// to an output stream and, optionally, into an in-memory transcript; drawing and canvas calls go
// into a DrawLog. The other callbacks answer as the window does when no window, tool or model
// container is there to ask.
//
// There is one engine per process, so there is one front end: headless().
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zyfon::batch {

// Where the console takes the user's lines from.
class LineSource {
  public:
    virtual ~LineSource() = default;
    // The next line without its line end, or nothing at the end of the input.
    virtual std::optional<std::string> next() = 0;
};

// Lines of a stream (standard input, a file).
class StreamLineSource : public LineSource {
  public:
    explicit StreamLineSource(std::istream& in) : in_(in) {}
    std::optional<std::string> next() override;

  private:
    std::istream& in_;
};

// A fixed list of lines.
class ListLineSource : public LineSource {
  public:
    explicit ListLineSource(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    std::optional<std::string> next() override;

  private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
};

// One recorded call of the front end: the callback's name without its leading E (as the engine's
// stub is named) and its numeric arguments in order. Points give two values (x, y); a marker
// gives x, y, size and the character code.
struct FrontEndCall {
    std::string name;
    std::vector<double> values;

    bool operator==(const FrontEndCall&) const = default;
};

// The drawing and canvas calls of the engine, for plot tests: kept in memory, written as text
// lines ("DRAWGUILINE 1 2") to a dump stream, or both.
class DrawLog {
  public:
    void record(std::string_view name, std::vector<double> values = {});
    void clear() { calls_.clear(); }
    const std::vector<FrontEndCall>& calls() const { return calls_; }
    // Only the calls of one name.
    std::vector<FrontEndCall> calls(std::string_view name) const;

    void setKeepInMemory(bool keep) { keep_ = keep; }
    void setDump(std::ostream* dump) { dump_ = dump; }
    void flush();
    static void writeText(std::ostream& out, const FrontEndCall& call);

  private:
    std::vector<FrontEndCall> calls_;
    bool keep_ = true;
    std::ostream* dump_ = nullptr;
};

// What the console showed, line by line, with the kind of each line.
enum class Channel {
    Output,   // a line of the engine's output or message units
    Error,    // a line of the engine's error unit
    Message,  // a message the window would show in a box (error boxes, unsupported commands)
    Fatal,    // the text of the fatal stop
};

struct TranscriptLine {
    Channel channel;
    std::string text;
};

// The engine asked for a line after the return path was used up: a question that no input is
// left to answer. The run ends instead of waiting forever.
class InputExhausted : public std::runtime_error {
  public:
    InputExhausted() : std::runtime_error("the engine asked for more input than there is") {}
};

// The engine's fatal stop, thrown instead of ending the process when the front end is set to.
class FatalStop : public std::runtime_error {
  public:
    explicit FatalStop(const std::string& text) : std::runtime_error(text) {}
};

// The console's entry mode: which lines the next engine read receives.
enum class Entry {
    EntryPath = 0,   // the tokens of the engine's re-entry path
    ReturnPath = 1,  // the tokens of "ret#ret#ret#ret#ret#"
    User = 2,        // the user's lines
};

class HeadlessFrontEnd {
  public:
    // The return path: five "ret" tokens, each leaving one menu level.
    static constexpr std::string_view kReturnPath = "ret#ret#ret#ret#ret#";
    // File paths longer than this are shown on the console's "switch" line by their file name.
    static constexpr std::size_t kLongPath = 72;

    // Puts every setting and every piece of state back to the start of a program.
    void reset();

    // Settings.
    void setOutput(std::ostream* out) { out_ = out; }  // null: console text is not written
    void setKeepTranscript(bool keep) { keepTranscript_ = keep; }
    void setFatalStopThrows(bool throws) { fatalStopThrows_ = throws; }
    DrawLog& drawLog() { return drawLog_; }
    // The engine entry the runs call with the mode (1 set-up, 2 initialise, 0 run): the engine's
    // guisetup (HeadlessSession sets it), or a scripted engine in tests of the console protocol.
    void setEngineEntry(std::function<void(std::int32_t)> entry) {
        engineEntry_ = std::move(entry);
    }

    // Engine runs, as the window's console starts them.
    void setUpEngine();  // set-up pass; the front end is ready afterwards
    void startEngine();  // initialise pass (reads "Initaem.dat" when present)
    // The user's lines, from the engine's current menu, until the source ends.
    void runUserLines(LineSource& lines);
    // Loads a command file through SWITCH as the window's file loading does: the engine reads it
    // as a nested command file, with the file's whole path whatever its length.
    void loadFile(const std::filesystem::path& file);
    // Sets the HELP prefix with SWITCH PREF HELP, without showing the menu traffic. False (and
    // nothing run) when the directory cannot be written as one word of one command line.
    bool setHelpPrefix(const std::filesystem::path& directory);

    // What the front end saw.
    const std::vector<TranscriptLine>& transcript() const { return transcript_; }
    void clearTranscript() { transcript_.clear(); }
    // The transcript as text, one line per entry, each ended by a line feed.
    std::string transcriptText() const;
    const std::vector<std::string>& modelLines() const { return modelLines_; }
    const std::vector<FrontEndCall>& events() const { return events_; }
    bool stopRequested() const { return stopRequested_; }
    int errorCount() const { return errorCount_; }
    int yieldCount() const { return yields_; }
    Entry entry() const { return entry_; }

    // The line the engine receives at its next read in User mode, before any user line.
    void setCommand(std::string command) { command_ = std::move(command); }

    // Callback services (callbacks.cpp).
    std::string pullAndPrepareCommand();
    void setEntryPath(std::string path) { entryPath_ = std::move(path); }
    bool followsPath() const { return entry_ != Entry::User; }
    void addEngineLine(std::string_view line);
    void echoCommand(std::string_view line);
    void appendCharacter(int code);
    void showMessage(std::string_view text);
    [[noreturn]] void fatalStop(std::string_view text);
    void sendPendingFilePath();
    void writeModelLine(std::string_view line) { modelLines_.emplace_back(line); }
    void event(std::string_view name, std::vector<double> values = {});
    int countError() { return ++errorCount_; }
    void countYield() { ++yields_; }
    // The text as integer codes, cut to `capacity` characters; a longer text is shown whole in a
    // message together with what it was cut to.
    std::vector<std::int32_t> toIntString(std::string_view text, std::size_t capacity);

    // State the callbacks read and write.
    bool ready = false;
    int calculating = 0;  // depth of the calculating message (solves, file loading)
    bool inTrace = false;
    bool inSectionMode = false;
    bool inSectionInput = false;
    bool aqAuto = true;
    int aqOrder = 6;
    int aqOverspec = 4;
    int gridType = 0;
    int gridSize = 0;
    bool loadingFile = false;
    void requestStop() { stopRequested_ = true; }

    // Switches the entry mode; a path is then fed from its start.
    void setEntry(Entry entry);

  private:
    void updateEntry();
    std::string pullNextEntryCommand();
    void writeLine(Channel channel, std::string_view text);
    // One run of the engine's command loop, bracketed as the console brackets it.
    void runEngine(std::int32_t mode);

    std::function<void(std::int32_t)> engineEntry_;
    std::ostream* out_ = nullptr;
    bool keepTranscript_ = true;
    bool fatalStopThrows_ = false;
    bool charactersPending_ = false;  // characters were appended after the last line end
    bool muted_ = false;              // the front end's own set-up commands show nothing

    Entry entry_ = Entry::User;
    std::size_t pathIndex_ = 0;
    std::string entryPath_;
    std::optional<std::string> command_;
    LineSource* userLines_ = nullptr;
    bool insideEngine_ = false;
    bool initializing_ = false;
    std::filesystem::path pendingFilePath_;
    bool stopRequested_ = false;
    int errorCount_ = 0;
    int yields_ = 0;

    std::vector<TranscriptLine> transcript_;
    std::vector<std::string> modelLines_;
    std::vector<FrontEndCall> events_;
    DrawLog drawLog_;
};

// The one front end of the process.
HeadlessFrontEnd& headless();

}  // namespace zyfon::batch
