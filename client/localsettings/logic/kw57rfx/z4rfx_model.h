#pragma once
// The Z4R-FX editor and the Z4R-FX SRC editor, online and offline: the device's own card
// port "FX" and the card ports "TP - ID 2" to "TP - ID 8", each kind with its own layout;
// the SRC models add eight sample-rate converters that follow port FX.

#include "client/localsettings/logic/kw57rfx/fx_converters.h"
#include "client/localsettings/logic/kw57rfx/fx_family_model.h"

namespace silta {

// Converter boxes "1" to "8" (bits 0 to 7 of the mask), and the two group toggles.
inline constexpr std::array<int, 8> kKw57FxIdConverter = {3175, 3177, 3176, 3178, 3179, 3180, 3181, 3182};
inline constexpr int kKw57FxIdToggleLow = 3183;
inline constexpr int kKw57FxIdToggleHigh = 3184;

class CSiltaLsZ4rfxModel : public CSiltaLsFxFamilyModel {
public:
    explicit CSiltaLsZ4rfxModel(bool withConverters);

    bool withConverters() const { return src_; }
    std::array<CLsCheck, 8> converters;
    CLsButton toggleLow{kKw57FxIdToggleLow, LsField::kSrcMask};
    CLsButton toggleHigh{kKw57FxIdToggleHigh, LsField::kSrcMask};

protected:
    std::vector<CLsModuleItem> PortKinds(int port) const override;
    std::u16string PortCaption(int port) const override;
    bool PortKindEditable(int port) const override;
    bool PortLayoutEditable(int port) const override;
    void OnPortChanged(int port) override;

    void SetUndefinedIdDefaults() override;
    void CollectUndefinedPorts(std::vector<std::u16string>& items) override;
    void FillControls() override;
    void GatherControls() override;
    void PasteFrom(const CSiltaLocalSettings& source, int sourcePortCount) override;
    void RefreshTips() override;
    std::optional<std::u16string> ValidateOffline() override;
    void StoreOffline() override;
    void OnClick(int id) override;

private:
    void UpdateConverterEnabling();
    uint8_t ConverterMask() const;
    void ShowConverterMask(uint8_t mask);
    void GatherConverters();

    bool src_;
};

}  // namespace silta
