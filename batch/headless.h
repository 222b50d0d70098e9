// The headless front end: a second implementation of the front-end interface the bridge
// callbacks forward to (frontend/front_end.h), used by zyfon-batch, the tests and the benchmarks.
//
// It plays the window's command console towards the engine with the console protocol both front
// ends share (frontend/console_protocol.h): each engine run is fed first the re-entry path of the
// menu the engine was last in, then the user's lines, and, when no line is left, the return path
// that walks the engine back to its main menu, where the run ends. User lines come from a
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

#include "frontend/console_protocol.h"
#include "frontend/front_end.h"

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
using Entry = frontend::Entry;

class HeadlessFrontEnd : public frontend::FrontEnd, public frontend::ConsoleProtocol {
  public:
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
    int yieldCount() const { return yields_; }

    void showMessage(std::string_view text);
    [[noreturn]] void fatalStop(std::string_view text);
    void event(std::string_view name, std::vector<double> values = {});
    void requestStop() { stopRequested_ = true; }

    // State the callbacks read and write.
    bool ready = false;
    int calculating = 0;  // depth of the calculating message (solves, file loading)
    bool aqAuto = true;
    int aqOrder = 6;
    int aqOverspec = 4;
    int gridType = 0;
    int gridSize = 0;

    // The front end towards the engine (frontend/front_end.h): drawing and canvas calls go to the
    // draw log, other front-end actions to the event list, console traffic to the transcript;
    // questions the window would answer from a tool, a dialog or the model container get the
    // answer the window gives when none is there.
    frontend::ConsoleProtocol& console() override { return *this; }
    bool isReady() override { return ready; }
    void showError(std::string_view text) override { showMessage(text); }
    [[noreturn]] void dumpModelAndStop(std::string_view text) override { fatalStop(text); }
    void openDisplay() override { drawLog_.record("OPENGUIDISPLAY"); }
    void closeDisplay() override { drawLog_.record("CLOSEGUIDISPLAY"); }
    void setPenColor(int color) override;
    void movePen(std::complex<double> point) override;
    void drawLine(std::complex<double> point) override;
    void drawMarker(std::complex<double> point, int size, int marker) override;
    void drawCircle(std::complex<double> centre, double radius) override;
    void setLayoutKind(int kind) override;
    void setCanvasFlag(int flag) override;
    void showLines(frontend::LineSet set, int show) override;
    void beginLines(frontend::LineSet set, int lineType) override;
    void endLines(frontend::LineSet set) override;
    void clearLines(frontend::LineSet set) override;
    // There is no canvas whose window could be handed back to the engine, so fitting leaves the
    // engine's own window as it is.
    void setWindow(float x1, float y1, float x2, float y2) override;
    void fitWindow() override { drawLog_.record("FITGUIWINDOW"); }
    void saveWindow(frontend::WindowSlot slot) override;
    void restoreWindow(frontend::WindowSlot slot) override;
    void clearConsole() override { event("CLEARGUICONSOLE"); }
    void writeModelLine(std::string_view line) override { modelLines_.emplace_back(line); }
    bool toolPoint(float&, float&) override { return false; }
    bool hasToolPoint() override { return false; }
    void resetTool() override {}
    float pixelTolerance() override { return 0.0f; }
    void updateDisplay() override { event("UPDATEGUIDISPLAY"); }
    void notifyLayer() override { event("NOTIFYGUILAYER"); }
    bool isCalculating() override { return calculating > 0; }
    bool boundaryCheck() override { return false; }
    bool hasBoundary() override { return false; }
    bool stopping() override { return stopRequested_; }
    bool dialogCommand() override { return false; }
    // There are no front-end objects to push.
    void pushModel(frontend::ModelPush) override {}
    void setBoundingPolygon(const frontend::BoundingPolygon& polygon) override;
    // No model container holds a bounding polygon.
    frontend::BoundingPolygon boundingPolygon() override { return {}; }
    void resetModel() override { event("RESETGUIMODEL"); }
    void beginCalculation() override;
    void endCalculation() override;
    void yieldToNotifier() override;
    void request(frontend::ViewRequest what) override;
    bool aqAutomatic() override { return aqAuto; }
    void setAqAutomatic(bool automatic) override { aqAuto = automatic; }
    int aqOrderSetting() override { return aqOrder; }
    void setAqOrderSetting(int order) override { aqOrder = order; }
    int aqOverspecification() override { return aqOverspec; }
    void setAqOverspecification(int overspecification) override { aqOverspec = overspecification; }
    void setGridType(int type) override { gridType = type; }
    void setGridSize(int size) override { gridSize = size; }
    void gridChanged() override { event("GUIGRIDCHANGED"); }
    void solved() override { event("GUISOLVED"); }
    void setContours(int useDefaults, int count, float minimum, float increment,
                     float maximum) override;

  protected:
    // The next line of the user's source, flushed output first, unless the program stops.
    void waitForUserCommand() override;
    [[noreturn]] void returnPathExhausted() override { throw InputExhausted(); }
    void showOutputLine(std::string_view line) override { writeLine(Channel::Output, line); }
    void showErrorLine(std::string_view line) override { writeLine(Channel::Error, line); }
    void showCharacter(char c) override;

  private:
    void writeLine(Channel channel, std::string_view text);
    // One run of the engine's command loop, bracketed as the console brackets it.
    void runEngine(std::int32_t mode);

    std::function<void(std::int32_t)> engineEntry_;
    std::ostream* out_ = nullptr;
    bool keepTranscript_ = true;
    bool fatalStopThrows_ = false;
    bool charactersPending_ = false;  // characters were appended after the last line end
    bool muted_ = false;              // the front end's own set-up commands show nothing

    LineSource* userLines_ = nullptr;
    bool stopRequested_ = false;
    int yields_ = 0;

    std::vector<TranscriptLine> transcript_;
    std::vector<std::string> modelLines_;
    std::vector<FrontEndCall> events_;
    DrawLog drawLog_;
};

// The one front end of the process.
HeadlessFrontEnd& headless();

}  // namespace zyfon::batch
