#include "engine/command/unitio.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>

#include "engine/base/text.h"
#include "engine/command/names.h"

namespace zyfon::unitio {

namespace {

namespace fs = std::filesystem;

enum class Kind { File, Console, Device, Memory };

struct Connection {
    std::string name;  // as opened, trailing blanks removed
    std::string key;   // what identifies the file: its absolute path, or the virtual name
    Kind kind = Kind::File;
    Form form = Form::Formatted;
    std::FILE* file = nullptr;
    std::int32_t writeError = 0;  // the first failed write since the unit was opened
    std::int64_t written = 0;     // records written since the unit was opened
    Records* records = nullptr;   // the records of a unit in memory
    std::size_t next = 0;         // the record of them a read takes next
};

// The open units. Those still open when the program ends are closed with the table: every file
// is complete and released at the end of a run.
struct UnitTable {
    std::map<std::int32_t, Connection> connections;
    UnitTable() = default;
    UnitTable(const UnitTable&) = delete;
    UnitTable& operator=(const UnitTable&) = delete;
    ~UnitTable() {
        for (auto& [unit, connection] : connections) {
            if (connection.file != nullptr) std::fclose(connection.file);
        }
    }
};

std::map<std::int32_t, Connection>& units() {
    static UnitTable table;
    return table.connections;
}

std::string trimName(std::string_view name) {
    std::size_t n = name.size();
    while (n > 0 && name[n - 1] == ' ') --n;
    return std::string(name.substr(0, n));
}

// A name the system can take as it stands. The system ends a name at a NUL character, so a name
// holding one would reach another file than the one the unit table records, and one file could
// then be open on two units at once (a command file read while the log writes into it).
bool usableName(const std::string& name) {
    return !name.empty() && name.find('\0') == std::string::npos;
}

bool isNullDevice(std::string_view name) {
    return name == "NUL" || name == "nul";
}

// Console names are virtual for text access; a binary file of such a name is an ordinary file.
Kind kindOf(std::string_view name, Form form) {
    if (form == Form::Formatted && isTrue(lfluconname(name))) return Kind::Console;
    if (isDeviceName(name) || isNullDevice(name)) return Kind::Device;
    return Kind::File;
}

// A file is known by its path with links resolved, so that no second name (a path through a
// link) opens it on a second unit.
std::string keyOf(const std::string& name, Kind kind) {
    if (kind != Kind::File) return name;
    std::error_code error;
    fs::path path = fs::absolute(fs::path(name), error);
    if (error) return name;
    fs::path resolved = fs::weakly_canonical(path, error);
    return (error ? path : resolved).lexically_normal().string();
}

Connection* find(std::int32_t unit) {
    auto it = units().find(unit);
    return it == units().end() ? nullptr : &it->second;
}

// The unit in memory, or none.
Connection* memoryUnit(std::int32_t unit) {
    Connection* connection = find(unit);
    return connection != nullptr && connection->kind == Kind::Memory ? connection : nullptr;
}

// The file of a unit for record access in the given form, or the status that answers the access
// at once: not connected, a device (kOk for a write, which is discarded; the end of the file for a
// read), the console (no file), records in memory (binary access to them is the caller's) or the
// other form.
std::FILE* recordFile(std::int32_t unit, Form form, bool reading, std::int32_t& status) {
    Connection* connection = find(unit);
    if (connection == nullptr) {
        status = kNotConnected;
    } else if (connection->kind == Kind::Memory) {
        status = kWrongForm;
    } else if (connection->kind == Kind::Device) {
        status = reading ? kEndOfFile : kOk;
    } else if (connection->kind == Kind::Console) {
        status = kNoFile;
    } else if (connection->form != form) {
        status = kWrongForm;
    } else {
        status = kOk;
        return connection->file;
    }
    return nullptr;
}

// Ends the file at the current position, as a sequential write does.
bool truncateHere(std::FILE* file) {
    if (std::fflush(file) != 0) return false;
    long position = std::ftell(file);
    if (position < 0) return false;
    return ftruncate(fileno(file), position) == 0;
}

std::int32_t closeConnection(std::int32_t unit, bool deleteFile) {
    auto it = units().find(unit);
    if (it == units().end()) return kOk;
    Connection connection = std::move(it->second);
    units().erase(it);
    std::int32_t status = kOk;
    if (connection.file != nullptr && std::fclose(connection.file) != 0) status = kIoFailure;
    if (deleteFile && connection.kind == Kind::File) {
        std::error_code error;
        fs::remove(connection.key, error);
        if (error) status = kIoFailure;
    }
    return status;
}

}  // namespace

std::int32_t open(std::int32_t unit, std::string_view name, Status status, Form form) {
    std::string trimmed = trimName(name);
    if (!usableName(trimmed)) return kBadName;
    Kind kind = kindOf(trimmed, form);
    std::string key = keyOf(trimmed, kind);
    if (Connection* current = find(unit); current != nullptr) {
        if (current->key == key) return kOk;
        closeConnection(unit, false);
    }
    for (const auto& [other, connection] : units()) {
        if (connection.key == key) return kAlreadyConnected;
    }
    Connection connection{trimmed, key, kind, form, nullptr};
    if (kind == Kind::File) {
        std::error_code error;
        fs::file_status found = fs::status(trimmed, error);
        bool present = fs::exists(found);
        if (fs::is_directory(found)) return kIsDirectory;
        // Only plain files are bound: a device or a pipe may never end a record or block the
        // open itself, which would stall the engine on one command line.
        if (present && !fs::is_regular_file(found)) return kNotAFile;
        if (status == Status::New && present) return kExists;
        if (status == Status::Old && !present) return kNotFound;
        connection.file = std::fopen(trimmed.c_str(), present ? "r+b" : "w+b");
        if (connection.file == nullptr && status == Status::Old) {
            // A file that may only be read still serves as input; a file opened to be written
            // must take what is written to it.
            connection.file = std::fopen(trimmed.c_str(), "rb");
        }
        if (connection.file == nullptr) return kCannotOpen;
    }
    units()[unit] = std::move(connection);
    return kOk;
}

std::int32_t openRecords(std::int32_t unit, Records& records, Status status) {
    // The address tells the records apart; no path of a file begins so.
    const std::string key =
        "records in memory " + std::to_string(reinterpret_cast<std::uintptr_t>(&records));
    if (find(unit) != nullptr) closeConnection(unit, false);
    for (const auto& [other, connection] : units()) {
        if (connection.key == key) return kAlreadyConnected;
    }
    if (status != Status::Old) records.clear();
    Connection connection{key, key, Kind::Memory, Form::Unformatted, nullptr};
    connection.records = &records;
    units()[unit] = std::move(connection);
    return kOk;
}

std::int32_t close(std::int32_t unit, bool deleteFile) {
    return closeConnection(unit, deleteFile);
}

bool isOpen(std::int32_t unit) {
    return find(unit) != nullptr;
}

std::string nameOf(std::int32_t unit) {
    Connection* connection = find(unit);
    return connection == nullptr ? std::string() : connection->name;
}

std::optional<std::int32_t> unitOf(std::string_view name) {
    std::string trimmed = trimName(name);
    if (!usableName(trimmed)) return std::nullopt;
    std::string virtualKey = keyOf(trimmed, Kind::Console);
    std::string fileKey = keyOf(trimmed, Kind::File);
    for (const auto& [unit, connection] : units()) {
        const std::string& key = connection.kind == Kind::File ? fileKey : virtualKey;
        if (connection.key == key) return unit;
    }
    return std::nullopt;
}

std::string identityOf(std::string_view name) {
    return keyOf(trimName(name), Kind::File);
}

bool exists(std::string_view name) {
    std::string trimmed = trimName(name);
    if (!usableName(trimmed) || kindOf(trimmed, Form::Unformatted) != Kind::File) return false;
    std::error_code error;
    return fs::is_regular_file(trimmed, error);
}

bool isVirtual(std::string_view name, Form form) {
    return kindOf(trimName(name), form) != Kind::File;
}

bool isConsoleUnit(std::int32_t unit) {
    Connection* connection = find(unit);
    return connection != nullptr && connection->kind == Kind::Console;
}

bool isDeviceUnit(std::int32_t unit) {
    Connection* connection = find(unit);
    return connection != nullptr && connection->kind == Kind::Device;
}

std::int32_t readLine(std::int32_t unit, std::span<char> record, bool* cutText) {
    std::int32_t status = kOk;
    std::FILE* file = recordFile(unit, Form::Formatted, true, status);
    if (file == nullptr) return status;
    std::size_t length = 0;
    bool any = false;
    bool carriageReturn = false;
    bool cut = false;
    auto keep = [&](char c) {
        if (length < record.size()) {
            record[length++] = c;
        } else if (c != ' ') {
            cut = true;
        }
    };
    for (;;) {
        int c = std::fgetc(file);
        if (c == EOF) {
            if (std::ferror(file)) return kIoFailure;
            if (!any) return kEndOfFile;
            break;
        }
        any = true;
        if (c == '\n') break;
        // A carriage return is kept back until it is known not to end the line.
        if (carriageReturn) keep('\r');
        carriageReturn = c == '\r';
        if (!carriageReturn) keep(static_cast<char>(c));
    }
    if (cutText != nullptr) *cutText = cut;
    for (std::size_t i = length; i < record.size(); ++i) record[i] = ' ';
    return kOk;
}

namespace {

std::int32_t putLine(std::int32_t unit, std::string_view text) {
    std::int32_t status = kOk;
    std::FILE* file = recordFile(unit, Form::Formatted, false, status);
    if (file == nullptr) return status;
    if (std::fseek(file, 0, SEEK_CUR) != 0 || !truncateHere(file)) return kIoFailure;
    if (std::fwrite(text.data(), 1, text.size(), file) != text.size() ||
        std::fputc('\n', file) == EOF) {
        return kIoFailure;
    }
    return std::fflush(file) == 0 ? kOk : kIoFailure;
}

std::int32_t putRecord(std::int32_t unit, std::span<const std::byte> payload) {
    if (Connection* memory = memoryUnit(unit); memory != nullptr) {
        // Written sequentially, as a file is: what followed the records read is replaced.
        memory->records->resize(memory->next);
        memory->records->emplace_back(payload.begin(), payload.end());
        memory->next = memory->records->size();
        return kOk;
    }
    std::int32_t status = kOk;
    std::FILE* file = recordFile(unit, Form::Unformatted, false, status);
    if (file == nullptr) return status;
    auto length = static_cast<std::uint32_t>(payload.size());
    unsigned char frame[4];
    for (int i = 0; i < 4; ++i) frame[i] = static_cast<unsigned char>((length >> (8 * i)) & 0xFFu);
    if (std::fseek(file, 0, SEEK_CUR) != 0 || !truncateHere(file)) return kIoFailure;
    bool written = std::fwrite(frame, 1, 4, file) == 4 &&
                   (payload.empty() ||
                    std::fwrite(payload.data(), 1, payload.size(), file) == payload.size()) &&
                   std::fwrite(frame, 1, 4, file) == 4;
    if (!written) {
        return kIoFailure;
    }
    return std::fflush(file) == 0 ? kOk : kIoFailure;
}

// Keeps the first failed write of a unit for writers whose callers don't look at each status, and
// counts the records written.
std::int32_t noteWrite(std::int32_t unit, std::int32_t status) {
    Connection* connection = find(unit);
    if (connection == nullptr) return status;
    if (status == kOk) {
        ++connection->written;
    } else if (connection->writeError == kOk) {
        connection->writeError = status;
    }
    return status;
}

}  // namespace

std::int32_t writeLine(std::int32_t unit, std::string_view text) {
    return noteWrite(unit, putLine(unit, text));
}

std::int32_t writeError(std::int32_t unit) {
    Connection* connection = find(unit);
    return connection == nullptr ? kOk : connection->writeError;
}

std::int64_t recordsWritten(std::int32_t unit) {
    Connection* connection = find(unit);
    return connection == nullptr ? 0 : connection->written;
}

std::int32_t rewind(std::int32_t unit) {
    Connection* connection = find(unit);
    if (connection == nullptr) return kNotConnected;
    if (connection->file != nullptr) std::rewind(connection->file);
    connection->next = 0;
    return kOk;
}

std::int32_t seekEnd(std::int32_t unit) {
    Connection* connection = find(unit);
    if (connection == nullptr) return kNotConnected;
    if (connection->records != nullptr) connection->next = connection->records->size();
    std::FILE* file = connection->file;
    if (file == nullptr) return kOk;
    if (std::fseek(file, 0, SEEK_END) != 0) return kIoFailure;
    long size = std::ftell(file);
    if (size < 0) return kIoFailure;
    if (size == 0 || connection->form != Form::Formatted) return kOk;
    if (std::fseek(file, -1, SEEK_END) != 0) return kIoFailure;
    int last = std::fgetc(file);
    if (std::fseek(file, 0, SEEK_END) != 0) return kIoFailure;
    if (last == '\n') return kOk;
    return std::fputc('\n', file) == EOF || std::fflush(file) != 0 ? kIoFailure : kOk;
}

std::int32_t writeRecord(std::int32_t unit, std::span<const std::byte> payload) {
    return noteWrite(unit, putRecord(unit, payload));
}

std::int32_t readRecord(std::int32_t unit, std::vector<std::byte>& payload) {
    if (Connection* memory = memoryUnit(unit); memory != nullptr) {
        if (memory->next >= memory->records->size()) return kEndOfFile;
        payload = (*memory->records)[memory->next++];
        return kOk;
    }
    std::int32_t status = kOk;
    std::FILE* file = recordFile(unit, Form::Unformatted, true, status);
    if (file == nullptr) return status;
    unsigned char frame[4];
    std::size_t got = std::fread(frame, 1, 4, file);
    if (got == 0 && std::feof(file)) return kEndOfFile;
    if (got != 4) return kBadRecord;
    std::uint32_t length = 0;
    for (int i = 0; i < 4; ++i) length |= static_cast<std::uint32_t>(frame[i]) << (8 * i);
    // A length beyond what is left in the file means the frame is broken.
    long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return kIoFailure;
    long end = std::ftell(file);
    if (std::fseek(file, here, SEEK_SET) != 0) return kIoFailure;
    if (static_cast<std::uint64_t>(length) + 4 > static_cast<std::uint64_t>(end - here)) {
        return kBadRecord;
    }
    payload.resize(length);
    if (length > 0 && std::fread(payload.data(), 1, length, file) != length) return kBadRecord;
    unsigned char trailer[4];
    if (std::fread(trailer, 1, 4, file) != 4 || std::memcmp(frame, trailer, 4) != 0) {
        return kBadRecord;
    }
    return kOk;
}

bool atEnd(std::int32_t unit) {
    if (const Connection* memory = memoryUnit(unit); memory != nullptr) {
        return memory->next >= memory->records->size();
    }
    std::int32_t status = kOk;
    std::FILE* file = recordFile(unit, Form::Unformatted, true, status);
    if (file == nullptr) return false;
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return false;
    const long end = std::ftell(file);
    return std::fseek(file, here, SEEK_SET) == 0 && here == end;
}

void closeAll() {
    while (!units().empty()) closeConnection(units().begin()->first, false);
}

}  // namespace zyfon::unitio
