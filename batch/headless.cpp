/*
 * Runs the engine against a console without a window and records what the engine sends back. A run
 * method such as runUserLines or loadFile prepares the entry state and calls runEngine, which
 * calls the engine entry. While that call lasts, waitForUserCommand supplies user lines, text goes
 * through writeLine or showCharacter to the stream and transcript, and other calls land in the
 * draw log or event list. The engine entry must be set before a run, and calculation and yield
 * calls count only once setUpEngine has set ready. Scope guards restore the run state when an
 * exception ends a run.
 */
#include "batch/headless.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>
#include <utility>

#include "engine/command/match.h"

namespace zyfon::batch {

namespace {

// The console hands the engine a typed line without its line end and trailing blanks; a line
// saved with CR LF ends reads like any other.
std::string typedLine(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    // Leading blanks stay and the order of trailing ones does not matter: "solve \r" becomes
    // "solve", and a line of blanks becomes empty.
    return line;
}

// The text reaches the engine as one word of a command line: no character in it ends a word,
// and it does not begin with a character that turns the rest of the line into a comment.
bool oneWord(std::string_view text) {
    auto separator = [](char c) {
        return c == ' ' || c == '=' || c == '(' || c == ')' || c == ',';
    };
    // The empty test comes first because front() on an empty view is undefined.
    return !text.empty() && text.front() != '*' && text.front() != ';' &&
           std::none_of(text.begin(), text.end(), separator);
}

// Runs a clean-up when the scope ends, also when the engine's run ends by an exception.
template <class F>
class AtScopeEnd {
  public:
    explicit AtScopeEnd(F f) : f_(std::move(f)) {}
    // A copy would run the clean-up a second time.
    AtScopeEnd(const AtScopeEnd&) = delete;
    AtScopeEnd& operator=(const AtScopeEnd&) = delete;
    // Destructors are noexcept by default, so an exception leaving the clean-up would terminate
    // the program.
    ~AtScopeEnd() { f_(); }

  private:
    F f_;
};

}  // namespace

std::optional<std::string> StreamLineSource::next() {
    std::string line;
    // An empty line is returned as an empty string, distinct from the end of input, and a last
    // line without a line end still counts: "a\n\nb" gives "a", "", "b" and then nothing.
    if (!std::getline(in_, line)) return std::nullopt;
    return line;
}

std::optional<std::string> ListLineSource::next() {
    if (next_ >= lines_.size()) return std::nullopt;
    return lines_[next_++];
}

void DrawLog::record(std::string_view name, std::vector<double> values) {
    FrontEndCall call{std::string(name), std::move(values)};
    // The dump is written before the call is moved into the list, since the move empties it. With
    // keeping off and no dump, the call is dropped.
    if (dump_ != nullptr) writeText(*dump_, call);
    if (keep_) calls_.push_back(std::move(call));
}

void DrawLog::flush() {
    if (dump_ != nullptr) dump_->flush();
}

std::vector<FrontEndCall> DrawLog::calls(std::string_view name) const {
    std::vector<FrontEndCall> selected;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(selected),
                 [name](const FrontEndCall& call) { return call.name == name; });
    return selected;
}

void DrawLog::writeText(std::ostream& out, const FrontEndCall& call) {
    out << call.name;
    char number[32];
    for (double value : call.values) {
        // Seventeen significant digits are enough to read the same double back. The longest finite
        // result is 25 characters with its leading blank, so 32 bytes suffice.
        std::snprintf(number, sizeof number, " %.17g", value);
        out << number;
    }
    out << '\n';
}

HeadlessFrontEnd& headless() {
    static HeadlessFrontEnd frontEnd;
    // The comma expression makes the installation the initialiser of a static, so it happens on
    // the first call alone, after frontEnd has been constructed.
    static const bool installed = (frontend::installFrontEnd(&frontEnd), true);
    static_cast<void>(installed);
    return frontEnd;
}

namespace {

// The engine may be called before any code asks for the front end (engine tests call its
// routines directly), so the front end is installed when the program starts.
[[maybe_unused]] const HeadlessFrontEnd& installedAtStart = headless();

void draw(std::string_view name, std::vector<double> values = {}) {
    headless().drawLog().record(name, std::move(values));
}

}  // namespace

// Assigning a fresh object keeps the address, so the installed pointer and existing references
// stay valid. The engine entry, output stream and dump stream are cleared too and must be set
// again before the next run.
void HeadlessFrontEnd::reset() {
    *this = HeadlessFrontEnd();
}

