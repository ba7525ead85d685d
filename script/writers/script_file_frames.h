#pragma once
// The frames of the files the system writes: configuration scripts and macro files.
// Each begins with the byte-order mark, a header comment and the version directive;
// the writers of the records in between use the line shape "\r\n   Statement;" in a
// configuration and "   Statement;\r\n" in a macro file.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace silta {

class CSiltaNetwork;

enum class ConfigurationScriptHeader {
    kClient,  // names the program version that wrote it
    kServer,
};

// The program version as a header shows it: "%u.%u.%03u".
std::u16string GetProductVersionText();

// U+FEFF, the header comment, "#define SCRIPTVERSION 1.1.1" and the opening of
// `default Configuration("Siltavox") {`.
void BeginConfigurationScript(ConfigurationScriptHeader header, std::u16string& out);
// "\r\n}\r\n".
void EndConfigurationScript(std::u16string& out);
// A whole configuration: the frame around the network's lines (with the server header,
// only the lines the server reads). The client adds its own records (floating meters,
// autocalibration, colours) between WriteScript and the end itself.
void WriteConfigurationScript(const CSiltaNetwork& network, ConfigurationScriptHeader header, std::u16string& out);

// U+FEFF, the macro header, "#define SCRIPTVERSION 1.1.0" and the opening of
// `MacroConfiguration("Siltavox") {`, ready for the button and trigger lines.
void BeginMacroFile(std::u16string& out);
// "}\r\n", closing the MacroConfiguration block; the macro blocks follow.
void EndMacroConfiguration(std::u16string& out);

// Script text as file bytes: UTF-16 little-endian, no terminating zero.
std::vector<uint8_t> EncodeScriptText(std::u16string_view text);
// Writes the text so that a failed save leaves the old file as it was.
[[nodiscard]] bool WriteScriptTextFile(const std::filesystem::path& path, std::u16string_view text);

}  // namespace silta
