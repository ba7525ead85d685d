#pragma once
// The process log: the service writes to syslog, the console run (-debug) and tools to
// standard error. One sink per process, chosen at start; every call is thread-safe.
// Callers never pass passwords or keys here.

#include <functional>
#include <string_view>

namespace silta {

enum class LogLevel { Info, Warning, Error };

// Until StartLog is called, messages go to standard error.
enum class LogSink { Stderr, Syslog };

// `ident` names the program in syslog and prefixes the lines on standard error.
void StartLog(LogSink sink, std::string_view ident);
// Sends every message to `writer` instead (tests, or a window's log view). The writer
// runs under the log's lock: it must not log. A null writer returns to standard error.
using LogWriter = std::function<void(LogLevel, std::string_view)>;
void StartLog(LogWriter writer);
// Closes syslog and returns to standard error.
void StopLog();

void Log(LogLevel level, std::string_view message);
inline void LogInfo(std::string_view message) { Log(LogLevel::Info, message); }
inline void LogWarning(std::string_view message) { Log(LogLevel::Warning, message); }
inline void LogError(std::string_view message) { Log(LogLevel::Error, message); }

}  // namespace silta