void HeadlessFrontEnd::waitForUserCommand() {
    if (stopRequested_ || userLines_ == nullptr) return;
    // Prompts still in the buffer must be visible before the read below blocks.
    if (out_ != nullptr) out_->flush();
    if (std::optional<std::string> line = userLines_->next()) {
        setCommand(typedLine(*line));
    } else {
        // The source is forgotten at its end, so a later read in the same run does not ask it
        // again; a terminal could otherwise wait for more typing.
        userLines_ = nullptr;
    }
}

void HeadlessFrontEnd::writeLine(Channel channel, std::string_view text) {
    if (muted_ && channel != Channel::Fatal) return;
    if (keepTranscript_) transcript_.push_back({channel, std::string(text)});
    if (out_ != nullptr) {
        // Characters shown one by one may have left the line open. After the characters "12", the
        // line "ok" starts on a line of its own.
        if (charactersPending_) *out_ << '\n';
        *out_ << text << '\n';
        charactersPending_ = false;
    }
}

void HeadlessFrontEnd::showCharacter(char c) {
    if (muted_) return;
    if (keepTranscript_) {
        // back() needs an entry, so a character that arrives first opens an output line.
        if (transcript_.empty()) transcript_.push_back({Channel::Output, {}});
        transcript_.back().text.push_back(c);
    }
    if (out_ != nullptr) {
        *out_ << c;
        charactersPending_ = c != '\n';
    }
}

void HeadlessFrontEnd::showMessage(std::string_view text) {
    writeLine(Channel::Message, text);
}

void HeadlessFrontEnd::fatalStop(std::string_view text) {
    writeLine(Channel::Fatal, text);
    if (out_ != nullptr) out_->flush();
    // std::exit does not destroy the local objects of callers, so a dump stream that one of them
    // owns would lose its buffered calls without this flush.
    drawLog_.flush();
    if (fatalStopThrows_) throw FatalStop(std::string(text));
    std::exit(1);
}

void HeadlessFrontEnd::setPenColor(int color) {
    draw("SETGUIPENCOLOR", {double(color)});
}

void HeadlessFrontEnd::movePen(std::complex<double> point) {
    draw("MOVEGUIPEN", {point.real(), point.imag()});
}

void HeadlessFrontEnd::drawLine(std::complex<double> point) {
    draw("DRAWGUILINE", {point.real(), point.imag()});
}

void HeadlessFrontEnd::drawMarker(std::complex<double> point, int size, int marker) {
    draw("DRAWGUIMARKER", {point.real(), point.imag(), double(size), double(marker)});
}

void HeadlessFrontEnd::drawCircle(std::complex<double> centre, double radius) {
    draw("DRAWGUICIRCLE", {centre.real(), centre.imag(), radius});
}

void HeadlessFrontEnd::setLayoutKind(int kind) {
    draw("SETGUILAYOUTKIND", {double(kind)});
}

void HeadlessFrontEnd::setCanvasFlag(int flag) {
    draw("SETGUICANVASFLAG", {double(flag)});
}

// The line set is recorded through the entry's name alone; the values do not carry it.
void HeadlessFrontEnd::showLines(frontend::LineSet set, int show) {
    draw(frontend::showLinesName(set), {double(show)});
}

void HeadlessFrontEnd::beginLines(frontend::LineSet set, int lineType) {
    draw(frontend::beginLinesName(set), {double(lineType)});
}

void HeadlessFrontEnd::endLines(frontend::LineSet set) {
    draw(frontend::endLinesName(set));
}

void HeadlessFrontEnd::clearLines(frontend::LineSet set) {
    draw(frontend::clearLinesName(set));
}

void HeadlessFrontEnd::setWindow(float x1, float y1, float x2, float y2) {
    draw("SETGUIWINDOW", {x1, y1, x2, y2});
}

void HeadlessFrontEnd::saveWindow(frontend::WindowSlot slot) {
    draw(frontend::saveWindowName(slot));
}

void HeadlessFrontEnd::restoreWindow(frontend::WindowSlot slot) {
    draw(frontend::restoreWindowName(slot));
}

