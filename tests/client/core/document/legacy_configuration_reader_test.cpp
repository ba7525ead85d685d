// Legacy configuration files written from the format's layout read into the expected
// network, meters, autocalibration setup and colours; foreign, future and damaged files
// are refused with their messages and leave the result as it was.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/core/document/legacy_configuration_reader.h"
#include "client/core/document/legacy_type_codes.h"
#include "model/factory/device_factory.h"
#include "model/text/script_format.h"
#include "legacy_tqc_writer.h"
#include "tests/support/text.h"

namespace silta {
namespace {

using test::MakeTqcDevice;
using test::TqcDevice;
using test::TqcFile;

// The value the reader must give each field, worked out from the written record.
void ExpectDevice(const CSiltaNetwork& network, const TqcDevice& d, int32_t v, const CSiltaAudioInputMap& mapBefore) {
    SCOPED_TRACE("slot " + std::to_string(d.slot) + " version " + std::to_string(v));
    const CSiltaDevice* device = network.GetDevice(d.slot);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->typeCode, d.type);
    EXPECT_EQ(device->GetDeviceName(), d.name);
    if (d.type == 15) {
        EXPECT_EQ(device->consoleCard, (CSiltaConsoleCard{uint8_t(d.consoleCard.first), uint8_t(d.consoleCard.second)}));
    }
    // Only the streams present in the written record are compared, so a device without any skips
    // this loop.
    for (size_t i = 0; i < d.madi.size(); ++i) {
        EXPECT_EQ(device->madiStreams.entries[i],
                  (CSiltaStreamEntry{uint8_t(d.madi[i].first), uint8_t(d.madi[i].second)})) << "stream " << i;
    }
    // The model decides which channels keep a gain, phantom or source, and how many
    // channels a device has as its settings change; a device given the same values through
    // the same setters in the same order says what the reader must have stored.
    const std::unique_ptr<CSiltaDevice> reference = CreateDevice(d.type);
    ASSERT_NE(reference, nullptr);
    reference->SetDeviceId(uint8_t(d.slot));
    // The map in force before the devices were read goes in ahead of the channels, because the
    // channel count checked below may depend on it. The map the device ends up with follows later,
    // with the rest of the global setup.
    reference->globalSetup.inputMap = mapBefore;
    // The card is copied from the device under test, which is sound only because it was compared
    // with the written record above.
    if (d.type == 15) reference->SetConsoleCard(device->consoleCard);
    for (size_t i = 0; i < d.madi.size(); ++i) reference->SetMadiStream(int(i), device->madiStreams.entries[i]);
    // Channels are matched by index from here on, so a record with a different number of channels
    // than the model gives the type would make the later comparisons meaningless; the assertion
    // stops the check first.
    ASSERT_EQ(reference->GetChannelCount(kAllChannelsKind), d.channels.size()) << "the record's channels";
    for (size_t c = 0; c < d.channels.size(); ++c) {
        const test::TqcChannel& ch = d.channels[c];
        const int ci = int(c);
        reference->SetName(ci, ch.name);
        // Gains are stored as a byte with 10 added. A stored 12 gives 2, a stored 0 gives -10, and
        // a stored 250 becomes 240, which wraps to -16 as a signed byte.
        reference->SetGain(ci, int8_t(uint8_t(ch.gain) - 10));
        reference->SetPhantom(ci, uint8_t(ch.phantom));
        reference->SetSource(ci, CSiltaChannelSource{uint8_t(ch.sourceDevice), uint16_t(ch.sourceChannel)});
    }
    // Modules go in after the channel values, since a module change can alter the channels a
    // device has; setting them first could keep or drop other values than the reader does.
    for (size_t i = 0; i < d.ports.size(); ++i) reference->SetPortModule(int(i), device->modules[i]);
    // This copies values that are themselves under test, so the comparison with the reference
    // cannot reveal a wrong global setup. Sample rate and System Ethernet are therefore checked on
    // their own below, and the input map in ExpectFile.
    reference->globalSetup = device->globalSetup;
    ASSERT_EQ(device->GetChannelCount(kAllChannelsKind), reference->GetChannelCount(kAllChannelsKind));
    // Counts the gains that survive in the reference. If the model dropped them all, the loop
    // would compare zeros with zeros and prove nothing, so the check after it demands at least
    // one, except for type 9 and for records without channels.
    int gainsKept = 0;
    for (int ci = 0; ci < int(device->GetChannelCount(kAllChannelsKind)); ++ci) {
        EXPECT_EQ(device->GetName(ci), reference->GetName(ci)) << ci;
        EXPECT_EQ(device->GetGain(ci), reference->GetGain(ci)) << ci;
        EXPECT_EQ(device->GetPhantom(ci), reference->GetPhantom(ci)) << ci;
        CSiltaChannelSource source;
        CSiltaChannelSource expected;
        device->GetSource(ci, source);
        reference->GetSource(ci, expected);
        EXPECT_EQ(source, expected) << ci;
        gainsKept += reference->GetGain(ci) != 0;
    }
    if (!d.channels.empty() && d.type != 9) {
        EXPECT_GT(gainsKept, 0) << "the sample must test gains";
    }
    for (size_t i = 0; i < d.ports.size(); ++i) {
        EXPECT_EQ(device->modules[i], (CSiltaModuleCode{uint8_t(d.ports[i].first), uint8_t(d.ports[i].second)}));
    }
    // Files up to 203013 are expected to leave the local settings at the defaults of a fresh
    // device of the same type; later ones supply them.
    const bool late = v > 203013;
    const CSiltaLocalSettings fresh(d.type);
    // Indexed by the legacy sample rate code, so a stored 3 is expected as 0 and a stored 2 as 5.
    const uint8_t rates[] = {1, 3, 5, 0, 2, 4};
    EXPECT_EQ(device->globalSetup.system.sampleRate, late ? rates[d.sampleRate] : fresh.globalSetup.system.sampleRate);
    const bool priority = v > 210024 && HasMasterPrioritySetup(d.type);
    // Three sources in order of precedence: the record's own master priority field, for versions
    // above 210024 and types that have one; else the second clock byte, for versions above 203013;
    // else the default.
    EXPECT_EQ(device->masterPriority, priority ? d.masterPriority : late ? d.clockByte2 : fresh.masterPriority);
    if (v > 203023 && HasClockSourceSetup(d.type)) {
        EXPECT_EQ(device->clockSource, d.clockSources.first);
        EXPECT_EQ(device->termination, d.clockSources.second);
    }
    // Starts from the default and is replaced by at most one of the two cases below: the first
    // needs a type with a master priority setup, the second a type without one.
    uint8_t ethernet = fresh.globalSetup.system.systemEthernet;
    if (priority) ethernet = uint8_t(v == 211001 ? d.masterPriority : d.systemEthernetAfterPriority);
    if (v > 210043 && IsRingNodeTypeOrGenericFx(d.type) && !HasMasterPrioritySetup(d.type)) {
        ethernet = uint8_t(d.systemEthernet);
    }
    EXPECT_EQ(device->globalSetup.system.systemEthernet, ethernet);
    EXPECT_EQ(device->videoA, late && HasFirstVideoSetting(d.type) ? d.firstVideo : fresh.videoA);
    EXPECT_EQ(device->videoB, late && HasSecondVideoSetting(d.type) ? d.secondVideo : fresh.videoB);
    // For these old versions the RS485 settings must equal the defaults, and there are no written
    // entries to compare, so the check ends here.
    if (!late) {
        EXPECT_EQ(device->rs485, fresh.rs485);
        return;
    }
    // Only slots 0 to 7 are expected as an RS485 input; 255 stands in for the rest. In RichFile
    // slots 0, 4 and 7 give themselves, while 9 and 23 give 255.
    EXPECT_EQ(device->rs485.input, d.slot <= 7 ? d.slot : 255);
    // Maps a position in the record to a port of the device. For type 15 the second written pair
    // belongs to port 2, not port 1.
    const std::vector<int> entries = d.type == 15 ? std::vector<int>{0, 2} : std::vector<int>{0, 1, 2, 3};
    for (size_t k = 0; k < d.rs485.size(); ++k) {
        const int e = entries[k];
        const int32_t value = d.rs485[k].first;
        // The stored value picks a group of four channels and the port picks the one within it:
        // port 2 with value 3 gives 2 + 4 * 3 = 14. Values outside 0 to 7, such as -1 or 8, give
        // 255.
        const uint8_t channel = value >= 0 && value <= 7 ? uint8_t(e + 4 * value) : 255;
        EXPECT_EQ(device->rs485.ports[size_t(e)], (CSiltaRs485Port{channel, uint8_t(d.rs485[k].second)})) << e;
    }
}

// A file holding a device of every kind of record: plain (legacy 0 -> type 0), KW57E with
// card ports and the master priority (3 -> 6), Z4 without it (5 -> 10), UB5 with its console
// card and RS485 entries 0 and 2 (12 -> 15), and KW8ME with MADI streams (14 -> 9).
TqcFile RichFile(std::u16string versionText, int32_t version) {
    TqcFile f;
    f.versionText = std::move(versionText);
    f.version = version;
    // The same map is handed to the device records here and to the reference devices in
    // ExpectDevice, so that both sides agree on the channels of a record.
    const CSiltaAudioInputMap map = f.MapBeforeDevices();
    // The slots are out of order and lie on both sides of the RS485 limit of 7, with 23 as the
    // last slot a network has.
    f.devices = {MakeTqcDevice(0, 0, 0, 1, map), MakeTqcDevice(3, 6, 4, 2, map), MakeTqcDevice(5, 10, 9, 3, map),
                 MakeTqcDevice(12, 15, 7, 4, map), MakeTqcDevice(14, 9, 23, 5, map)};
    // One meter is an input and the other is not; the second is needed to show that versions up to
    // 2001 turn it into an input.
    f.floaters = {{{10, 20, 110, 40, 1, 2}, 1, 4, 3, 1}, {{5, 5, 25, 105, -1, -1}, 2, 9, 0, 0}};
    // Each entry gets its own values, so colours read in the wrong order or from a shifted
    // position do not compare equal.
    for (size_t i = 0; i < f.colors.size(); ++i) f.colors[i] = {uint32_t(0x10 + i), uint32_t(0x200 + i), uint32_t(i % 2)};
    return f;
}

void ExpectFile(const CSiltaLegacyConfiguration& c, const TqcFile& f) {
    const int32_t v = f.version;
    const CSiltaNetwork& network = *c.network;
    const CSiltaNetwork fresh;
    EXPECT_EQ(c.fileVersion, f.versionText);
    EXPECT_EQ(c.version, v);
    EXPECT_EQ(network.name, f.name);
    EXPECT_EQ(network.GetDeviceCount(), f.devices.size());
    for (const TqcDevice& d : f.devices) ExpectDevice(network, d, v, f.MapBeforeDevices());
    for (int i = 0; i < 24; ++i) {
        // The file carries masks for the first eight entries only; the other sixteen must keep the
        // value of a fresh network.
        const uint32_t mask = i < 8 ? uint32_t(f.masks[size_t(i)]) : fresh.matrixVisibility[size_t(i)];
        EXPECT_EQ(network.matrixVisibility[size_t(i)], mask) << i;
        uint8_t map = 0;
        // The input map sits in one of two places depending on the version, and each packs the
        // value differently. Above 211017 it is shifted down by 3, so 40 gives 5; from 211013 to
        // 211019 it is shifted down by 8, so 0x0500 gives 5. The second line wins where the ranges
        // overlap. Versions before 211013 and entries from 8 on give 0.
        if (i < 8 && v > 211017) map = uint8_t(uint32_t(f.earlyMap[size_t(i)]) >> 3);
        if (i < 8 && v >= 211013 && v <= 211019) map = uint8_t(uint32_t(f.lateMap[size_t(i)]) >> 8);
        EXPECT_EQ(network.globalSetup.inputMap.entries[size_t(i)], map) << i;
    }
    for (const TqcDevice& d : f.devices) {
        // Devices are built before the final map is known, so this checks that the map has also
        // reached the copy held by each device.
        EXPECT_EQ(network.GetDevice(d.slot)->globalSetup.inputMap, network.globalSetup.inputMap) << d.slot;
    }
    // The connection point and the autocalibration setup exist only above 210005. For 210005 and
    // older, both must be reported as absent rather than filled with defaults.
    if (v > 210005) {
        EXPECT_EQ(network.connectionPointPresent, uint8_t(f.connectionPointSet));
        EXPECT_EQ(network.connectionPoint,
                  (CSiltaConnectionPoint{f.connectionPoint[0], f.connectionPoint[1], f.connectionPoint[2],
                                         f.connectionPoint[3]}));
        ASSERT_TRUE(c.autocalibrate.has_value());
        EXPECT_EQ(c.autocalibrate->ranges, f.autocalibrate.ranges);
        EXPECT_EQ(c.autocalibrate->headroom, uint32_t(f.autocalibrate.headroom));
        EXPECT_EQ(c.autocalibrate->updatePeriod, uint32_t(f.autocalibrate.updatePeriod));
        EXPECT_EQ(c.autocalibrate->gainDecrease, uint32_t(f.autocalibrate.decrease));
        EXPECT_EQ(c.autocalibrate->ignorePeaksThreshold, f.autocalibrate.threshold);
    } else {
        EXPECT_EQ(network.connectionPointPresent, 0);
        EXPECT_FALSE(c.autocalibrate.has_value());
    }
    std::vector<CSiltaLegacyFloater> floaters = f.floaters;
    // Up to version 2001 a meter's direction is not taken from the written record: all meters are
    // expected as inputs, so the second meter of RichFile, written with 0, must come back with 1.
    if (v <= 2001) {
        for (auto& fl : floaters) fl.input = 1;
    }
    EXPECT_EQ(c.floaters, floaters);
    // Of the versions in the suite below, only 211029 lies above this limit and brings device
    // colours.
    if (v > 211020) {
        ASSERT_TRUE(c.deviceColors.has_value());
        EXPECT_EQ(*c.deviceColors, f.colors);
    } else {
        EXPECT_FALSE(c.deviceColors.has_value());
    }
}

class LegacyKnownVersions : public ::testing::TestWithParam<std::pair<const char16_t*, int32_t>> {};

TEST_P(LegacyKnownVersions, EveryFieldReadsBack) {
    const TqcFile f = RichFile(GetParam().first, GetParam().second);
    CSiltaLegacyConfiguration c;
    const LegacyLoadReport report = ReadLegacyConfiguration(test::WriteTqc(f), c);
    ASSERT_EQ(report.status, LegacyLoadStatus::kLoaded) << test::Narrow(report.message);
    EXPECT_TRUE(report.message.empty());
    ExpectFile(c, f);
    // The plain device keeps every value as the file gives it.
    const CSiltaDevice& plain = *c.network->GetDevice(0);
    // Compared with the written bytes instead of a reference device, so a setter that changed the
    // gains of both devices in the same way would be caught here.
    for (size_t ch = 0; ch < f.devices[0].channels.size(); ++ch) {
        ASSERT_EQ(plain.GetGain(int(ch)), int8_t(uint8_t(f.devices[0].channels[ch].gain) - 10)) << ch;
    }
}

// Next to each version limit used in ExpectDevice and ExpectFile there is a version on either
// side, for example 203013 and 203020 or 210043 and 210044, so a limit that moves past one of them
// fails a case. Versions 9 and 1000 have a layout of their own and are tested separately.
INSTANTIATE_TEST_SUITE_P(
    Versions, LegacyKnownVersions,
    ::testing::Values(std::pair{u"2.001", 2001}, std::pair{u"2.03.013", 203013}, std::pair{u"2.03.020", 203020},
                      std::pair{u"2.03.023", 203023}, std::pair{u"2.10.001", 210001}, std::pair{u"2.10.005", 210005},
                      std::pair{u"2.10.024", 210024}, std::pair{u"2.10.043", 210043}, std::pair{u"2.10.044", 210044},
                      std::pair{u"2.11.001", 211001}, std::pair{u"2.11.006", 211006}, std::pair{u"2.11.009", 211009},
                      std::pair{u"2.11.012", 211012}, std::pair{u"2.11.016", 211016}, std::pair{u"2.11.017", 211017},
                      std::pair{u"2.11.020", 211020}, std::pair{u"2.11.029", 211029}),
    [](const auto& info) { return std::to_string(info.param.second); });

TEST(LegacyConfigurationReader, NamesInEitherEncodingAndTheMasterPriorityBranches) {
    // Version 211001 takes System Ethernet from the master priority itself, the others
    // from the next int; the values differ so that a wrong branch shows.
    for (int32_t v : {210043, 211001, 211006}) {
        TqcFile f = RichFile(test::TqcVersionText(v), v);
        f.name = u"R\u00E9seau \u2013 ost";
        // With these values 211001 must give a System Ethernet of 1, and 210043 and 211006 must
        // give 0.
        f.devices[1].masterPriority = 1;
        f.devices[1].systemEthernetAfterPriority = 0;
        f.devices[1].name = u"\u041F\u0443\u043B\u044C\u0442";
        CSiltaLegacyConfiguration c;
        ASSERT_TRUE(ReadLegacyConfiguration(test::WriteTqc(f), c).Loaded()) << v;
        EXPECT_EQ(c.network->name, f.name);
        ExpectDevice(*c.network, f.devices[1], v, f.MapBeforeDevices());

        f.narrowName = "R\xE9seau \x96 \x80\x9F";  // Windows-1252
        // The result still holds the configuration loaded just before, so this also shows that a
        // successful read replaces earlier content.
        ASSERT_TRUE(ReadLegacyConfiguration(test::WriteTqc(f), c).Loaded()) << v;
        EXPECT_EQ(c.network->name, u"R\u00E9seau \u2013 \u20AC\u0178");
    }
}

TEST(LegacyConfigurationReader, VersionNineHoldsTheFixedTwoDeviceNetwork) {
    std::vector<test::TqcTwoDeviceRecord> records(48);
    for (int i = 0; i < 48; ++i) {
        auto& r = records[size_t(i)];
        r.firstInputName = u"in" + std::u16string(1, char16_t(u'A' + i % 26));
        // The high byte is set on purpose: only the low byte counts as the gain, so 0x105 must
        // come back as 5.
        r.firstInputGain = uint16_t(0x100 + i);
        // Gives stored values from 12 to 19, hence gains from 2 to 9 once 10 is taken off; none is
        // zero, so an output that was skipped would show.
        r.secondOutputGain = uint16_t(12 + i % 8);
        r.firstInputPhantom = uint16_t(i % 2);
        r.secondOutputSource = uint16_t(i);
        // What this word means depends on the record's place: in records 0 to 15 it is a gain of
        // the second device's inputs, in 16 to 31 a source channel for the first device's outputs,
        // and in 32 to 47 a gain of those outputs with 10 added. The descending and cycling values
        // keep the three blocks apart.
        r.groupWord = uint16_t(i < 32 ? 40 - i : 10 + i % 5);
        r.secondInputName = u"b" + std::u16string(1, char16_t(u'a' + i % 26));
    }
    // The same records are written under both version texts, so any difference in the result comes
    // from the version alone.
    for (const auto& [text, v] : {std::pair{u"9", 9}, std::pair{u"1.000", 1000}}) {
        SCOPED_TRACE(v);
        CSiltaLegacyConfiguration c;
        ASSERT_TRUE(ReadLegacyConfiguration(test::WriteTwoDeviceTqc(text, records), c).Loaded());
        const CSiltaNetwork& n = *c.network;
        ASSERT_EQ(n.GetDeviceCount(), 2u);
        const CSiltaDevice* first = n.GetDevice(0);
        const CSiltaDevice* second = n.GetDevice(2);
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->typeCode, 0);
        EXPECT_EQ(second->typeCode, 3);
        for (int i = 0; i < 48; ++i) {
            const auto& r = records[size_t(i)];
            const int in = first->InputToChannel(i);
            EXPECT_EQ(first->GetName(in), r.firstInputName) << i;
            // The first device's input gains are stored as they are, while the second device's
            // output gains below carry the added 10.
            EXPECT_EQ(first->GetGain(in), int8_t(uint8_t(r.firstInputGain))) << i;
            EXPECT_EQ(first->GetPhantom(in), r.firstInputPhantom) << i;
            // There may be more records than the second device has outputs; those beyond its count
            // have no channel to compare with.
            if (i < int(second->GetOutputCount(kAllChannelsKind))) {
                const int out = second->OutputToChannel(i);
                EXPECT_EQ(second->GetGain(out), int8_t(r.secondOutputGain - 10)) << i;
                CSiltaChannelSource s;
                second->GetSource(out, s);
                EXPECT_EQ(s, (CSiltaChannelSource{0, r.secondOutputSource})) << i;
            }
        }
        // Input j takes its values from three records. For j = 4 in version 1.000, record 4 holds
        // 36 and gives the input gain, record 20 holds 20 and gives source channel 20 in slot 2,
        // and record 36 holds 11 and gives an output gain of 1.
        for (int j = 0; j < 16; ++j) {
            const int in2 = second->InputToChannel(j);
            const int out1 = first->OutputToChannel(j);
            CSiltaChannelSource s;
            first->GetSource(out1, s);
            const auto& group = records[size_t(j)];
            const auto& routing = records[size_t(16 + j)];
            const auto& outGain = records[size_t(32 + j)];
            // Version 9 does not use the group word or the second input name: names and gains stay
            // at their defaults and output j of the first device is fed by channel j of slot 2.
            if (v == 9) {
                EXPECT_EQ(second->GetName(in2), u"") << j;
                EXPECT_EQ(second->GetGain(in2), 0) << j;
                EXPECT_EQ(first->GetGain(out1), 0) << j;
                EXPECT_EQ(s, (CSiltaChannelSource{2, uint16_t(j)})) << j;
            } else {
                EXPECT_EQ(second->GetName(in2), group.secondInputName) << j;
                EXPECT_EQ(second->GetGain(in2), int8_t(group.groupWord)) << j;
                EXPECT_EQ(first->GetGain(out1), int8_t(outGain.groupWord - 10)) << j;
                EXPECT_EQ(s, (CSiltaChannelSource{2, routing.groupWord})) << j;
            }
        }
        for (int slot = 0; slot < 24; ++slot) {
            if (slot != 0 && slot != 2) {
                EXPECT_EQ(n.GetDevice(slot), nullptr) << slot;
            }
        }
    }
}

