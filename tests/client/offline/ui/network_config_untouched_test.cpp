// The configuration dialog opened on seeded random rings and closed with OK untouched
// leaves the script byte-identical, or refuses with a message. A fixed list of seeds, each
// printed; SILTA_UNTOUCHED_SEED=<n> runs another alone; a failure prints the seed and the
// first script line that changed.

#include <QCheckBox>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <utility>
#include <vector>
#include <random>
#include <string>

#include "client/offline/ui/network_config_dialog.h"
#include "model/traits/device_type_traits.h"
#include "tests/client/offline/logic/plan_test_networks.h"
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
            ASSERT_EQ(prompt.messages.size(), 1u) << "a refused OK says why";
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