// The values have the layout that ESETGUIBOUNDINGPOLYGON records. The count comes from the node
// list itself, so it agrees with the pairs that follow.
void HeadlessFrontEnd::setBoundingPolygon(const frontend::BoundingPolygon& polygon) {
    std::vector<double> values{double(polygon.nodes.size()), double(polygon.flag)};
    for (const std::complex<double>& node : polygon.nodes) {
        values.push_back(node.real());
        values.push_back(node.imag());
    }
    for (char c : polygon.key) values.push_back(static_cast<unsigned char>(c));
    event("SETGUIBOUNDINGPOLYGON", std::move(values));
}

void HeadlessFrontEnd::beginCalculation() {
    if (ready) ++calculating;
}

void HeadlessFrontEnd::endCalculation() {
    if (ready && calculating > 0) --calculating;
}

void HeadlessFrontEnd::yieldToNotifier() {
    if (ready) ++yields_;
}

void HeadlessFrontEnd::request(frontend::ViewRequest what) {
    event(frontend::requestName(what));
    // Every request is recorded as an event; a stop also sets the flag, which does not break off
    // the current run here.
    if (what == frontend::ViewRequest::Stop) requestStop();
}

void HeadlessFrontEnd::setContours(int useDefaults, int count, float minimum, float increment,
                                   float maximum) {
    event("SETGUICONTOURS", {double(useDefaults), double(count), minimum, increment, maximum});
}

void HeadlessFrontEnd::event(std::string_view name, std::vector<double> values) {
    events_.push_back({std::string(name), std::move(values)});
}

std::string HeadlessFrontEnd::transcriptText() const {
    std::string text;
    for (const TranscriptLine& line : transcript_) {
        text += line.text;
        text += '\n';
    }
    return text;
}

void HeadlessFrontEnd::runEngine(std::int32_t mode) {
    insideEngine = true;
    // The guard stands before the check of the engine entry, so the exception for a missing entry
    // also leaves insideEngine false.
    AtScopeEnd bracket([this] {
        insideEngine = false;
        updateGuiEntry();
        if (out_ != nullptr) out_->flush();
    });
    if (!engineEntry_) throw std::logic_error("the headless front end has no engine to run");
    engineEntry_(mode);
}

void HeadlessFrontEnd::setUpEngine() {
    setEntry(Entry::User);
    runEngine(1);
    // Set after the pass has returned, so an exception during set-up leaves the front end not
    // ready.
    ready = true;
}

void HeadlessFrontEnd::startEngine() {
    setEntry(Entry::User);
    initializing = true;
    AtScopeEnd bracket([this] { initializing = false; });
    runEngine(2);
}

void HeadlessFrontEnd::runUserLines(LineSource& lines) {
    if (stopRequested_) return;
    setEntry(Entry::EntryPath);
    userLines_ = &lines;
    // The source belongs to the caller and may be gone after this call, so the pointer to it must
    // not outlive the run.
    AtScopeEnd bracket([this] { userLines_ = nullptr; });
    runEngine(0);
}

void HeadlessFrontEnd::loadFile(const std::filesystem::path& file) {
    if (stopRequested_) return;
    beginFileLoad(file);
    // Raised directly, without asking for ready, and lowered by the guard in the same way, so the
    // depth balances even when the load ends by an exception.
    ++calculating;
    AtScopeEnd bracket([this] {
        endFileLoad();
        --calculating;
    });
    runEngine(0);
    // The guard has not run yet, so the report is fetched before endFileLoad. An exception from
    // the run skips it.
    if (const std::string report = fileLoadReport(); !report.empty()) showMessage(report);
}

bool HeadlessFrontEnd::setHelpPrefix(const std::filesystem::path& directory) {
    constexpr std::string_view kCommand = "pref help ";
    auto fits = [&](const std::string& text) {
        return kCommand.size() + text.size() <= kLineLength && oneWord(text);
    };
    std::string prefix = directory.string();
    if (!fits(prefix)) {
        std::error_code failed;
        // The path relative to the current directory can succeed where the given one fails: from
        // "/opt/my dir", the directory "/opt/my dir/help" has a blank, but "help" is one word.
        prefix = std::filesystem::relative(directory, failed).string();
        if (failed || !fits(prefix)) return false;
    }
    // The first line opens the menu that takes the command and the last one leaves it.
    ListLineSource lines({"switch", std::string(kCommand) + prefix, "return"});
    // Muting keeps this traffic out of both the stream and the transcript, except for a fatal
    // stop. The guard lifts it even if the run throws.
    muted_ = true;
    AtScopeEnd bracket([this] { muted_ = false; });
    runUserLines(lines);
    return true;
}

}  // namespace zyfon::batch