struct RefusalCase {
    const char* label;
    std::vector<uint8_t> bytes;
    LegacyLoadStatus status;
    std::u16string message;
    LegacyMessageIcon icon;
};

std::vector<RefusalCase> Refusals() {
    // Starts from a complete file of the newest known version and applies one edit, so a refusal
    // can be traced to that edit.
    auto file = [](auto edit) {
        TqcFile f = RichFile(u"2.11.029", 211029);
        edit(f);
        return test::WriteTqc(f);
    };
    // Holds nothing but a version above the known ones and a magic text. The magic decides between
    // the two refusals: with TQC the file counts as a newer one, with anything else as foreign.
    auto future = [](bool magic) {
        test::TqcBytes b;
        b.Text(u"2.11.030");
        if (magic) b.Text(u"TQC");
        else b.Text(u"TQX");
        return b.bytes;
    };
    // The version is shown without leading zeros, so 2.11.030 in the file appears as 2.11.30.
    const std::u16string futureText =
        u"Cannot open file.\nThe file created by the future generation of Siltavox.\nYou need at least 2.11.30 "
        u"Siltavox version to open it.\nCreating default configuration.";
    const std::u16string foreign =
        u"Cannot open file.\nThe file is not of Siltavox configuration type.\nCreating default configuration.";
    // The first number is the record's position counted from 1, the second the slot plus 1, the
    // third the legacy code as stored. The third record, in slot 9 with code 18, therefore gives
    // 3, 10 and 18.
    const std::u16string deviceType = u"Cannot open file.\nDevice %d of the file (ID %d) has legacy type code %d, "
                                      u"which names no device this version can open.";
    // Unlike the ID in the message above, the slot is shown as stored, so 24 stays 24 and -1 stays
    // -1.
    const std::u16string deviceSlot =
        u"Cannot open file.\nDevice %d of the file is in ring slot %d, outside the slots 0 to 23 of a network.";
    auto format = [](const std::u16string& f, std::initializer_list<FormatArg> args) {
        std::u16string text;
        AppendFormat(text, f, args);
        return text;
    };
    // Two cases are easily mistaken. The version 2.11.013 is older than the newest known one but
    // not listed, so the correct magic does not help it. Legacy code 13 does map to type 16, yet
    // the device is refused because no model can be made for it.
    return {
        {"future_with_magic", future(true), LegacyLoadStatus::kFutureGeneration, futureText,
         LegacyMessageIcon::kInformation},
        {"future_without_magic", future(false), LegacyLoadStatus::kNotConfiguration, foreign, LegacyMessageIcon::kError},
        {"unknown_old", test::TqcBytes().Text(u"2.11.013").Text(u"TQC").bytes, LegacyLoadStatus::kNotConfiguration,
         foreign, LegacyMessageIcon::kError},
        {"not_a_version", test::TqcBytes().Text(u"hello").bytes, LegacyLoadStatus::kNotConfiguration, foreign,
         LegacyMessageIcon::kError},
        {"wrong_magic", file([](TqcFile& f) { f.magic = u"TQD"; }), LegacyLoadStatus::kWrongMagic,
         u"Cannot open file.\nThe file is not of Siltavox configuration type.", LegacyMessageIcon::kError},
        // A refused device record says which, and what it names.
        {"legacy_type_18", file([](TqcFile& f) { f.devices[2].legacyType = 18; }), LegacyLoadStatus::kInvalidDevice,
         format(deviceType, {Arg(3), Arg(10), Arg(18)}), LegacyMessageIcon::kError},
        {"legacy_type_negative", file([](TqcFile& f) { f.devices[0].legacyType = -1; }),
         LegacyLoadStatus::kInvalidDevice, format(deviceType, {Arg(1), Arg(1), Arg(-1)}), LegacyMessageIcon::kError},
        {"type_without_model", file([](TqcFile& f) { f.devices[0] = MakeTqcDevice(13, 16, 1); }),
         LegacyLoadStatus::kInvalidDevice, format(deviceType, {Arg(1), Arg(2), Arg(13)}), LegacyMessageIcon::kError},
        {"slot_24", file([](TqcFile& f) { f.devices[4].slot = 24; }), LegacyLoadStatus::kInvalidDevice,
         format(deviceSlot, {Arg(5), Arg(24)}), LegacyMessageIcon::kError},
        {"slot_negative", file([](TqcFile& f) { f.devices[4].slot = -1; }), LegacyLoadStatus::kInvalidDevice,
         format(deviceSlot, {Arg(5), Arg(-1)}), LegacyMessageIcon::kError},
        {"device_count_beyond_file", file([](TqcFile& f) { f.deviceCount = 0x7FFFFFFF; }),
         LegacyLoadStatus::kFileEnded, u"Cannot open file.\nUnexpected end of file.", LegacyMessageIcon::kError},
        {"empty", {}, LegacyLoadStatus::kFileEnded, u"Cannot open file.\nUnexpected end of file.",
         LegacyMessageIcon::kError},
    };
}

