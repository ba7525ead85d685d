#include "script/commands/write_emulation_mode_command.h"

#include "model/network/network.h"
#include "model/settings/settings_wire.h"
#include "model/text/script_format.h"
#include "model/traits/enumeration_names.h"
#include "model/traits/error_message.h"
#include "model/wire/buffer.h"
#include "script/commands/command_support.h"

namespace silta {

namespace {

constexpr uint32_t kHeaderBytes = 5;   // frame length and command code
constexpr uint32_t kCodeOffset = 4;
constexpr uint32_t kDamagedContent = 2;

bool Fail(ErrorReport& report, std::u16string text, uint32_t code = 0) {
    report.text = std::move(text);
    report.caption = u"Error";
    report.code = code;
    return false;
}

bool InternalError(ErrorReport& report) {
    return Fail(report, u"Internal error in writing device emulation mode setup.");
}

}  // namespace

CCmdWriteDeviceEmulationMode::CCmdWriteDeviceEmulationMode() { device_ = AddForm().Add<CArgTypeDevice>(); }

bool CCmdWriteDeviceEmulationMode::Execute(const ScriptContext& context) {
    if (FindUsableDevice(context, device_->value) == nullptr) return false;
    if (!context.sessionOnline) return true;
    // The queue shares the command with its block, so closing the macro file before the
    // push thread ran cannot leave the entry dangling. A command that no block owns
    // queues a copy of itself.
    std::shared_ptr<CCmd> self = weak_from_this().lock();
    if (!self) {
        auto copy = std::make_shared<CCmdWriteDeviceEmulationMode>();
        copy->SetDevice(device_->value);
        self = std::move(copy);
    }
    CSiltaNetworkLock lock(*context.network);
    context.network->commandQueue.push_back(std::move(self));
    return true;
}

bool CCmdWriteDeviceEmulationMode::WriteRequest(const CSiltaNetwork& network, CSiltaBufferCommand& request,
                                                ErrorReport& report) {
    if (request.Length() < kHeaderBytes || request.Data() == nullptr) return InternalError(report);
    request.Data()[kCodeOffset] = kEmulationModeSessionCode;
    if (!request.WriteByte(device_->value)) return InternalError(report);
    {
        CSiltaNetworkLock lock(network);
        const CSiltaDevice* device = FindDevice(&network, device_->value);
        if (device == nullptr)
            return Fail(report, u"Target device for writing device emulation mode setup is absent.");
        if (!WriteEmulationModeSetup(request, held_ ? *held_ : device->emulation)) return InternalError(report);
    }
    request.SetFrameLength();
    return true;
}

bool CCmdWriteDeviceEmulationMode::ReadReply(CSiltaDataBuffer& reply, CSiltaNetwork& network, ErrorReport& report) {
    // A body of the code and one byte is the server's refusal: that byte is the status.
    if (reply.Remaining() == 1) {
        uint8_t status = 0;
        (void)reply.ReadByte(status);
        std::u16string text = u"Writing device emulation mode setup failed. ";
        text += GetErrorMessage(status);
        return Fail(report, std::move(text));
    }
    uint8_t slot = 0;
    if (!reply.ReadByte(slot)) return Fail(report, u"Invalide buffer content.", kDamagedContent);
    CSiltaNetworkLock lock(network);
    CSiltaDevice* device = slot < CSiltaNetwork::kSlotCount ? network.GetDevice(slot) : nullptr;
    if (device == nullptr)
        return Fail(report, u"Device is not available for processing device emulation mode setup.");
    // Read into a fresh record: its memory-only last byte keeps the default, and a short
    // message leaves the device's setup untouched.
    CSiltaEmulationModeSetup setup;
    InitEmulationModeSetup(setup);
    if (!ReadEmulationModeSetup(reply, setup)) return Fail(report, u"Invalide buffer content.", kDamagedContent);
    device->emulation = setup;
    return true;
}

void CCmdWriteDeviceEmulationMode::SetDevice(uint8_t slot) {
    device_->StoreValue(slot);
    SelectForm(0);
}

void CCmdWriteDeviceEmulationMode::WriteScript(std::u16string& out, const CSiltaNetwork*) const {
    AppendFormat(out, u"   WriteDeviceEmulationMode(%s);\r\n", {Arg(GetDeviceIdName(device_->value))});
}

std::u16string CCmdWriteDeviceEmulationMode::GetTitle() const { return u"Write device emulation mode setup"; }

std::u16string CCmdWriteDeviceEmulationMode::GetDeviceText(const CSiltaNetwork* network) const {
    return DeviceDescription(device_->value, network);
}

std::u16string CCmdWriteDeviceEmulationMode::GetChannelText(const CSiltaNetwork*) const { return {}; }

}  // namespace silta
