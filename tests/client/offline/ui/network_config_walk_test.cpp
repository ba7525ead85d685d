// The configuration dialog walked on seeded rings that script lines leave (a system setup
// line after the devices were placed leaves their copies behind, in any global; any block
// count 0-255 at either speed): what the dialog shows on opening is what the network holds;
// an untouched OK, and OK after any global or a row's type picked and picked back, leave the
// document as it was; OK after a global picked leaves the network and every device holding
// what the boxes and lists show. A row's special mode picked and back inside its dialog, then
// OK and OK, changes nothing either. A fixed list of seeds, each printed; SILTA_PLAN_PICK_SEED=<n>
// runs another alone.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "client/dialogs/emulation_mode_dialog.h"
#include "client/offline/logic/chooser_lists.h"
#include "client/offline/ui/device_type_chooser.h"
#include "client/offline/ui/network_config_dialog.h"
#include "client/offline/ui/software_emulation_mode.h"
#include "model/traits/device_type_names.h"
#include "tests/client/offline/logic/plan_test_networks.h"
#include "tests/client/offline/ui/config_walk_support.h"
#include "tests/support/run_seeds.h"
#include "tests/support/text.h"
#include "tests/support_gui/prompt_fake.h"

namespace silta {
namespace {

constexpr const char* kPickSeedVariable = "SILTA_PLAN_PICK_SEED";

// The ring a designer's lines leave: a system setup line, the devices (the first of `kind`),
// and, two times in three, a second setup line that differs from the first in drawn globals.
std::unique_ptr<CSiltaNetwork> PickRing(int kind, std::mt19937& rng) {
    const auto line = [&rng](uint8_t fibre) {
        const uint8_t rate = uint8_t(rng() % 6);
        return plantest::SystemSetupLine(fibre, rate, int(rng() % 256), rng() % 2, rng() % 3 == 0);
    };
    // A converter or Tova ring at 2 Gb opens at 1 Gb with a line: the untouched walk has it.
    const auto speed = [&rng, kind] { return uint8_t(kind == 0 ? rng() % 2 : 0); };
    auto network = std::make_unique<CSiltaNetwork>();
    std::vector<std::u16string> lines = {line(speed())};
    const std::vector<DeviceTypeCode>& types = walktest::FirstDevicesByKind()[size_t(kind)];
    const int devices = 1 + int(rng() % 4);
    for (int d = 0; d < devices; ++d)
        lines.push_back(plantest::SetDeviceLine(d == 0 ? 0 : int(1 + rng() % 23), types[rng() % types.size()]));
    if (rng() % 3 != 0) lines.push_back(line(speed()));
    for (const std::u16string& each : lines)
        if (!plantest::RunLines(*network, {each})) return nullptr;
    // Special modes, each as a line sets it where the device takes its brand and connection.
    static const char16_t* const kBrands[] = {u"Yamaha", u"Studer", u"Soundcraft", u"Lawo", u"SSL"};
    static const char16_t* const kConnections[] = {u"RS485 Port 3/4", u"RS485 Port 1/2", u"RS232",
                                                   u"HA remote via frontpanel", u"HA remote via slot",
                                                   u"Port MADI 1", u"Port MADI 2", u"Ports MADI 1 and 2"};
    static const char16_t* const kChannels[] = {u"Off", u"Channel 1", u"Channel 2", u"Channel 3", u"Channel 4"};
    for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot)
        if (network->GetDevice(slot) && rng() % 2) {
            const std::string id = std::to_string(slot + 1);
            (void)plantest::RunLines(*network, {u"SetDeviceEmulationMode(ID " + std::u16string(id.begin(), id.end()) +
                                                u", " + kBrands[rng() % 5] + u", " + kChannels[rng() % 5] + u", " +
                                                kConnections[rng() % 8] + u", +2, Yes, No)"});
        }
    return network;
}

// The data a list shows, -1 when it shows none.
int Shown(const QComboBox& combo) { return combo.currentIndex() < 0 ? -1 : combo.currentData().toInt(); }

// The globals as the dialog shows them agree with `system`; a list that shows none may hold a
// value it lacks.
void ExpectShows(CSiltaNetworkConfigDlg& dialog, const CSiltaSystemSetup& system, const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(dialog.Fibre2Gb().isChecked(), system.fibreSpeed == 1);
    EXPECT_EQ(dialog.SystemEthernetBox().isChecked(), system.systemEthernet != 0);
    EXPECT_EQ(dialog.DigicoBox().isChecked(), system.digicoControl != 0);
    const int rate = Shown(dialog.SampleRateCombo());
    EXPECT_TRUE(rate == system.sampleRate || (rate < 0 && dialog.SampleRateCombo().findData(system.sampleRate) < 0))
        << "rate shown " << rate << ", held " << int(system.sampleRate);
    const int blocks = Shown(dialog.AudioInputsCombo());
    EXPECT_TRUE(blocks == system.audioChannels ||
                (blocks < 0 && dialog.AudioInputsCombo().findData(system.audioChannels) < 0))
        << "blocks shown " << blocks << ", held " << int(system.audioChannels);
}

enum class Handler { kFibre, kRate, kBlocks, kEthernet, kDigico, kKind, kType, kSpecialMode };
const char* HandlerName(Handler h) {
    constexpr const char* kNames[] = {"fibre",  "rate", "audio inputs", "System Ethernet",
                                      "DiGiCo", "kind", "type",         "special mode"};
    return kNames[int(h)];
}

class PickWalk {
public:
    explicit PickWalk(const test::SeedRun& start) : start_(start) {}

