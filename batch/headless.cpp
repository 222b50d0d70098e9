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
    return line;
}

// The text reaches the engine as one word of a command line: no character in it ends a word,
// and it does not begin with a character that turns the rest of the line into a comment.
bool oneWord(std::string_view text) {
    auto separator = [](char c) {
        return c == ' ' || c == '=' || c == '(' || c == ')' || c == ',';
    };
    return !text.empty() && text.front() != '*' && text.front() != ';' &&
           std::none_of(text.begin(), text.end(), separator);
}

// Runs a clean-up when the scope ends, also when the engine's run ends by an exception.
template <class F>
class AtScopeEnd {
  public:
    explicit AtScopeEnd(F f) : f_(std::move(f)) {}
    AtScopeEnd(const AtScopeEnd&) = delete;
    AtScopeEnd& operator=(const AtScopeEnd&) = delete;
    ~AtScopeEnd() { f_(); }

  private:
    F f_;
};

}  // namespace

std::optional<std::string> StreamLineSource::next() {
    std::string line;
    if (!std::getline(in_, line)) return std::nullopt;
    return line;
}

std::optional<std::string> ListLineSource::next() {
    if (next_ >= lines_.size()) return std::nullopt;
    return lines_[next_++];
}

void DrawLog::record(std::string_view name, std::vector<double> values) {
    FrontEndCall call{std::string(name), std::move(values)};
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
        std::snprintf(number, sizeof number, " %.17g", value);
        out << number;
    }
    out << '\n';
}

HeadlessFrontEnd& headless() {
    static HeadlessFrontEnd frontEnd;
    return frontEnd;
}

void HeadlessFrontEnd::reset() {
    *this = HeadlessFrontEnd();
}

void HeadlessFrontEnd::setEntry(Entry entry) {
    entry_ = entry;
    pathIndex_ = 0;
}

void HeadlessFrontEnd::updateEntry() {
    switch (entry_) {
        case Entry::EntryPath:
            if (pathIndex_ >= entryPath_.size()) setEntry(Entry::User);
            break;
        case Entry::ReturnPath:
            if (!insideEngine_) setEntry(Entry::User);
            break;
        case Entry::User:
            if (initializing_) setEntry(Entry::ReturnPath);
            break;
    }
}

std::string HeadlessFrontEnd::pullNextEntryCommand() {
    const std::string_view path = entry_ == Entry::EntryPath ? entryPath_ : kReturnPath;
    // Only the return path can run out here: the engine still asks after five "ret" lines, so it
    // waits for an answer that no input can give.
    if (pathIndex_ >= path.size()) throw InputExhausted();
    std::size_t end = path.find('#', pathIndex_);
    if (end == std::string_view::npos) end = path.size();
    std::string token(path.substr(pathIndex_, end - pathIndex_));
    pathIndex_ = std::min(end + 1, path.size());
    return token;
}

std::string HeadlessFrontEnd::pullAndPrepareCommand() {
    updateEntry();
    if (entry_ != Entry::User) return pullNextEntryCommand();
    if (command_) return std::exchange(command_, std::nullopt).value();
    if (!loadingFile && !stopRequested_ && userLines_ != nullptr) {
        if (out_ != nullptr) out_->flush();
        if (std::optional<std::string> line = userLines_->next()) return typedLine(*line);
        userLines_ = nullptr;
    }
    // Nothing left to give: walk the engine back out to its main menu.
    setEntry(Entry::ReturnPath);
    return {};
}

void HeadlessFrontEnd::writeLine(Channel channel, std::string_view text) {
    if (muted_ && channel != Channel::Fatal) return;
    if (keepTranscript_) transcript_.push_back({channel, std::string(text)});
    if (out_ != nullptr) {
        if (charactersPending_) *out_ << '\n';
        *out_ << text << '\n';
        charactersPending_ = false;
    }
}

