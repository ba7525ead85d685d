#pragma once
// The text of the server's configuration script Silta.tqs: how the configuration is
// written into it and how a text is applied back to a configuration. File handling (the
// data folder, atomic saves, unreadable files) is the container's.
//
// The text is always written and read with the commands both programs know, whatever
// the process kind, so that what the server writes it can read back.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "script/reader/script_file_kind.h"

namespace silta {

class CSiltaNetwork;
class CScriptCommandFactory;

inline constexpr std::string_view kConfigurationScriptFileName = "Silta.tqs";

// The whole file text: byte-order mark, the server header, the version directive,
// `default Configuration("Siltavox") {`, the network's shared lines (no matrix
// visibility, a client-only command), and the closing brace. The caller holds the
// network lock.
void WriteServerConfigurationScript(const CSiltaNetwork& network, std::u16string& out);

// The factory of the commands the server knows (those shared by both programs).
const CScriptCommandFactory& GetServerCommandFactory();

// Parses, checks the version (1.1.0 or 1.1.1) and compiles `text` with the server's
// commands; only when all of that succeeded does the network lose its name, global setup,
// connection point and devices and run the "defaultconfiguration" block. None on success;
// otherwise the problem, with the network untouched. The caller holds the network lock.
// `channelsMissing`, when given, counts the statements that named a channel their device
// does not have (not applied).
std::optional<ScriptLoadProblem> ApplyServerConfigurationScript(std::u16string_view text, CSiltaNetwork& network,
                                                                uint32_t* channelsMissing = nullptr);

// Where a text that does not compile fails: the first line holding a whole statement
// that does not compile on its own, its number (from 1) and its text without the blanks
// around it; none when no one line shows it (a statement written over several lines).
struct StatementFault {
    size_t line = 0;
    std::u16string text;
};
std::optional<StatementFault> FindStatementThatDoesNotCompile(std::u16string_view text);

}  // namespace silta
