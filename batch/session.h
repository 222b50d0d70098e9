// Running the engine headless, in-process: the API of zyfon-batch, the tests and the benchmarks.
//
//     zyfon::batch::HeadlessSession session({.helpDirectory = ZYFON_SOURCE_DIR "/help"});
//     auto result = session.runLines({"aquifer", "return", "xyz"});
//     EXPECT_THAT(result.text, HasSubstr("+++ILLEGAL COMMAND IN MAIN+++"));
//
// Constructing the first session of a process runs the engine's set-up pass, sets the HELP
// prefix (SWITCH PREF HELP, when a help directory is given) and runs the initialise pass, which
// reads "Initaem.dat" from the current directory when it is there. The engine keeps its state for
// the whole process, so later sessions of the same process go on with the same engine; tests
// that need a fresh engine run in their own process (ctest runs every test case that way).
//
// runLines feeds lines as zyfon-batch feeds a terminal's lines: from the engine's current menu,
// taken one by one as the engine asks, prompts and echoes shown; when they are used up, the
// console's return path walks the engine back to its main menu. runFile reads a command file as
// zyfon-batch reads a FILE argument: loaded through SWITCH, so the engine reads it as a nested
// command file (menu headers and prompts are silent while a file is read).
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "batch/headless.h"

namespace zyfon::batch {

struct SessionOptions {
    // Set as the engine's HELP prefix before any input; empty: the prefix stays empty.
    std::filesystem::path helpDirectory;
    // Console text is written here as it comes (zyfon-batch: standard output); null: not written.
    std::ostream* output = nullptr;
    // Keep the console text of each run in its RunResult.
    bool keepTranscript = true;
    // The engine's fatal stop ends the process with exit code 1 (zyfon-batch); otherwise it ends
    // the run and is reported in the RunResult, so tests can check it.
    bool fatalStopExits = false;
    // Drawing calls are written here as text lines as they come; null: not written.
    std::ostream* drawDump = nullptr;
    // Keep the drawing calls in memory (drawLog()).
    bool keepDrawLog = true;
};

// What one run showed and how it ended.
struct RunResult {
    std::vector<TranscriptLine> lines;  // console lines, in order, with their kind
    std::string text;                   // the same lines, each ended by a line feed
    bool fatalStop = false;             // the engine's fatal stop ended the run
    std::string fatalText;              // its text
    bool inputExhausted = false;        // the engine still asked after the return path
    bool stopRequested = false;         // the program was asked to stop (STOP)
    std::int64_t engineErrors = 0;      // errors the engine reported meanwhile (luerrorcount)

    // The exit code zyfon-batch ends with after this run: 1 after the fatal stop, 3 when the
    // engine reported errors, else 0.
    int exitCode() const { return fatalStop ? 1 : engineErrors > 0 ? 3 : 0; }
    bool contains(std::string_view part) const { return text.find(part) != std::string::npos; }
    // The lines of one kind.
    std::vector<std::string> linesOf(Channel channel) const;
};

class HeadlessSession {
  public:
    explicit HeadlessSession(const SessionOptions& options = {});

    // The set-up and initialise passes of the first session of the process.
    const RunResult& start() const { return start_; }
    // False when the help directory could not be set as the HELP prefix (its path does not fit
    // one command line, or holds characters that split words).
    bool helpPrefixSet() const { return helpPrefixSet_; }

    RunResult runLines(std::vector<std::string> lines);
    RunResult runStream(std::istream& in);
    RunResult runFile(const std::filesystem::path& file);
    // The end of the run (the end of the input, or STOP): the engine finishes the files it keeps
    // open between commands (guiend).
    RunResult end();

    HeadlessFrontEnd& frontEnd() { return headless(); }
    const DrawLog& drawLog() const { return headless().drawLog(); }
    bool stopRequested() const { return headless().stopRequested(); }

  private:
    template <class Run>
    RunResult run(Run&& body);

    RunResult start_;
    bool helpPrefixSet_ = true;
};

}  // namespace zyfon::batch
