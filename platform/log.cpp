/*
 * Sends each message to one destination: a writer function if one is set, else syslog or standard
 * error. The settings live in one LogState, and its mutex is held through the whole output, so
 * messages from several threads do not mix and a sink cannot change mid-message.
 */
#include "platform/log.h"

#include <syslog.h>

#include <cstdio>
#include <mutex>
#include <string>

namespace silta {
namespace {

struct LogState {
    std::mutex mutex;
    LogSink sink = LogSink::Stderr;
    bool syslogOpen = false;
    std::string ident = "siltavox";  // openlog keeps the pointer: it must outlive the log
    LogWriter writer;
};

// Built on first use, so logging also works while other static objects are being constructed.
LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

int SyslogPriority(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return LOG_INFO;
        case LogLevel::Warning: return LOG_WARNING;
        case LogLevel::Error: return LOG_ERR;
    }
    return LOG_ERR;
}

// Call with the mutex held; the flag makes a second call do nothing.
void CloseSyslogLocked(LogState& s) {
    if (s.syslogOpen) ::closelog();
    s.syslogOpen = false;
}

}  // namespace

void StartLog(LogSink sink, std::string_view ident) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    CloseSyslogLocked(s);
    s.writer = nullptr;
    s.sink = sink;
    // Assigning may move the text syslog points to, so the old log is closed first.
    s.ident.assign(ident);
    if (sink == LogSink::Syslog) {
        ::openlog(s.ident.c_str(), LOG_PID, LOG_DAEMON);
        s.syslogOpen = true;
    }
}

void StartLog(LogWriter writer) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    CloseSyslogLocked(s);
    // With a null writer, Log falls through to this sink.
    s.sink = LogSink::Stderr;
    s.writer = std::move(writer);
}

void StopLog() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    CloseSyslogLocked(s);
    s.sink = LogSink::Stderr;
    s.writer = nullptr;
}

void Log(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.writer) {
        s.writer(level, message);
    } else if (s.sink == LogSink::Syslog) {
        ::syslog(SyslogPriority(level), "%.*s", static_cast<int>(message.size()), message.data());
    } else {
        std::fprintf(stderr, "%s: %s: %.*s\n", s.ident.c_str(), LevelName(level),
                     static_cast<int>(message.size()), message.data());
    }
}

}  // namespace silta