TEST(LegacyConfigurationReader, RefusalsGiveTheirMessagesAndLeaveTheResult) {
    for (const RefusalCase& c : Refusals()) {
        SCOPED_TRACE(c.label);
        CSiltaLegacyConfiguration out;
        // Marks the result beforehand; together with the empty device list and the default file
        // version, it shows that a refused file leaves no partial result.
        out.network->name = u"untouched";
        const LegacyLoadReport report = ReadLegacyConfiguration(c.bytes, out);
        EXPECT_EQ(report.status, c.status);
        EXPECT_EQ(report.message, c.message) << test::Narrow(report.message);
        EXPECT_EQ(report.icon, c.icon);
        EXPECT_FALSE(report.Loaded());
        EXPECT_EQ(out.network->name, u"untouched");
        EXPECT_EQ(out.network->GetDeviceCount(), 0u);
        EXPECT_EQ(out.fileVersion, u"Undefined");
    }
}

TEST(LegacyConfigurationReader, CountsLargerThanTheFileEndIt) {
    TqcFile f = RichFile(u"2.11.029", 211029);
    // Without meters the count is zero and is followed directly by the autocalibration setup,
    // which is what lets its position be worked out from the end.
    f.floaters.clear();
    std::vector<uint8_t> bytes = test::WriteTqc(f);
    // The floater count sits after 8 masks, the connection point (4 + 4 bytes) and 24 ints;
    // find it from the end: colours 96 bytes, autocalibration before them.
    test::TqcBytes tail;
    for (const auto& r : f.autocalibrate.ranges) tail.Text(r);
    // Taken off the end are the 96 bytes of colours, the range texts with the four ints that go
    // with them (16 bytes), and the 4 bytes of the count itself. A change to the layout behind the
    // count must be repeated here.
    const size_t countAt = bytes.size() - 96 - (tail.bytes.size() + 16) - 4;
    ASSERT_EQ(bytes[countAt], 0);
    // The count is little-endian, so its fourth byte is the highest: 0x7F makes it 0x7F000000, and
    // 0x80 below sets the sign bit.
    bytes[countAt + 3] = 0x7F;  // 2^31 - 16777216 meters
    CSiltaLegacyConfiguration c;
    EXPECT_EQ(ReadLegacyConfiguration(bytes, c).status, LegacyLoadStatus::kFileEnded);
    bytes[countAt + 3] = 0x80;  // negative: no meters, and the rest still reads
    const LegacyLoadReport report = ReadLegacyConfiguration(bytes, c);
    EXPECT_EQ(report.status, LegacyLoadStatus::kLoaded);
    EXPECT_TRUE(c.floaters.empty());
}