    // Rounds of one seed: each ring opened, one handler picked (and, two rounds in three, picked
    // back), then OK.
    void Run(int rounds) {
        test::PrintSeed(kPickSeedVariable, start_);
        for (int round = 0; round < rounds && !testing::Test::HasFailure(); ++round) {
            std::mt19937 rng(uint32_t(start_.seed) + uint32_t(round));
            SCOPED_TRACE(testing::Message() << test::SeedText(kPickSeedVariable, start_) << " round " << round);
            Round(round, rng);
        }
        EXPECT_GT(accepted_, rounds / 2) << "most OKs were refused: the rings test little";
        EXPECT_GT(backs_, rounds / 5) << "few picks were picked back";
    }

private:
    void Round(int round, std::mt19937& rng) {
        const int kind = round % 3;
        auto network = PickRing(kind, rng);
        ASSERT_TRUE(network);
        const std::u16string before = plantest::HeldByDocument(*network);
        test::CSiltaScriptedPrompt prompt;
        CSiltaNetworkConfigServices services;
        services.prompt = &prompt;
        services.runDialog = [this](QDialog& d) { return Choose(d); };
        services.editSpecialMode = [this, &prompt](CSiltaDeviceDescriptor& row, const CSiltaPlanRows& rows, QWidget* parent) {
            (void)EditSoftwareSpecialMode(row, rows, &prompt, [this](QDialog& d) { return Choose(d); }, parent);
        };
        CSiltaNetworkConfigDlg dialog(*network, std::move(services));
        dialog.show();
        ASSERT_TRUE(prompt.messages.empty()) << "an opening that changes nothing says nothing";
        ExpectShows(dialog, network->globalSetup.system, "as opened");

        const bool untouched = round % 7 == 6;
        const bool back = !untouched && round % 3 != 2;
        const Handler handler = Handler(rng() % 8);
        SCOPED_TRACE(untouched ? std::string("untouched")
                               : std::string(HandlerName(handler)) + (back ? " picked and back" : " picked"));
        bool moved = false;     // a global was picked and not back
        bool pickedBack = false;
        if (!untouched) {
            const std::function<bool()> pick = Picker(dialog, handler, rng, kind);
            moved = pick && pick();
            if (moved && back && pick()) {
                pickedBack = true;
                moved = false;
                ++backs_;
            }
        }
        prompt.messages.clear();
        dialog.Ok(false);
        if (!dialog.Result().ok) {
            ASSERT_EQ(prompt.messages.size(), 1u) << "a refused OK says why";
            EXPECT_TRUE(plantest::HeldByDocument(*network) == before) << "a refused OK changed the document";
            return;
        }
        ++accepted_;
        if (!moved) {
            EXPECT_TRUE(plantest::HeldByDocument(*network) == before) << (pickedBack ? "picked back" : "untouched");
            EXPECT_FALSE(dialog.Result().changed);
            return;
        }
        ExpectShows(dialog, network->globalSetup.system, "after OK");
        if (handler == Handler::kType || handler == Handler::kKind || handler == Handler::kSpecialMode) return;
        for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) {
            const CSiltaDevice* device = network->GetDevice(slot);
            if (!device) continue;
            EXPECT_FALSE(SystemSetupDiffers(device->Settings().globalSetup.system, network->globalSetup.system))
                << "ID " << slot + 1 << " holds another setup than the network";
        }
    }

