#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "sre/Log.h"

// Collects the kit's log records for the life of the object. Fatal and assertion records throw,
// as the default handler does, so that code after them never runs.
class LogCapture {
  public:
    struct Record {
        sre::LogType type;
        std::string message;
    };

    LogCapture() {
        sre::logHandler = [this](const char*, const char*, int, sre::LogType type,
                                 std::string message) {
            records.push_back({type, message});
            if (type == sre::LogType::Fatal || type == sre::LogType::Assert) {
                throw std::runtime_error(message);
            }
        };
    }
    ~LogCapture() { sre::logHandler = sre::defaultLogHandler; }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool contains(sre::LogType type, const std::string& message) const {
        for (const Record& record : records) {
            if (record.type == type && record.message == message) return true;
        }
        return false;
    }
    bool containsPrefix(sre::LogType type, const std::string& prefix) const {
        for (const Record& record : records) {
            if (record.type == type && record.message.rfind(prefix, 0) == 0) return true;
        }
        return false;
    }
    int count(sre::LogType type) const {
        int n = 0;
        for (const Record& record : records) n += record.type == type ? 1 : 0;
        return n;
    }

    std::vector<Record> records;
};
