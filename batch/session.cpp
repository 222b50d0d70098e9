/*
 * Sets up the process-wide front end and feeds it lines, a stream or a file, turning each piece of
 * engine work into a RunResult. The constructor applies the options and, when no engine is
 * running, starts one. Its start-up and the later calls all pass through run(), which clears the
 * transcript, does the work, catches the two exceptions that end it early and collects the
 * outcome. Sessions share the front end and the engineStarted flag, so a new session's options
 * replace those of the one before.
 */
#include "batch/session.h"

#include <istream>

#include "engine/command/linegate.h"
#include "engine/commands/entry.h"

namespace zyfon::batch {

namespace {

// The engine's set-up and initialise passes run once per process, and again in a session after
// one whose engine stopped (STOP ends its main loop).
bool engineStarted = false;

}  // namespace

std::vector<std::string> RunResult::linesOf(Channel channel) const {
    std::vector<std::string> selected;
    for (const TranscriptLine& line : lines) {
        if (line.channel == channel) selected.push_back(line.text);
    }
    return selected;
}

HeadlessSession::HeadlessSession(const SessionOptions& options) {
    HeadlessFrontEnd& frontEnd = headless();
    frontEnd.reset();
    frontEnd.setOutput(options.output);
    frontEnd.setKeepTranscript(options.keepTranscript);
    frontEnd.setFatalStopThrows(!options.fatalStopExits);
    frontEnd.drawLog().setDump(options.drawDump);
    frontEnd.drawLog().setKeepInMemory(options.keepDrawLog);
    frontEnd.setEngineEntry([](std::int32_t mode) { guisetup(mode); });
    // With the engine already running, helpDirectory is not applied: start_ stays empty and
    // helpPrefixSet_ keeps its default of true.
    if (engineStarted) {
        frontEnd.ready = true;
        return;
    }
    engineStarted = true;
    // Going through run() puts a fatal stop during start-up into start_ instead of letting it
    // leave the constructor.
    start_ = run([&] {
        frontEnd.setUpEngine();
        if (!options.helpDirectory.empty()) {
            helpPrefixSet_ = frontEnd.setHelpPrefix(options.helpDirectory);
        }
        frontEnd.startEngine();
    });
}

template <class Run>
RunResult HeadlessSession::run(Run&& body) {
    HeadlessFrontEnd& frontEnd = headless();
    frontEnd.clearTranscript();
    RunResult result;
    // The result holds a difference: a count of 5 before and 7 after gives 2.
    const std::int64_t errorsBefore = luerrorcount();
    try {
        body();
    } catch (const FatalStop& stop) {
        result.fatalStop = true;
        result.fatalText = stop.what();
    } catch (const InputExhausted&) {
        result.inputExhausted = true;
    }
    // Collected after the handlers, so a run cut short still returns the text kept up to that
    // point.
    result.lines = frontEnd.transcript();
    result.text = frontEnd.transcriptText();
    result.stopRequested = frontEnd.stopRequested();
    result.engineErrors = luerrorcount() - errorsBefore;
    // Only the constructor reads this flag, so the restart waits for the next session.
    if (result.stopRequested) engineStarted = false;
    return result;
}

RunResult HeadlessSession::runLines(std::vector<std::string> lines) {
    ListLineSource source(std::move(lines));
    return run([&] { headless().runUserLines(source); });
}

RunResult HeadlessSession::runStream(std::istream& in) {
    StreamLineSource source(in);
    return run([&] { headless().runUserLines(source); });
}

RunResult HeadlessSession::runFile(const std::filesystem::path& file) {
    return run([&] { headless().loadFile(file); });
}

RunResult HeadlessSession::end() {
    return run([] { guiend(); });
}

}  // namespace zyfon::batch
