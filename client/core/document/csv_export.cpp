/*
 * Builds the whole export as text in memory, then hands it to the atomic file writer. BuildText
 * writes heading and date, then for each present device a title line, the column heads and the
 * rows of DeviceTable. The TableGroup of the device type steers the heads, the phantom field and
 * the patch field, so these places must change together. The network lock is held while the text
 * is built, because DeviceTable and FormatPatchText read the record without locking.
 */
#include "client/core/document/csv_export.h"

#include <algorithm>
#include <vector>

#include "model/network/network.h"
#include "model/traits/device_type_names.h"
#include "model/traits/enumeration_names.h"
#include "platform/atomic_file.h"

namespace silta {
namespace {

// Which table a device type gets: A analog with phantom, B without phantom, C analog
// satellites (no routing of their own), none for the rest.
enum class TableGroup { kNone, kA, kB, kC };

// Ranges include both ends: in(5, 7) matches 5, 6 and 7. A code in none of them, such as 1 or 4,
// gets kNone, and its device then has a title line but no table.
TableGroup TableGroupOf(DeviceTypeCode t) {
    auto in = [t](int lo, int hi) { return t >= lo && t <= hi; };
    if (t == 0 || t == 2) return TableGroup::kA;
    if (t == 3 || in(5, 7) || in(32, 38) || in(40, 46) || t == 63 || t == 64 || in(68, 70) || in(74, 88) ||
        t == 104 || t == 105 || in(107, 112) || in(115, 117))
        return TableGroup::kB;
    if (in(10, 14) || in(18, 31)) return TableGroup::kC;
    return TableGroup::kNone;
}

// Each head has nine columns: four for the input, an empty one, four for the output. Group B
// leaves the fourth without a title and group C the eighth, so that the later columns keep their
// places.
const char* HeaderOf(TableGroup group) {
    switch (group) {
    case TableGroup::kA: return "\r\nInput;Name;Gain;Phantom;;Output;Name;Patch;Gain\r\n";
    case TableGroup::kB: return "\r\nInput;Name;Gain;;;Output;Name;Patch;Gain\r\n";
    case TableGroup::kC: return "\r\nInput;Name;Gain;Phantom;;Output;Name;;Gain\r\n";
    case TableGroup::kNone: break;
    }
    return "";
}

using Fields = std::vector<std::string>;

// Semicolons stand only between fields, and an empty field keeps its own, so the columns after it
// do not shift.
void AppendRow(std::string& out, const Fields& fields) {
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i != 0) out += ';';
        out += QuoteCsvField(fields[i]);
    }
    out += "\r\n";
}

// Writes one device's table.
class DeviceTable {
public:
    // Keeps references only: network and device must outlive the table, which BuildText ensures by
    // using it as a temporary under the lock.
    DeviceTable(const CSiltaNetwork& network, const CSiltaDevice& device, TableGroup group)
        : network_(network), device_(device), group_(group) {}

    void Append(std::string& out) const {
        const uint32_t inputs = device_.GetInputCount(kAllChannelsKind);
        const uint32_t outputs = device_.GetOutputCount(kAllChannelsKind);
        const uint32_t paired = std::min(inputs, outputs);
        // k is the number shown, counted from 1. With 8 inputs and 4 outputs, rows 1 to 4 hold
        // both parts and rows 5 to 8 only the input part.
        for (uint32_t k = 1; k <= std::max(inputs, outputs); ++k) {
            Fields row;
            if (k <= paired) {
                row = InputPart(k);
                // InputPart returns three fields for group B and four for the others; padding both
                // to five puts the output number in the sixth column.
                row.resize(5);  // the input part, then the empty column(s) before the outputs
                const Fields output = OutputPart(k);
                row.insert(row.end(), output.begin(), output.end());
                // The inputs without a gain control leave both gains of their row empty.
                if (group_ == TableGroup::kB && !device_.HasGain(device_.InputToChannel(int(k - 1)))) {
                    // Index 2 is the gain of the input part, the last field the gain of the output
                    // part.
                    row[2].clear();
                    row.back().clear();
                }
            } else if (inputs > outputs) {
                row = InputPart(k);
            } else {
                // Five empty fields stand for the missing input, so the output stays under its
                // heads.
                row = Fields(5);
                const Fields output = OutputPart(k);
                row.insert(row.end(), output.begin(), output.end());
            }
            AppendRow(out, row);
        }
    }

private:
    Fields InputPart(uint32_t k) const {
        // The shown number counts from 1, the input index from 0; InputToChannel turns that index
        // into the channel that the getters take.
        const int ch = device_.InputToChannel(int(k - 1));
        Fields f{std::to_string(k), CsvTextFromUtf16(device_.GetName(ch)), FormatGainText(device_.GetGain(ch))};
        if (group_ != TableGroup::kB) f.push_back(device_.GetPhantom(ch) != 0 ? "On" : "Off");
        return f;
    }

