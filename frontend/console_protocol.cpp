#include "frontend/console_protocol.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include "engine/command/match.h"
#include "frontend/front_end.h"

namespace zyfon::frontend {

std::vector<std::int32_t> stringToIntString(std::string_view text, std::size_t capacity) {
    const std::string_view kept = text.substr(0, capacity);
    if (kept.size() < text.size()) {
        std::ostringstream message;
        message << "The engine accepts incoming text of at most " << capacity
                << " characters. The incoming text had " << text.size() << " characters:\n\n"
                << text << "\n\nand was truncated to:\n\n"
                << kept;
        frontEnd().showError(message.str());
    }
    std::vector<std::int32_t> codes;
    codes.reserve(kept.size());
    for (char c : kept) codes.push_back(static_cast<signed char>(c));
    return codes;
}

std::string intStringToString(const int* codes, int length) {
    std::string text;
    const int n = std::max(length, 0);
    text.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) text.push_back(static_cast<char>(codes[i] & 0xFF));
    return text;
}

std::string ConsoleProtocol::loadCommand(const std::filesystem::path& file) {
    const std::string path = file.string();
    if (path.size() <= kLongPath) return "switch " + path;
    return "switch [long path placeholder] " + file.filename().string();
}

void ConsoleProtocol::setEntry(Entry entry) {
    if (entry == Entry::ReturnPath) errorsBeforeReturnPath_ = errorCount_;
    entry_ = entry;
    pathIndex_ = 0;
}

void ConsoleProtocol::updateGuiEntry() {
    switch (entry_) {
        case Entry::EntryPath:
            if (pathIndex_ >= entryPath_.size()) setEntry(Entry::User);
            break;
        case Entry::ReturnPath:
            if (!insideEngine) setEntry(Entry::User);
            break;
        case Entry::User:
            if (initializing || prompting) setEntry(Entry::ReturnPath);
            break;
    }
}

std::string ConsoleProtocol::pullNextEntryCommand() {
    const std::string_view path = entry_ == Entry::EntryPath ? entryPath_ : kReturnPath;
    // Only the return path can run out here (a used-up entry path switches to User first): the
    // engine still asks after five "ret" lines.
    if (pathIndex_ >= path.size()) returnPathExhausted();
    std::size_t end = path.find('#', pathIndex_);
    if (end == std::string_view::npos) end = path.size();
    std::string token(path.substr(pathIndex_, end - pathIndex_));
    pathIndex_ = std::min(end + 1, path.size());
    return token;
}

std::string ConsoleProtocol::pullAndPrepareCommand() {
    updateGuiEntry();
    if (entry_ != Entry::User) return pullNextEntryCommand();
    std::string line;
    if (takeCommand(line)) return line;
    if (!loadingFile && !runningCommand) {
        waitForUserCommand();
        if (takeCommand(line)) return line;
    }
    // Nothing left to give: from this read on the engine walks back out to its main menu, and this
    // read takes the return path's first token. An empty line in its place would be a line nobody
    // typed, which a read owed a line takes as data (an empty title) and an element's prompt
    // refuses.
    setEntry(Entry::ReturnPath);
    return pullNextEntryCommand();
}

void ConsoleProtocol::setCommand(std::string command) {
    command_ = std::move(command);
    commandValid_ = true;
}

bool ConsoleProtocol::takeCommand(std::string& command) {
    if (!commandValid_) {
        command.clear();
        return false;
    }
    command = std::exchange(command_, {});
    commandValid_ = false;
    return true;
}

void ConsoleProtocol::dropCommand() {
    command_.clear();
    commandValid_ = false;
}

void ConsoleProtocol::addEngineLine(std::string_view line) {
    if (entry_ != Entry::User) return;
    // The prompt display's own line, as the engine echoes it.
    if (prompting && line == kPromptLine) return;
    showOutputLine(line);
    promptNeeded_ = false;
}

void ConsoleProtocol::echoCommand(std::string_view line) {
    if (!suppressErrorOutput_) {
        showErrorLine(line);
        promptNeeded_ = true;
    }
    errorLines_.emplace_back(line);
}

void ConsoleProtocol::putCharacter(int code) {
    showCharacter(code == 13 ? '\n' : static_cast<char>(code & 0xFF));
}

void ConsoleProtocol::beginFileLoad(const std::filesystem::path& file) {
    resetErrorCount();
    setCommand(loadCommand(file));
    setEntry(Entry::User);
    pendingFilePath_ = file;
    loadingFile = true;
}

void ConsoleProtocol::endFileLoad() {
    loadingFile = false;
    dropCommand();
}

void ConsoleProtocol::sendPendingFilePath() {
    std::vector<std::int32_t> codes = stringToIntString(pendingFilePath_.string(), kFileNameLength);
    matchsetfile(codes.data(), static_cast<std::int32_t>(codes.size()));
}

std::string ConsoleProtocol::fileLoadReport() const {
    if (errorCount_ == 0) return {};
    std::ostringstream message;
    message << errorCount_ << " error(s) occured while opening file:\n\n"
            << pendingFilePath_.string() << "\n\nSee Command Console for details.";
    return message.str();
}

}  // namespace zyfon::frontend
