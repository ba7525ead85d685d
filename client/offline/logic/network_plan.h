#pragma once
// The state of the network configuration dialog without its widgets: the planned rows,
// the global settings every device shares, the combos' lists and selections, and the
// handlers that keep rows and globals in step. The dialog shows this state and forwards
// the operator's actions; nothing here touches the network until ApplyPlanToNetwork.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "client/offline/logic/device_descriptor.h"
#include "client/offline/logic/plan_items.h"
#include "model/network/network.h"

namespace silta {

class CSiltaNetworkPlan {
public:
    static constexpr int kRowCount = 24;
    static constexpr int kNoType = -1;

    CSiltaNetworkPlan();

    // Takes the network's state; the caller holds the network lock.
    void Open(const CSiltaNetwork& network);
    // What the opening changed in the ring's globals, for the dialog to say; none when nothing.
    const std::optional<std::u16string>& OpeningLine() const { return openingLine_; }

    // ---- Global handlers. A global (or a row's type) picked back to what it held before its
    // last pick, with nothing else changed in between, gives back the plan as it was before
    // that pick: the handlers' moves and repairs (a block count moved by 64, a video channel
    // the smaller ring cannot carry) do not all undo themselves.
    void SetKind(PlanKind kind);
    void SelectSampleRate(int rate);
    void SelectAudioBlocks(int blocks);
    void SetFibreSpeed(uint8_t speed);
    void SetSystemEthernet(bool on);
    void SetDigicoControl(bool on);

    // ---- Row handlers. `code` is the chooser's result, kNoType for "None". The line to
    // show when the new type dropped a special mode it does not offer.
    std::optional<std::u16string> ChooseDeviceType(int row, int code);
    void SetMasterPriority(int row, bool on);
    void SetInputCount(int row, int count);
    void SetEmulationChannel(int row, uint8_t channel);
    void SetRowName(int row, std::u16string name) { rows_[size_t(row)].name = std::move(name); }

    // ---- What the controls show.
    const CSiltaPlanRows& Rows() const { return rows_; }
    CSiltaPlanRows& Rows() { return rows_; }
    const CSiltaDeviceDescriptor& Row(int row) const { return rows_[size_t(row)]; }
    CSiltaDeviceDescriptor& Row(int row) { return rows_[size_t(row)]; }
    // The system setup a row held once opened (the network's): OK writes a device's own only
    // where the plan moved its row's, so an untouched OK leaves every device as it was.
    const CSiltaSystemSetup& OpenedSystem(int row) const { return openedSystem_[size_t(row)]; }
    PlanKind Kind() const { return kind_; }
    const std::u16string& Name() const { return name_; }
    void SetName(std::u16string name) { name_ = std::move(name); }
    uint8_t FibreSpeed() const { return fibreSpeed_; }
    bool FibreEnabled() const { return kind_ == PlanKind::kSiltavox; }
    // The rate index whose class chose the audio input list.
    uint8_t SampleRateIndex() const { return sampleRateIndex_; }
    const CSiltaPlanItems& SampleRateList() const { return rateItems_; }
    int SelectedSampleRate() const { return selectedRate_; }
    const CSiltaPlanItems& AudioInputList() const { return audioItems_; }
    int SelectedAudioBlocks() const { return selectedBlocks_; }
    bool AudioInputsEnabled() const { return !presetInForce_; }
    bool SystemEthernet() const { return systemEthernet_ != 0; }
    bool SystemEthernetEnabled() const { return systemEthernetEnabled_; }
    bool DigicoControl() const { return digicoControl_ != 0; }
    // The bytes OK stores: as opened (any value but 0 is on) until the box is clicked.
    uint8_t SystemEthernetByte() const { return systemEthernet_; }
    uint8_t DigicoControlByte() const { return digicoControl_; }
    bool DigicoEnabled() const { return kind_ == PlanKind::kSiltavox; }
    bool InputsEnabled() const { return kind_ != PlanKind::kConverter; }
    // The type the row's button shows, kNoType for "None".
    int ButtonType(int row) const;
    bool NameEnabled(int row) const { return Row(row).present != 0; }
    bool MasterPriorityEnabled(int row) const;
    bool EmulationEnabled(int row) const;

    // ---- Inputs arithmetic.
    int MaxInputs() const;
    int TotalInputs() const;
    // The info line and whether it is red.
    std::u16string InputsInfo(bool& exceeded) const;

private:
    // The last pick of a global or a row's type: the control, what it showed before, and the
    // plan before and after it.
    struct PickBack {
        int control = 0;
        int before = 0;
        std::shared_ptr<const CSiltaNetworkPlan> held;
        std::shared_ptr<const CSiltaNetworkPlan> after;
    };
    template <typename Apply>
    void Pick(int control, int before, int value, Apply apply);
    // Whether the two plans show and hold the same, the configuration name aside.
    bool SameState(const CSiltaNetworkPlan& other) const;

    void ApplyKind(PlanKind kind);
    void ApplySampleRate(int rate);
    void ApplyAudioBlocks(int blocks);
    void ApplyFibreSpeed(uint8_t speed);
    void ApplySystemEthernet(bool on);
    void ApplyDigicoControl(bool on);
    std::optional<std::u16string> ApplyDeviceType(int row, int code);
    void ResetRows();
    void LoadRows(const CSiltaNetwork& network);
    void FillSampleRates(int wanted);
    // Rebuilds the audio input list; keeps `wanted` when listed, else the speed's default.
    void FillAudioInputs(std::optional<int> wanted);
    // `opening`: the controls show the opened ring's globals, changing nothing in it.
    void SetGlobalControlsByKind(bool opening = false);
    void TakeGlobalsIntoRow(CSiltaDeviceDescriptor& row) const;
    void SetDefaultPortModules(CSiltaDeviceDescriptor& row) const;
    static void SetAutoEthernetAddress(CSiltaDeviceDescriptor& row);
    static std::optional<std::u16string> DropUnofferedSpecialMode(CSiltaDeviceDescriptor& row, DeviceTypeCode oldType);

    CSiltaPlanRows rows_;
    std::u16string name_;
    PlanKind kind_ = PlanKind::kSiltavox;
    uint8_t sampleRateIndex_ = 1;
    uint8_t fibreSpeed_ = 0;
    uint8_t systemEthernet_ = 1;
    uint8_t digicoControl_ = 0;
    // The byte each box stored while last on, which a click back on stores again.
    uint8_t systemEthernetOn_ = 1;
    uint8_t digicoControlOn_ = 1;
    std::array<uint8_t, 24> masterPriorityOn_ = FilledOnBytes();
    static std::array<uint8_t, 24> FilledOnBytes() {
        std::array<uint8_t, 24> bytes{};
        bytes.fill(1);
        return bytes;
    }
    bool systemEthernetEnabled_ = true;
    bool presetInForce_ = false;
    CSiltaPlanItems rateItems_;
    int selectedRate_ = 1;
    CSiltaPlanItems audioItems_;
    int selectedBlocks_ = 32;
    CSiltaSystemSetup networkSystem_;  // the network's, for the kind change
    std::array<CSiltaSystemSetup, 24> openedSystem_{};
    std::shared_ptr<const PickBack> pickBack_;
    // The last fibre pick's move: the speed, count and System Ethernet byte it left, and the
    // count it gave. A handler of the count or the box forgets it.
    struct FibreMove {
        uint8_t speed = 0;
        int blocks = 0;
        int moved = 0;
        uint8_t systemEthernet = 0;
    };
    std::optional<FibreMove> fibreMove_;
    std::optional<std::u16string> openingLine_;
};

}  // namespace silta