    Fields OutputPart(uint32_t k) const {
        const int ch = device_.OutputToChannel(int(k - 1));
        std::string patch;
        // The field stays in the row as an empty text for group C; leaving it out would move the
        // gain under the wrong head.
        if (group_ != TableGroup::kC) {
            CSiltaChannelSource source;
            device_.GetSource(ch, source);
            patch = FormatPatchText(network_, source);
        }
        return {std::to_string(k), CsvTextFromUtf16(device_.GetName(ch)), patch, FormatGainText(device_.GetGain(ch))};
    }

    const CSiltaNetwork& network_;
    const CSiltaDevice& device_;
    TableGroup group_;
};

}  // namespace

CSiltaCSVExporter::CSiltaCSVExporter(std::u16string_view documentTitle) {
    // "hall.a.xyz" becomes "hall.a". Without a full stop rfind returns npos, and substr then takes
    // the whole title.
    const size_t stop = documentTitle.rfind(u'.');
    title.assign(documentTitle.substr(0, stop));
}

std::string CSiltaCSVExporter::BuildText(const CSiltaNetwork& network, std::time_t now) const {
    const std::string date = FormatTime("%#d %b %Y, %a, %H:%M:%S", now);
    // Held until the text is complete, since a patch text may look up another device than the one
    // being written.
    CSiltaNetworkLock lock(network);
    std::string heading = "Siltavox Configuration - ";
    if (!network.name.empty()) heading += CsvTextFromUtf16(network.name) + " - ";
    heading += CsvTextFromUtf16(title) + ".tqc";
    std::string out = QuoteCsvField(heading) + "\r\n";
    // The marks are written directly: this date holds commas but none of the characters that make
    // QuoteCsvField add them.
    out += "\r\n\"" + date + "\"\r\n";
    for (uint32_t n = 0; n < network.GetDeviceCount(); ++n) {
        // Dereferenced unchecked, relying on every index below GetDeviceCount naming a present
        // device while the lock is held.
        const CSiltaDevice& device = *network.GetDeviceAt(n);
        std::string line = "Device " + CsvTextFromUtf16(GetDeviceIdName(device.id)) + " - ";
        if (!device.name.empty()) line += CsvTextFromUtf16(device.name) + " - ";
        line += CsvTextFromUtf16(GetDeviceTypeName(device.typeCode));
        const TableGroup group = TableGroupOf(device.typeCode);
        out += "\r\n" + QuoteCsvField(line) + "\r\n" + HeaderOf(group);
        if (group != TableGroup::kNone) DeviceTable(network, device, group).Append(out);
    }
    return out;
}

bool CSiltaCSVExporter::Export(const std::filesystem::path& path, const CSiltaNetwork& network, std::time_t now) const {
    // The file is written after the lock is released.
    return WriteFileAtomic(path, BuildText(network, now));
}

bool CSiltaCSVExporter::Export(const std::filesystem::path& path, const CSiltaNetwork& network) const {
    return Export(path, network, std::time(nullptr));
}

}  // namespace silta
