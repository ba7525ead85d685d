#pragma once
// "Set multiple channels": names, gains, PAD, phantom power and routing sources of
// channel ranges of one device (or of its selected port group, MADI stream, MADI CAT
// stream or card, as its pages show them) in one step; and "Set multiple video
// channels": names of a device's video channel ranges.

#include <QDialog>

#include <optional>

#include "client/core/dialogs/set_multiple_model.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;

namespace silta {

class ISiltaPrompt;

class CSiltaSetMultipleDlg : public QDialog {
    Q_OBJECT

public:
    // Reads the device under the network lock.
    CSiltaSetMultipleDlg(CSiltaNetwork& network, const CSiltaSetMultipleArgs& args,
                         const CSiltaPageRightsContext& rights, ISiltaPrompt& prompt, QWidget* parent = nullptr);

    // After OK: something was written.
    bool Changed() const { return changed_; }

    struct Side {
        QLineEdit* range = nullptr;
        QCheckBox* setName = nullptr;
        QLineEdit* name = nullptr;
        QCheckBox* append = nullptr;
        QComboBox* start = nullptr;
        QCheckBox* setGain = nullptr;
        QComboBox* gain = nullptr;
    };
    Side& Inputs() { return in_; }
    Side& Outputs() { return out_; }
    QCheckBox& PadBox() { return *pad_; }
    QCheckBox& SetPhantom() { return *setPhantom_; }
    QComboBox& PhantomValue() { return *phantom_; }
    QCheckBox& SetInput() { return *setSource_; }
    QComboBox& SourceDevice() { return *sourceDevice_; }
    QComboBox& SourceChannel() { return *sourceChannel_; }
    QCheckBox& Increment() { return *increment_; }

    void accept() override;

private:
    QGroupBox* BuildSide(Side& side, const QString& title, bool inputs);
    void OnInputRange();
    void OnOutputRange();
    void OnSourceDevice();
    void OnPad();
    void FollowChecks();
    void FillGainList(QComboBox& list, int kind, bool padOn, uint8_t slot);
    bool RefillsGainList() const;
    SetMultipleSide ReadSide(const Side& side) const;

    CSiltaNetwork& network_;
    CSiltaSetMultipleArgs args_;
    CSiltaPageRightsContext context_;
    ISiltaPrompt& prompt_;
    CSiltaSetMultipleModel model_;
    Side in_;
    Side out_;
    QCheckBox* pad_ = nullptr;
    QCheckBox* setPhantom_ = nullptr;
    QComboBox* phantom_ = nullptr;
    QCheckBox* setSource_ = nullptr;
    QComboBox* sourceDevice_ = nullptr;
    QComboBox* sourceChannel_ = nullptr;
    QCheckBox* increment_ = nullptr;
    ChannelRangeResult inputResult_{};
    ChannelRangeResult outputResult_{};
    int inputKind_ = -1;
    int outputKind_ = -1;
    bool inputGainBlocked_ = false;
    bool sourceAllowed_ = true;
    bool changed_ = false;
};

class CSiltaSetMultipleVideoDlg : public QDialog {
    Q_OBJECT

public:
    CSiltaSetMultipleVideoDlg(CSiltaNetwork& network, uint8_t slot, bool online, ISiltaPrompt& prompt,
                              QWidget* parent = nullptr);

    bool Changed() const { return changed_; }
    QLineEdit& Range() { return *range_; }
    QLineEdit& Name() { return *name_; }
    QCheckBox& Append() { return *append_; }
    QComboBox& Start() { return *start_; }

    void accept() override;

private:
    int Parse();

    CSiltaNetwork& network_;
    uint8_t slot_;
    bool online_;
    ISiltaPrompt& prompt_;
    DeviceTypeCode type_ = kNoDeviceType;
    int count_ = 0;
    std::vector<uint8_t> selected_;
    QLineEdit* range_;
    QLineEdit* name_;
    QCheckBox* append_;
    QComboBox* start_;
    bool changed_ = false;
};

}  // namespace silta
