/*
 * Turns a text description of a ring into devices. ParseRing walks the lines, strips comments and
 * splits each into fields; ParseDevice reads the six fixed fields and hands the others to Option,
 * which may pass them on to ChannelTable. A failing step returns false, most with a reason in
 * `why`, to which the callers add the option, the line number and the path on the way out. The
 * ring is built aside and moved to the caller only when every line is good. Fields are views into
 * the text, which must outlive the parsing but not the result.
 */
#include "tests/sim/lib/sim_ring_file.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <vector>

namespace silta::sim {
namespace {

// Treats '\r' as a blank, so files with Windows line ends read the same.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t end = i;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
        // Trailing blanks leave an empty stretch at the end of the line, which must not become a
        // field.
        if (end > i) fields.push_back(line.substr(i, end - i));
        i = end;
    }
    return fields;
}

template <typename T>
bool Number(std::string_view text, T& value, int base = 10) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
    // The whole text has to be used up, so "12x" fails instead of reading as 12. An overflow is
    // reported through `ec`, and a leading blank, '+' or "0x" is not accepted.
    return ec == std::errc{} && ptr == end;
}

bool Byte(std::string_view text, uint8_t& value, int base = 10) {
    unsigned v = 0;
    // Checks the range on the wider number, so 256 fails instead of wrapping to 0, and `value`
    // changes only on success.
    if (!Number(text, v, base) || v > 255) return false;
    value = uint8_t(v);
    return true;
}

// "a/b/c" or "a.b.c.d": exactly `out.size()` decimal bytes.
template <size_t N>
bool ByteList(std::string_view text, char separator, std::array<uint8_t, N>& out) {
    size_t at = 0;
    for (size_t k = 0; k < N; ++k) {
        // The last part runs to the end of the text, so a surplus separator lands in it and is
        // refused: for three bytes, "1/2/3/4" leaves "3/4". Parts read before a failure have
        // already been written to `out`.
        const size_t end = k + 1 < N ? text.find(separator, at) : text.size();
        if (end == std::string_view::npos) return false;
        if (!Byte(text.substr(at, end - at), out[k])) return false;
        at = end + 1;
    }
    return true;
}

bool HexBytes(std::string_view text, std::vector<uint8_t>& out) {
    std::string digits;
    for (char c : text)
        if (c != '-' && c != ':') digits += c;
    // An odd digit count would leave half a byte, and an empty value is an error rather than an
    // empty block.
    if (digits.empty() || digits.size() % 2 != 0) return false;
    out.clear();
    for (size_t i = 0; i < digits.size(); i += 2) {
        uint8_t b = 0;
        if (!Byte(std::string_view(digits).substr(i, 2), b, 16)) return false;
        out.push_back(b);
    }
    return true;
}

template <size_t N>
bool HexBlock(std::string_view text, std::array<uint8_t, N>& out) {
    // Goes through a separate vector so that the block changes only when all digits are good and
    // the count is exactly N.
    std::vector<uint8_t> bytes;
    if (!HexBytes(text, bytes) || bytes.size() != N) return false;
    std::copy(bytes.begin(), bytes.end(), out.begin());
    return true;
}

bool Serial(std::string_view text, std::array<uint8_t, 4>& out) {
    if (text == "-") {
        out = {};
        return true;
    }
    // L00-0000
    if (text.size() != 8 || text[3] != '-') return false;
    unsigned number = 0, serial = 0;
    if (!Number(text.substr(1, 2), number) || !Number(text.substr(4, 4), serial)) return false;
    // The four-digit number is split in base 200: 1234 becomes 6 and 34, and the largest, 9999,
    // gives 49 and 199, so both parts fit a byte. "A01-0005" gives 65, 1, 0, 5.
    out = {uint8_t(text[0]), uint8_t(number), uint8_t(serial / 200), uint8_t(serial % 200)};
    return true;
}

bool Revision(std::string_view text, uint16_t& out) {
    // Four digits cannot overflow 16 bits; the length check also refuses a shortened "DD" for
    // 00DD.
    return text.size() == 4 && Number(text, out, 16);
}

