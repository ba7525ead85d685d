#pragma once
// Client and server share the model and script libraries; the few places where they
// behave differently ask which program this process is, set once at start-up.

namespace silta {

enum class ProcessKind { Client, Server };

// Set once, before any other thread starts; the default is Client.
void SetProcessKind(ProcessKind kind);
ProcessKind GetProcessKind();
inline bool IsServerProcess() { return GetProcessKind() == ProcessKind::Server; }

}  // namespace silta