void HeadlessFrontEnd::addEngineLine(std::string_view line) {
    // Lines written while a path is fed belong to menus only passed through.
    if (entry_ == Entry::User) writeLine(Channel::Output, line);
}

void HeadlessFrontEnd::echoCommand(std::string_view line) {
    writeLine(Channel::Error, line);
}

void HeadlessFrontEnd::appendCharacter(int code) {
    if (muted_) return;
    const char c = code == 13 ? '\n' : static_cast<char>(code & 0xFF);
    if (keepTranscript_) {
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
    drawLog_.flush();
    if (fatalStopThrows_) throw FatalStop(std::string(text));
    std::exit(1);
}

std::vector<std::int32_t> HeadlessFrontEnd::toIntString(std::string_view text,
                                                        std::size_t capacity) {
    const std::string_view kept = text.substr(0, capacity);
    if (kept.size() < text.size()) {
        std::ostringstream message;
        message << "The engine accepts incoming text of at most " << capacity
                << " characters. The incoming text had " << text.size() << " characters:\n\n"
                << text << "\n\nand was truncated to:\n\n"
                << kept;
        showMessage(message.str());
    }
    std::vector<std::int32_t> codes;
    codes.reserve(kept.size());
    for (char c : kept) codes.push_back(static_cast<unsigned char>(c));
    return codes;
}

void HeadlessFrontEnd::sendPendingFilePath() {
    std::vector<std::int32_t> codes = toIntString(pendingFilePath_.string(), kFileNameLength);
    matchsetfile(codes.data(), static_cast<std::int32_t>(codes.size()));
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
    insideEngine_ = true;
    AtScopeEnd bracket([this] {
        insideEngine_ = false;
        updateEntry();
        if (out_ != nullptr) out_->flush();
    });
    if (!engineEntry_) throw std::logic_error("the headless front end has no engine to run");
    engineEntry_(mode);
}

void HeadlessFrontEnd::setUpEngine() {
    setEntry(Entry::User);
    runEngine(1);
    ready = true;
}

void HeadlessFrontEnd::startEngine() {
    setEntry(Entry::User);
    initializing_ = true;
    AtScopeEnd bracket([this] { initializing_ = false; });
    runEngine(2);
}

void HeadlessFrontEnd::runUserLines(LineSource& lines) {
    if (stopRequested_) return;
    setEntry(Entry::EntryPath);
    userLines_ = &lines;
    AtScopeEnd bracket([this] { userLines_ = nullptr; });
    runEngine(0);
}

void HeadlessFrontEnd::loadFile(const std::filesystem::path& file) {
    if (stopRequested_) return;
    errorCount_ = 0;
    const std::string path = file.string();
    command_ = path.size() <= kLongPath
                   ? "switch " + path
                   : "switch [long path placeholder] " + file.filename().string();
    setEntry(Entry::User);
    pendingFilePath_ = file;
    loadingFile = true;
    ++calculating;
    AtScopeEnd bracket([this] {
        loadingFile = false;
        --calculating;
        command_.reset();
    });
    runEngine(0);
    if (errorCount_ > 0) {
        std::ostringstream message;
        message << errorCount_ << " error(s) occured while opening file:\n\n"
                << path << "\n\nSee Command Console for details.";
        showMessage(message.str());
    }
}

bool HeadlessFrontEnd::setHelpPrefix(const std::filesystem::path& directory) {
    constexpr std::string_view kCommand = "pref help ";
    auto fits = [&](const std::string& text) {
        return kCommand.size() + text.size() <= kLineLength && oneWord(text);
    };
    std::string prefix = directory.string();
    if (!fits(prefix)) {
        std::error_code failed;
        prefix = std::filesystem::relative(directory, failed).string();
        if (failed || !fits(prefix)) return false;
    }
    ListLineSource lines({"switch", std::string(kCommand) + prefix, "return"});
    muted_ = true;
    AtScopeEnd bracket([this] { muted_ = false; });
    runUserLines(lines);
    return true;
}

}  // namespace zyfon::batch
