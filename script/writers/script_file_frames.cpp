/*
 * Builds the fixed text around the records of configuration scripts and macro files, and turns
 * finished text into file bytes. The begin and end functions append to the caller's string, so the
 * caller has to begin, add its records and end in that order before saving.
 */
#include "script/writers/script_file_frames.h"

#include "model/network/network.h"
#include "model/text/script_format.h"
#include "platform/atomic_file.h"
#include "silta_version.h"

namespace silta {

std::u16string GetProductVersionText() {
    std::u16string text;
    // The patch number is padded with zeros to three digits: 1, 2 and 7 give "1.2.007".
    AppendFormat(text, u"%u.%u.%03u",
                 {Arg(SILTA_VERSION_MAJOR), Arg(SILTA_VERSION_MINOR), Arg(SILTA_VERSION_PATCH)});
    return text;
}

void BeginConfigurationScript(ConfigurationScriptHeader header, std::u16string& out) {
    out += u'\xFEFF';
    if (header == ConfigurationScriptHeader::kClient)
        AppendFormat(out, u"/*   Siltavox configuration script. Created in %s QJ.   */", {Arg(GetProductVersionText())});
    else
        out += u"/*   Siltavox configuration script   */";
    out += u"\r\n\r\n#define SCRIPTVERSION 1.1.1";
    // No line break follows the brace, because a configuration's record lines open with their own;
    // the end text starts with one for the same reason.
    out += u"\r\n\r\ndefault Configuration(\"Siltavox\")\r\n{";
}

void EndConfigurationScript(std::u16string& out) { out += u"\r\n}\r\n"; }

void WriteConfigurationScript(const CSiltaNetwork& network, ConfigurationScriptHeader header, std::u16string& out) {
    BeginConfigurationScript(header, out);
    // A server script is read by the server's commands, whichever program writes it.
    if (header == ConfigurationScriptHeader::kServer)
        network.WriteSharedScript(out);
    else
        network.WriteScript(out);
    EndConfigurationScript(out);
}

void BeginMacroFile(std::u16string& out) {
    out += u'\xFEFF';
    out += u"/*   Siltavox macro script   */\r\n\r\n#define SCRIPTVERSION 1.1.0\r\n";
    out += u"\r\nMacroConfiguration(\"Siltavox\")\r\n{\r\n";
}

void EndMacroConfiguration(std::u16string& out) { out += u"}\r\n"; }

std::vector<uint8_t> EncodeScriptText(std::u16string_view text) {
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() * 2);
    // Low byte first, whatever the host's byte order: the leading U+FEFF becomes FF FE, which
    // marks the file as UTF-16 little-endian.
    for (char16_t u : text) {
        bytes.push_back(static_cast<uint8_t>(u & 0xFF));
        bytes.push_back(static_cast<uint8_t>(u >> 8));
    }
    return bytes;
}

bool WriteScriptTextFile(const std::filesystem::path& path, std::u16string_view text) {
    const std::vector<uint8_t> bytes = EncodeScriptText(text);
    return WriteFileAtomic(path, bytes);
}

}  // namespace silta