    // What picks `handler` to another value, then (called again) back to what it showed; each
    // call tells whether the person could make the pick. Empty when the control is locked.
    std::function<bool()> Picker(CSiltaNetworkConfigDlg& dialog, Handler handler, std::mt19937& rng, int kind) {
        const auto comboPick = [&dialog, &rng](QComboBox& combo) -> std::function<bool()> {
            if (!combo.isEnabled() || combo.count() < 2) return {};
            const int held = Shown(combo);
            int other = held;
            while (other == held) other = combo.itemData(int(rng() % uint32_t(combo.count()))).toInt();
            int next = other;
            return [&combo, held, next]() mutable {
                if (next < 0) return false;  // nothing shown to pick back to
                walktest::WalkPick(combo, next);
                next = held;
                return true;
            };
        };
        const auto boxPick = [](QAbstractButton& box) -> std::function<bool()> {
            return [&box] {
                if (!box.isEnabled()) return false;
                QTest::mouseClick(&box, Qt::LeftButton);
                return true;
            };
        };
        switch (handler) {
        case Handler::kFibre: {
            if (!dialog.Fibre1Gb().isEnabled()) return {};
            const bool at2 = dialog.Fibre2Gb().isChecked();
            QRadioButton* order[] = {at2 ? &dialog.Fibre1Gb() : &dialog.Fibre2Gb(), at2 ? &dialog.Fibre2Gb() : &dialog.Fibre1Gb()};
            return [order, n = 0]() mutable {
                QTest::mouseClick(order[n++ % 2], Qt::LeftButton);
                return true;
            };
        }
        case Handler::kRate: return comboPick(dialog.SampleRateCombo());
        case Handler::kBlocks: return comboPick(dialog.AudioInputsCombo());
        case Handler::kEthernet: return boxPick(dialog.SystemEthernetBox());
        case Handler::kDigico: return boxPick(dialog.DigicoBox());
        case Handler::kKind: return comboPick(dialog.KindCombo());
        case Handler::kType: {
            // Row 1's type button: another type of the ring's kind, then the type it showed.
            const int held = dialog.Plan().ButtonType(0);
            std::vector<DeviceTypeCode> offered;
            for (const CSiltaChooserList& list : ChooserLists(PlanKind(kind), dialog.Plan().FibreSpeed(), 1))
                for (const CSiltaChooserItem& item : list.items)
                    if (item.code != held) offered.push_back(item.code);
            if (offered.empty()) return {};
            const int other = offered[rng() % offered.size()];
            return [this, &dialog, held, next = other]() mutable {
                pick_ = next;
                QTest::mouseClick(dialog.Row(0).type, Qt::LeftButton);
                const bool made = chosen_ == next;
                next = held;
                return made;
            };
        }
        case Handler::kSpecialMode: {
            // The first row's special mode dialog: its mode picked to another and back, then OK.
            for (int row = 0; row < CSiltaNetworkPlan::kRowCount; ++row)
                if (dialog.Row(row).emulationSetup->isEnabled())
                    return [this, &dialog, row, opened = false]() mutable {
                        if (opened) return true;  // picked back inside the dialog
                        opened = true;
                        QTest::mouseClick(dialog.Row(row).emulationSetup, Qt::LeftButton);
                        return modePickedBack_;
                    };
            return {};
        }
        }
        return {};
    }

    // The special mode dialog: the mode shown picked to another item and back, then OK.
    int PickModeAndBack(CSiltaSpecialModeDlg& special) {
        special.show();
        QComboBox& mode = special.ModeCombo();
        const int held = Shown(mode);
        int other = -1;
        for (int i = 0; i < mode.count() && other < 0; ++i)
            if (mode.itemData(i).toInt() != held) other = mode.itemData(i).toInt();
        modePickedBack_ = held >= 0 && other >= 0;
        if (modePickedBack_) {
            walktest::WalkPick(mode, other);
            walktest::WalkPick(mode, held);
        }
        QTest::mouseClick(&special.OkButton(), Qt::LeftButton);
        if (special.isVisible()) special.reject();
        return special.result();
    }

    // The chooser: clicks the item of `pick_` as a person does.
    int Choose(QDialog& d) {
        if (auto* special = dynamic_cast<CSiltaSpecialModeDlg*>(&d)) return PickModeAndBack(*special);
        auto* chooser = dynamic_cast<CSiltaDeviceTypeChooserDlg*>(&d);
        chosen_ = -1;
        if (!chooser) return int(QDialog::Rejected);
        chooser->show();
        const QString name = QString::fromStdU16String(std::u16string(GetDeviceTypeName(DeviceTypeCode(pick_))));
        for (QListWidget* list : chooser->Lists())
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->text() == name && chooser->isVisible())
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
        if (chooser->isVisible()) chooser->reject();
        chosen_ = chooser->Result();
        return chooser->result();
    }

    test::SeedRun start_;
    int pick_ = 0;
    int chosen_ = -1;
    bool modePickedBack_ = false;
    int accepted_ = 0;
    int backs_ = 0;
};

TEST(NetworkConfigWalk, ShowsWhatTheNetworkHoldsAndEveryPickBackChangesNothing) {
    for (const test::SeedRun& start : test::SeedRuns(kPickSeedVariable, {{20261218}, {271828}})) PickWalk(start).Run(60);
}

}  // namespace
}  // namespace silta
