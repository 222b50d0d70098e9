#pragma once

#include <functional>
#include <string>

namespace sre {

// Levels of a log record; the values are fixed.
enum class LogType { Verbose = 0, Info = 1, Warning = 2, Error = 3, Fatal = 4, Assert = 5 };

using LogHandler = std::function<void(const char* function, const char* file, int line,
                                      LogType type, std::string message)>;

// Receives every log record. Holds defaultLogHandler from static initialisation on.
extern LogHandler logHandler;

// Prints the record by level; the fatal and assertion levels stop an event recording in progress
// and then throw std::runtime_error, which nothing catches, so the process ends.
void defaultLogHandler(const char* function, const char* file, int line, LogType type,
                       std::string message);

// printf-style; the message is cut to 1023 characters.
void logVerbose(const char* function, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void logInfo(const char* function, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void logWarning(const char* function, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void logError(const char* function, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void logFatal(const char* function, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// The assertion hook: a level-5 record with an empty message.
void logAssert(const char* function, const char* file, int line);

}  // namespace sre

// Shorthands that pass the caller's function, file and line.
#define SRE_LOG_VERBOSE(...) ::sre::logVerbose(__func__, __FILE__, __LINE__, __VA_ARGS__)
#define SRE_LOG_INFO(...) ::sre::logInfo(__func__, __FILE__, __LINE__, __VA_ARGS__)
#define SRE_LOG_WARNING(...) ::sre::logWarning(__func__, __FILE__, __LINE__, __VA_ARGS__)
#define SRE_LOG_ERROR(...) ::sre::logError(__func__, __FILE__, __LINE__, __VA_ARGS__)
#define SRE_LOG_FATAL(...) ::sre::logFatal(__func__, __FILE__, __LINE__, __VA_ARGS__)

// The assertion check of the kit and the front end: prints the failed expression on standard
// error (no line end; the handler completes the line) and calls the assertion hook.
#define SRE_LOG_ASSERT(expression)                          \
    do {                                                    \
        if (!(expression)) {                                \
            ::sre::writeFailedAssertion(#expression);       \
            ::sre::logAssert(__func__, __FILE__, __LINE__); \
        }                                                   \
    } while (false)

namespace sre {
void writeFailedAssertion(const char* expressionText);
}
