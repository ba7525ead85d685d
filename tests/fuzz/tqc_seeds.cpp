// Writes valid legacy configuration files into the given folder, as the fuzzer's starting
// corpus: the two-device files of versions 9 and 1000, and a file of every known version
// from 2001 on with a device of each kind of record. Usage: tqc_fuzz_seeds <folder>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/client/core/document/legacy_tqc_writer.h"

namespace {

using namespace silta;

bool Save(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(folder + "/tqc_" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    int written = 0;
    std::vector<test::TqcTwoDeviceRecord> records(48);
    for (size_t i = 0; i < records.size(); ++i) records[i].firstInputName = u"In" + std::u16string(1, u'A' + i % 26);
    for (const char16_t* version : {u"9", u"1.000"}) {
        if (!Save(folder, std::to_string(written), test::WriteTwoDeviceTqc(version, records))) return 1;
        ++written;
    }
    for (int32_t v : {2001, 203013, 203020, 203023, 210001, 210005, 210024, 210043, 210044, 211001, 211006, 211009,
                      211012, 211016, 211017, 211020, 211029}) {
        test::TqcFile f;
        f.versionText = test::TqcVersionText(v);
        f.version = v;
        const CSiltaAudioInputMap map = f.MapBeforeDevices();
        // Plain, card ports with master priority, a satellite, a console card, MADI streams.
        f.devices = {test::MakeTqcDevice(0, 0, 0, 1, map), test::MakeTqcDevice(3, 6, 4, 2, map),
                     test::MakeTqcDevice(5, 10, 9, 3, map), test::MakeTqcDevice(12, 15, 7, 4, map),
                     test::MakeTqcDevice(14, 9, 23, 5, map)};
        f.floaters = {{{10, 20, 110, 40, 1, 2}, 1, 4, 3, 1}};
        if (!Save(folder, std::to_string(written), test::WriteTqc(f))) return 1;
        ++written;
    }
    std::printf("%d seeds\n", written);
    return 0;
}