TEST(LegacyConfigurationReader, EveryCutOfAFileEndsIt) {
    // Small devices keep the sweep quick: a Z4 (5 -> 10) and a KW1NE (10 -> 8).
    TqcFile f;
    f.devices = {MakeTqcDevice(5, 10, 1), MakeTqcDevice(10, 8, 6)};
    f.floaters = {{{1, 2, 3, 4, 5, 6}, 7, 1, 2, 0}};
    const std::vector<uint8_t> modern = test::WriteTqc(f);
    std::vector<test::TqcTwoDeviceRecord> records(48);
    const std::vector<uint8_t> nine = test::WriteTwoDeviceTqc(u"9", records);
    for (const auto* bytes : {&modern, &nine}) {
        CSiltaLegacyConfiguration full;
        // The whole file must load first; otherwise the failures below could have a cause other
        // than the cut.
        ASSERT_TRUE(ReadLegacyConfiguration(*bytes, full).Loaded());
        // Runs from the empty file up to one byte short of the whole, so even the loss of the last
        // byte has to be noticed.
        for (size_t n = 0; n < bytes->size(); ++n) {
            CSiltaLegacyConfiguration c;
            const LegacyLoadReport report = ReadLegacyConfiguration(std::span(*bytes).first(n), c);
            ASSERT_EQ(report.status, LegacyLoadStatus::kFileEnded) << n;
            ASSERT_EQ(report.message, kLegacyFileEndedText);
            ASSERT_EQ(c.network->GetDeviceCount(), 0u);
        }
    }
}

}  // namespace
}  // namespace silta