// Channel tables "name@first=hex".
bool ChannelTable(SimDevice& d, std::string_view name, uint16_t first, std::string_view hex,
                  std::string& why) {
    std::vector<uint8_t> bytes;
    if (!HexBytes(hex, bytes)) {
        why = "bad hex";
        return false;
    }
    // Only the channels listed are written, so several options can fill one table piece by piece
    // and a later one overrides an earlier one on the same channel.
    auto bytes_into = [&](std::map<uint16_t, uint8_t>& table) {
        for (size_t i = 0; i < bytes.size(); ++i) table[uint16_t(first + i)] = bytes[i];
        return true;
    };
    auto words_into = [&](std::map<uint16_t, uint16_t>& table) {
        // Tested before anything is written, so a bad length leaves the table as it was.
        if (bytes.size() % 2 != 0) {
            why = "four hex digits per channel";
            return false;
        }
        // The high byte comes first: "map@0=0000FFFF" sets channel 0 to 0x0000 and channel 1 to
        // 0xFFFF.
        for (size_t i = 0; i < bytes.size() / 2; ++i)
            table[uint16_t(first + i)] = uint16_t(bytes[2 * i] << 8 | bytes[2 * i + 1]);
        return true;
    };
    // The level and map tables share one index order: main, second, then the two "cat" tables at 2
    // and 3.
    if (name == "analog") return bytes_into(d.analog);
    if (name == "level") return bytes_into(d.levels[0]);
    if (name == "level2") return bytes_into(d.levels[1]);
    if (name == "source") {
        // The byte is taken as two's complement, so F6 means -10.
        for (size_t i = 0; i < bytes.size(); ++i) d.source_levels[uint16_t(first + i)] = int8_t(bytes[i]);
        return true;
    }
    if (name == "levelcat1") return bytes_into(d.levels[2]);
    if (name == "levelcat2") return bytes_into(d.levels[3]);
    if (name == "map") return words_into(d.maps[0]);
    if (name == "map2") return words_into(d.maps[1]);
    if (name == "mapcat1") return words_into(d.maps[2]);
    if (name == "mapcat2") return words_into(d.maps[3]);
    if (name == "vmap") return words_into(d.video_map);
    if (name == "vstatus") {
        if (bytes.size() % 4 != 0) {
            why = "eight hex digits per channel";
            return false;
        }
        for (size_t i = 0; i < bytes.size() / 4; ++i)
            std::copy_n(bytes.begin() + ptrdiff_t(4 * i), 4, d.video_status[uint16_t(first + i)].begin());
        return true;
    }
    why = "unknown channel table";
    return false;
}

// One line's device with the flags that can't be settled while its options are still being read:
// `pc` concerns the whole ring, and the other two steer the signature check at the end of
// ParseDevice.
struct DeviceLine {
    SimDevice device = SimDevice::Blank();
    bool pc = false;
    bool auto_signature = false;
    bool mismatch = false;
};

bool Option(DeviceLine& line, std::string_view option, std::string& why) {
    SimDevice& d = line.device;
    // Without '=' the option is a flag. "console" exists in both forms, and the bare flag stands
    // for connection 1, group 0.
    const size_t eq = option.find('=');
    if (eq == std::string_view::npos) {
        if (option == "pc") line.pc = true;
        else if (option == "short") d.short_signature = true;
        else if (option == "one-fibre") d.one_fibre = true;
        else if (option == "loops-open") d.in_first_mask = false;
        else if (option == "silent") d.silent = true;
        else if (option == "console") d.SetConsoleEmulation(1, 0);
        else if (option == "mismatch") line.mismatch = true;
        else {
            why = "unknown option";
            return false;
        }
        return true;
    }
    const std::string_view key = option.substr(0, eq);
    const std::string_view value = option.substr(eq + 1);
    // Looked for in the key only, so an '@' in the value does not make an option a channel table.
    const size_t at = key.find('@');
    if (at != std::string_view::npos) {
        uint16_t first = 0;
        if (!Number(key.substr(at + 1), first)) {
            why = "bad first channel";
            return false;
        }
        return ChannelTable(d, key.substr(0, at), first, value, why);
    }

    bool ok = true;
    if (key == "console") {
        std::array<uint8_t, 2> pair{};
        ok = ByteList(value, '/', pair);
        // The pair may be half filled when parsing fails, so the device is touched only on
        // success.
        if (ok) d.SetConsoleEmulation(pair[0], pair[1]);
    } else if (key == "ip") {
        ok = ByteList(value, '.', d.ip);
        // Giving an address also marks the device as having Ethernet, which makes it take part in
        // SimRing::Discover; `mask` and `mac` alone do not.
        d.has_ethernet = true;
    } else if (key == "mask") ok = ByteList(value, '.', d.mask);
    else if (key == "mac") ok = HexBlock(value, d.mac);
    else if (key == "ethmode") ok = Byte(value, d.ethernet_mode);
    else if (key == "ethernet") ok = Byte(value, d.ethernet, 16);
    else if (key == "clock") ok = Byte(value, d.clock_source, 16);
    else if (key == "distribution") ok = Byte(value, d.distribution, 16);
    else if (key == "emulation") ok = HexBlock(value, d.emulation);
    else if (key == "rs485") ok = HexBlock(value, d.rs485);
    else if (key == "video") ok = HexBlock(value, d.video_setup);
    else if (key == "ports") ok = HexBlock(value, d.ports);
    else if (key == "inputmap") ok = HexBlock(value, d.input_map);
    else if (key == "madicat") ok = HexBlock(value, d.madi_cat);
    else if (key == "system") ok = HexBlock(value, d.system_setup);
    else if (key == "health") ok = HexBlock(value, d.health);
    else if (key == "clocksetup") ok = HexBlock(value, d.clock_setup);
    else if (key == "special") {
        std::vector<uint8_t> bytes;
        ok = HexBytes(value, bytes) && (bytes.size() == 16 || bytes.size() == 32);
        // With 16 bytes only the first half of a 32-byte setting is replaced; what follows keeps
        // its former values.
        if (ok) std::copy(bytes.begin(), bytes.end(), d.special.begin());
    } else {
        why = "unknown option";
        return false;
    }
    if (!ok) why = "bad value";
    return ok;
}

