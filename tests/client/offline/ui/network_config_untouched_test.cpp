// The configuration dialog opened on seeded random rings and closed with OK untouched
// leaves the script byte-identical, or refuses with a message naming a rule the ring breaks. A fixed list of seeds, each
// printed; SILTA_UNTOUCHED_SEED=<n> runs another alone; a failure prints the seed and the
// first script line that changed.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTest>

#include <array>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "client/core/dialogs/fibre_speed_rule.h"
#include "client/core/document/client_network.h"

#include "client/offline/logic/config_checks.h"
#include "client/offline/ui/network_config_dialog.h"
#include "model/traits/device_type_traits.h"
#include "tests/client/offline/logic/plan_test_networks.h"
#include "tests/client/offline/ui/config_walk_support.h"
#include "tests/support/run_seeds.h"
#include "tests/support/text.h"
#include "tests/support_gui/prompt_fake.h"

namespace silta {
namespace {

std::u16string RingScript(const CSiltaNetwork& network) {
    std::u16string out;
    network.WriteScript(out);
    return out;
}

// The first line that differs, with its number.
std::string FirstChangedLine(const std::u16string& before, const std::u16string& after) {
    size_t start = 0;
    for (int line = 1;; ++line) {
        const size_t endBefore = before.find(u'\n', start);
        const size_t endAfter = after.find(u'\n', start);
        const std::u16string a = before.substr(start, endBefore == std::u16string::npos ? endBefore : endBefore - start);
        const std::u16string b = after.substr(start, endAfter == std::u16string::npos ? endAfter : endAfter - start);
        if (a != b) return "line " + std::to_string(line) + ": " + test::Narrow(a) + " -> " + test::Narrow(b);
        if (endBefore == std::u16string::npos) return "none";
        start = endBefore + 1;
    }
}

// Two devices with a special mode on the same channel, counted from the ring itself.
bool RingHasModeClash(const CSiltaNetwork& network) {
    std::array<int, 256> users{};
    for (int slot = 0; slot < 24; ++slot)
        if (const CSiltaDevice* device = network.GetDevice(slot)) {
            const CSiltaEmulationModeSetup& e = device->Settings().emulation;
            if (e.brand != 0 && e.channelGroup != 255 && ++users[e.channelGroup] > 1) return true;
        }
    return false;
}

constexpr const char* kNetworkUntouchedSeedVariable = "SILTA_UNTOUCHED_SEED";

// Twenty rings drawn from `start`.
void OkUntouchedRings(const test::SeedRun& start) {
    test::PrintSeed(kNetworkUntouchedSeedVariable, start);
    const uint32_t seed = uint32_t(start.seed);
    int accepted = 0;
    for (int round = 0; round < 20 && !testing::Test::HasFailure(); ++round) {
        std::mt19937 rng(seed + uint32_t(round));
        const auto below = [&rng](uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(rng); };
        SCOPED_TRACE(testing::Message() << test::SeedText(kNetworkUntouchedSeedVariable, start) << " round " << round);
        auto network = plantest::VariedPlanNetwork();
        ASSERT_TRUE(network);
        for (uint8_t slot = 0; slot < 24; ++slot) {
            if (below(4) == 0) {
                network->RemoveDevice(slot);
                continue;
            }
            CSiltaDevice& device = *network->GetDevice(slot);
            std::u16string name(below(30), u' ');
            for (char16_t& c : name) c = char16_t(u'a' + below(26));
            device.SetName(name);
            CSiltaLocalSettings settings = device.Settings();
            settings.masterPriority = uint8_t(below(2));
            auto* bytes = reinterpret_cast<unsigned char*>(&settings.emulation);
            for (size_t i = 0; i < sizeof(settings.emulation); ++i) bytes[i] = uint8_t(below(256));
            device.ApplyLocalSettings(settings);
        }
        network->name = std::u16string(below(80), u'n');
        const std::u16string before = RingScript(*network);
        test::CSiltaScriptedPrompt prompt;
        CSiltaNetworkConfigServices services;
        services.prompt = &prompt;
        services.runDialog = [](QDialog&) { return int(QDialog::Rejected); };
        CSiltaNetworkConfigDlg dialog(*network, std::move(services));
        dialog.Ok(false);
        if (!dialog.Result().ok) {
            // Only a rule the drawn ring truly breaks may refuse: two special modes on one channel.
            ASSERT_EQ(prompt.messages.size(), 1u) << "a refused OK says why";
            EXPECT_EQ(test::Narrow(prompt.messages[0].text.toStdU16String()), test::Narrow(kEmulationChannelClashText));
            EXPECT_TRUE(RingHasModeClash(*network)) << "an untouched OK on a valid ring is refused";
            EXPECT_EQ(RingScript(*network), before);
            continue;
        }
        ++accepted;
        const std::u16string after = RingScript(*network);
        EXPECT_EQ(after, before) << "field " << FirstChangedLine(before, after);
        EXPECT_FALSE(dialog.Result().changed);
    }
    EXPECT_GT(accepted, 0) << "every round was refused: the rings test nothing";
}

TEST(NetworkConfigUntouched, AnUntouchedOkLeavesARandomRingAsItWas) {
    for (const test::SeedRun& start : test::SeedRuns(kNetworkUntouchedSeedVariable, {{20261215}, {1414213562}}))
        OkUntouchedRings(start);
}

constexpr const char* kNetworkWalkSeedVariable = "SILTA_PLAN_WALK_SEED";

using walktest::FirstDevicesByKind;

// A block count neither audio-input list of the speed holds (a preset's, a script's).
uint8_t UnlistedBlocks(uint8_t fibre, std::mt19937& rng) {
    std::vector<uint8_t> unlisted;
    for (int b = 8; b < 56; ++b)
        if (b != 32 && b != 40 && b != 48) unlisted.push_back(uint8_t(fibre == 1 ? b + 64 : b));
    return unlisted[rng() % unlisted.size()];
}

using walktest::WalkPick;

// A ring of the configuration kind `kind`, whose first device is of it and whose globals and
// devices hold a block count no list offers (console control's one count when it is on);
// devices and network agree, as a script leaves them. `fibre` overrides the drawn speed
// with every draw kept, so the same ring at 1 Gb holds the counts a speed change moves to.
std::unique_ptr<CSiltaNetwork> WalkRing(int kind, std::mt19937& rng, std::optional<uint8_t> fibre = std::nullopt) {
    const std::vector<DeviceTypeCode>& firsts = FirstDevicesByKind()[size_t(kind)];
    const uint8_t drawn = uint8_t(rng() % 2);
    const uint8_t speed = fibre.value_or(drawn);
    uint8_t rate = uint8_t(rng() % 6);
    uint8_t blocks = UnlistedBlocks(speed, rng);
    const uint8_t ethernet = uint8_t(rng() % 2);
    const uint8_t digico = uint8_t(rng() % 3 == 0);
    if (digico) {
        rate = uint8_t(rate % 4);  // console control lists no rate above 96 kHz
        blocks = uint8_t((speed == 1 ? 127 : 63) - (ethernet ? 15 : 0));
    }
    auto network = plantest::EmptyPlanNetwork(speed, rate, blocks);
    CSiltaSystemSetup& system = network->globalSetup.system;
    system.systemEthernet = ethernet;
    system.digicoControl = digico;
    AllocateSystemSetupChannels(system);
    const int devices = 1 + int(rng() % 4);
    for (int d = 0; d < devices; ++d) {
        const uint8_t slot = d == 0 ? 0 : uint8_t(1 + rng() % 23);
        if (!network->SetDevice(firsts[rng() % firsts.size()], slot)) return nullptr;
        CSiltaDevice& device = *network->GetDevice(slot);
        CSiltaLocalSettings settings = device.Settings();
        settings.globalSetup.system = system;
        device.ApplyLocalSettings(settings);
    }
    return network;
}

// Seeded rings of every configuration kind at both speeds, console control on and off, with
// block counts no list holds: the rate class changed and back and (where the kind lets it)
// the fibre speed changed and back, then OK, leave the ring byte for byte as it was; so does
// an untouched OK. A converter or Tova ring at 2 Gb that a device of it cannot carry opens
// at 1 Gb with a line, and OK leaves the same ring at 1 Gb. OK is refused only for a rule the
// drawn ring breaks and the person can mend: a rate a device lacks, or a Siltavox ring's speed.
// Counts in `slowRings` the rings that opened at 1 Gb.
void WalkRings(const test::SeedRun& start, int& slowRings) {
    test::PrintSeed(kNetworkWalkSeedVariable, start);
    int accepted = 0;
    for (int round = 0; round < 30; ++round) {
        std::mt19937 rng(uint32_t(start.seed) + uint32_t(round));
        const int kind = round % 3;
        SCOPED_TRACE(testing::Message() << test::SeedText(kNetworkWalkSeedVariable, start) << " round " << round
                                        << " kind " << kind);
        std::mt19937 again = rng;
        auto network = WalkRing(kind, rng);
        ASSERT_TRUE(network);
        bool slow = false;
        for (int slot = 0; slot < 24; ++slot)
            if (const CSiltaDevice* device = network->GetDevice(slot))
                slow = slow || !CarriesFibreSpeed(device->typeCode, network->globalSetup.system.fibreSpeed);
        const bool opensAt1Gb = slow && kind != 0;
        const std::u16string before = RingScript(*network);
        const std::u16string expected = opensAt1Gb ? RingScript(*WalkRing(kind, again, uint8_t(0))) : before;
        test::CSiltaScriptedPrompt prompt;
        CSiltaNetworkConfigServices services;
        services.prompt = &prompt;
        services.runDialog = [](QDialog&) { return int(QDialog::Rejected); };
        CSiltaNetworkConfigDlg dialog(*network, std::move(services));
        dialog.show();
        if (opensAt1Gb) {
            ++slowRings;
            EXPECT_EQ(prompt.messages.size(), 1u) << "the opening says it moved the ring to 1 Gb";
            const std::string line = prompt.messages.empty() ? "" : test::Narrow(prompt.messages[0].text.toStdU16String());
            EXPECT_NE(line.find(" do not support 2 Gb fibre speed. Fibre speed set to 1 Gb."), std::string::npos) << line;
            EXPECT_TRUE(dialog.Fibre1Gb().isChecked());
            prompt.messages.clear();
        } else {
            EXPECT_TRUE(prompt.messages.empty()) << "an opening that changes nothing says nothing";
        }
        const int rate = network->globalSetup.system.sampleRate;
        const std::string walk = round % 4 == 0 ? "untouched" : round % 2 ? "rate class and back" : "fibre and back";
        SCOPED_TRACE(walk);
        if (walk == "rate class and back") {
            WalkPick(dialog.SampleRateCombo(), rate < 2 ? 2 + int(rng() % uint32_t(dialog.SampleRateCombo().count() - 2)) : int(rng() % 2));
            WalkPick(dialog.SampleRateCombo(), rate);
        } else if (walk == "fibre and back" && dialog.Fibre1Gb().isEnabled()) {
            const bool at2 = network->globalSetup.system.fibreSpeed == 1;
            QTest::mouseClick(at2 ? &dialog.Fibre1Gb() : &dialog.Fibre2Gb(), Qt::LeftButton);
            QTest::mouseClick(at2 ? &dialog.Fibre2Gb() : &dialog.Fibre1Gb(), Qt::LeftButton);
        }
        dialog.Ok(false);
        if (!dialog.Result().ok) {
            ASSERT_EQ(prompt.messages.size(), 1u) << "a refused OK says why";
            const std::string refusal = test::Narrow(prompt.messages[0].text.toStdU16String());
            const bool fibreRefusal = refusal.find(" do not support 2 Gb fibre speed.") != std::string::npos;
            EXPECT_TRUE(fibreRefusal ? slow && kind == 0 : refusal.find(" sample rate.") != std::string::npos)
                << "an OK the drawn ring gives no cause for is refused: " << refusal;
            EXPECT_EQ(RingScript(*network), before);
            continue;
        }
        ++accepted;
        const std::u16string after = RingScript(*network);
        EXPECT_TRUE(after == expected) << "field " << FirstChangedLine(expected, after);
        EXPECT_EQ(dialog.Result().changed, opensAt1Gb);
    }
    EXPECT_GT(accepted, 15) << "most rounds were refused: the rings test little";
}

TEST(NetworkConfigUntouched, RateAndFibreChangesAndBackLeaveARingOfEveryKindAsItWas) {
    const std::vector<test::SeedRun> fixed = {{20261218}, {99}};
    const std::vector<test::SeedRun> runs = test::SeedRuns(kNetworkWalkSeedVariable, fixed);
    int slowRings = 0;
    for (const test::SeedRun& start : runs) WalkRings(start, slowRings);
    // The fixed seeds must draw the ring that opens at 1 Gb; a seed tried alone may not.
    if (runs.size() == fixed.size() && runs[0].seed == fixed[0].seed) {
        EXPECT_GT(slowRings, 0) << "no converter or Tova ring at 2 Gb a device cannot carry";
    }
}

// Every check box of the dialog, found among its widgets, opened on a byte of 2-255 (a
// record, a legacy file or a peer may hold any): an untouched OK keeps each byte exactly, in
// the network and in every device, and marks nothing modified.
TEST(NetworkConfigUntouched, AnUntouchedOkKeepsEveryCheckBoxByte) {
    // The byte each box shows, by its text; a row's box (no text) shows its device's master priority.
    using Byte = uint8_t& (*)(CSiltaLocalSettings&);
    const std::map<QString, Byte> global = {
        {QStringLiteral("System Ethernet"), [](CSiltaLocalSettings& s) -> uint8_t& { return s.globalSetup.system.systemEthernet; }},
        {QStringLiteral("DiGiCo control"), [](CSiltaLocalSettings& s) -> uint8_t& { return s.globalSetup.system.digicoControl; }},
    };
    const Byte rowBox = [](CSiltaLocalSettings& s) -> uint8_t& { return s.masterPriority; };
    std::vector<std::pair<QString, Byte>> boxes;
    {
        auto network = plantest::VariedPlanNetwork();
        ASSERT_TRUE(network);
        CSiltaNetworkConfigDlg dialog(*network, {});
        for (const QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
            if (box->text().isEmpty()) continue;
            ASSERT_TRUE(global.count(box->text())) << "a box this test does not know: " << box->text().toStdString();
            boxes.emplace_back(box->text(), global.at(box->text()));
        }
        ASSERT_EQ(boxes.size(), global.size());
    }
    boxes.emplace_back(QStringLiteral("master priority"), rowBox);
    for (const auto& [name, at] : boxes)
        for (const uint8_t value : {uint8_t(2), uint8_t(0x80), uint8_t(255)}) {
            SCOPED_TRACE(name.toStdString() + " " + std::to_string(value));
            auto network = plantest::VariedPlanNetwork();
            ASSERT_TRUE(network);
            // Console control leaves one block count at 2 Gb: the ring holds it.
            const auto set = [&, &at = at](CSiltaLocalSettings& s) {
                at(s) = value;
                if (name == QStringLiteral("DiGiCo control")) {
                    s.globalSetup.system.systemEthernet = 0;
                    s.globalSetup.system.audioChannels = 127;
                    AllocateSystemSetupChannels(s.globalSetup.system);
                    at(s) = value;
                }
            };
            CSiltaLocalSettings globalRecord;
            globalRecord.globalSetup = network->globalSetup;
            set(globalRecord);
            network->globalSetup.system = globalRecord.globalSetup.system;
            for (uint8_t slot = 0; slot < 24; ++slot) {
                CSiltaLocalSettings settings = network->GetDevice(slot)->Settings();
                settings.globalSetup.system = globalRecord.globalSetup.system;
                if (at == rowBox) set(settings);
                network->GetDevice(slot)->ApplyLocalSettings(settings);
            }
            test::CSiltaScriptedPrompt prompt;
            CSiltaNetworkConfigServices services;
            services.prompt = &prompt;
            services.runDialog = [](QDialog&) { return int(QDialog::Rejected); };
            CSiltaNetworkConfigDlg dialog(*network, std::move(services));
            dialog.Ok(false);
            ASSERT_TRUE(dialog.Result().ok) << (prompt.messages.empty() ? std::string() : prompt.messages[0].text.toStdString());
            EXPECT_FALSE(dialog.Result().changed);
            CSiltaLocalSettings held;
            held.globalSetup = network->globalSetup;
            if (at != rowBox) {
                EXPECT_EQ(int(at(held)), int(value)) << "the network's byte";
            }
            for (uint8_t slot = 0; slot < 24; ++slot) {
                CSiltaLocalSettings settings = network->GetDevice(slot)->Settings();
                if (at == rowBox && IsAnalogSatelliteType(settings.typeCode)) continue;
                EXPECT_EQ(int(at(settings)), int(value)) << "slot " << int(slot);
            }
        }
}

}  // namespace
}  // namespace silta
