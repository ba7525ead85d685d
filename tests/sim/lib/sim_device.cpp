#include "tests/sim/lib/sim_device.h"

#include <cstdio>

namespace silta::sim {

SimDevice SimDevice::Blank() {
    SimDevice d;
    d.emulation.fill(0xFF);
    d.emulation[12] = 0;     // connection: none
    d.emulation[14] = 0;     // flags and gain offset
    d.emulation[15] = 0;
    d.rs485.fill(0xFF);
    d.ports.fill(0xFF);
    d.madi_cat.fill(0xFF);
    d.special.fill(0xFF);
    // As a write leaves it: fibre 0, 48 kHz (code 4), no flags, the unnamed bytes 0xFF.
    d.system_setup = {0, 4, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0};
    // Each link: a 1G/2G singlemode transceiver, -4.0 dBm out (3981 x 0.1 uW), -9.0 dBm in
    // (1259), partner as cabled.
    for (size_t link = 0; link < 2; ++link) {
        const std::array<uint8_t, kSimHealthLinkSize> record = {3, 0x0F, 0x8D, 0x04, 0xEB, kSimPartnerAsCabled};
        std::copy(record.begin(), record.end(), d.health.begin() + ptrdiff_t(link * kSimHealthLinkSize));
    }
    // Readings at F9 bytes 28..35: +1.2 V, power supply 2, +1.95 V, +3.3 V, +12 V, power
    // supply 1, one unused byte and 38 degrees Celsius; each supply at its nominal value.
    const std::array<uint8_t, 8> readings = {92, 204, 113, 127, 190, 204, 0, 38};
    std::copy(readings.begin(), readings.end(), d.health.begin() + 24);
    return d;
}

bool SimDevice::InConsoleEmulation() const {
    const uint8_t connection = EmulationConnection();
    return connection >= 1 && connection <= 3 && EmulationChannelGroup() != 0xFF;
}

void SimDevice::SetConsoleEmulation(uint8_t connection, uint8_t channel_group) {
    emulation[12] = connection;
    emulation[13] = channel_group;
}

std::string SerialText(const std::array<uint8_t, 4>& s) {
    char text[32];
    const unsigned letter = s[0] >= 0x20 && s[0] < 0x7F ? s[0] : '?';
    std::snprintf(text, sizeof text, "%c%02u-%04u", letter, unsigned(s[1]),
                  unsigned(s[2]) * 200u + s[3]);
    return text;
}

std::string DescribeDevice(const SimDevice& d) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "id %3u  type %3u  signature %u/%u/%u%s  hw %04X  fw %04X  serial %s%s%s%s%s%s",
                  unsigned(d.id), unsigned(d.type), unsigned(d.signature[0]),
                  unsigned(d.signature[1]), unsigned(d.signature[2]),
                  d.short_signature ? " (short)" : "", unsigned(d.hardware_revision),
                  unsigned(d.firmware_revision), SerialText(d.serial).c_str(),
                  d.in_first_mask ? "" : "  loops-open", d.one_fibre ? "  one-fibre" : "",
                  d.silent ? "  silent" : "", d.InConsoleEmulation() ? "  console" : "",
                  d.has_ethernet ? "  ethernet" : "");
    std::string line = text;
    if (d.has_ethernet) {
        std::snprintf(text, sizeof text, " %u.%u.%u.%u", unsigned(d.ip[0]), unsigned(d.ip[1]),
                      unsigned(d.ip[2]), unsigned(d.ip[3]));
        line += text;
    }
    return line;
}

}  // namespace silta::sim