// Reads the fixed fields, then the options, and judges the signature last, because `short` and
// `mismatch` may stand anywhere among the options.
bool ParseDevice(const std::vector<std::string_view>& f, DeviceLine& line, std::string& why) {
    if (f.size() < 6) {
        why = "expected: id type signature hw fw serial [options]";
        return false;
    }
    SimDevice& d = line.device;
    if (f[0] == "-") d.id = kSimNoId;
    else if (!Byte(f[0], d.id) || (d.id >= kSimRingSlots && d.id != kSimNoId)) {
        why = "ring ID must be 0 to 23, or 255 or '-'";
        return false;
    }
    if (!Byte(f[1], d.type)) {
        why = "type code must be 0 to 255";
        return false;
    }
    if (f[2] == "auto") line.auto_signature = true;
    else if (!ByteList(f[2], '/', d.signature)) {
        why = "signature must be auto or product/kind/variant";
        return false;
    }
    if (!Revision(f[3], d.hardware_revision) || !Revision(f[4], d.firmware_revision)) {
        why = "revisions are four hex digits";
        return false;
    }
    if (!Serial(f[5], d.serial)) {
        why = "serial must look like A01-0005";
        return false;
    }
    for (size_t i = 6; i < f.size(); ++i) {
        if (!Option(line, f[i], why)) {
            // Puts the option in front of its reason, as in "map@0=12: four hex digits per
            // channel".
            why = std::string(f[i]) + ": " + why;
            return false;
        }
    }
    if (line.auto_signature) {
        const std::optional<SimSignature> signature = SignatureOfType(d.type);
        if (!signature) {
            why = "no signature names type " + std::to_string(d.type) + "; give one";
            return false;
        }
        d.signature = *signature;
    }
    // The short form carries only the product byte: the server decodes it with kind and
    // variant 255.
    const uint8_t named = d.short_signature
                              ? TypeOfSignature(d.signature[0], 255, 255)
                              : TypeOfSignature(d.signature[0], d.signature[1], d.signature[2]);
    // Runs for automatic signatures too, since with `short` the product byte alone may name
    // another type.
    if (named != d.type && !line.mismatch) {
        why = "signature names type " + std::to_string(named) + ", not " + std::to_string(d.type) +
              " (add 'mismatch' if meant)";
        return false;
    }
    return true;
}

}  // namespace

bool ParseRing(std::string_view text, SimRingDescription& out, std::string& error) {
    SimRingDescription ring_description;
    size_t line_number = 0;
    // Reads line_number at the time of the call, so the message names the line being parsed.
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(line_number) + ": " + why;
        return false;
    };
    size_t at = 0;
    // The "<=" lets the loop visit a last, empty line after a final newline, which is then
    // skipped. It still ends, because `at` moves one past the end once no newline is left.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // Blank and comment lines count too, so the number matches what an editor shows.
        ++line_number;
        if (const size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        const std::vector<std::string_view> fields = Fields(line);
        if (fields.empty()) continue;

        DeviceLine device;
        std::string why;
        if (!ParseDevice(fields, device, why)) return fail(why);
        if (ring_description.devices.size() == kSimRingSlots) return fail("more than 24 devices");
        // Devices without an ID may occur any number of times; only real slots must be unique.
        if (device.device.id != kSimNoId)
            for (const SimDevice& other : ring_description.devices)
                if (other.id == device.device.id)
                    return fail("ring ID " + std::to_string(other.id) + " used twice");
        if (device.pc) {
            if (ring_description.pc) return fail("a second pc device");
            // The device is not in the list yet, so the current size is the index it is about to
            // get.
            ring_description.pc = ring_description.devices.size();
        }
        ring_description.devices.push_back(std::move(device.device));
    }
    if (ring_description.devices.empty()) {
        // No single line is at fault here, so the message carries no line number.
        error = "no devices";
        return false;
    }
    if (!ring_description.pc) ring_description.pc = 0;
    out = std::move(ring_description);
    return true;
}

bool LoadRingFile(const std::string& path, SimRingDescription& out, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot open";
        return false;
    }
    // Reads the whole file into memory first, as ParseRing works on one continuous text. The
    // temporary string lives until that call returns.
    std::ostringstream text;
    text << file.rdbuf();
    if (!ParseRing(text.str(), out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace silta::sim
