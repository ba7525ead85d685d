// A settings record as a read returns it, through the editor its type code gets in every mode:
// opened (repairs), driven by a script of user actions on the enabled controls, then written
// or stored (online: then shown as the device holds it, driven and written again). Whatever
// the record holds, nothing reads outside a list or table, and what an editor writes encodes
// again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/localsettings/logic/editor_model.h"
#include "client/localsettings/logic/family_registry.h"
#include "model/wire/buffer.h"
#include "model/settings/settings_wire.h"

namespace {

class FuzzLsHost : public silta::ISiltaLsHost {
public:
    silta::RunnerAnswer Message(const std::u16string&, uint32_t) override { return silta::RunnerAnswer::kYes; }
    std::optional<uint8_t> ChooseDevice(const std::vector<uint8_t>&, uint8_t) override { return std::nullopt; }
    bool Online() const override { return false; }
    bool WriteSettings(const silta::CSiltaLocalSettings& s, silta::LsMode, const silta::CSiltaConnectionPoint*,
                       bool) override {
        silta::CSiltaDataBuffer b;
        if (!silta::WriteLocalSettings(b, s)) __builtin_trap();
        device = s;
        return true;
    }
    // The device holds what was written last, so that the editor shows it again after a Write.
    ReadAgain ReadSettingsAgain(const silta::CSiltaLocalSettings& read, silta::LsMode, ReadWhy,
                                silta::LocalSettingsReply& reply) override {
        reply.settings = device ? *device : read;
        return ReadAgain::kRead;
    }
    std::optional<silta::CSiltaLocalSettings> device;
};

uint32_t FuzzRecordSize() {
    silta::CSiltaDataBuffer b;
    if (!silta::WriteLocalSettings(b, silta::CSiltaLocalSettings(9))) __builtin_trap();
    return b.Length();
}

// Each action: a control (by position), what to do with it.
void FuzzDrive(silta::CSiltaLocalSettingsEditorModel& model, const uint8_t* p, size_t n) {
    for (size_t i = 0; i + 1 < n; i += 2) {
        const auto& controls = model.Controls();
        if (controls.empty()) return;
        silta::CLsControl* c = controls[p[i] % controls.size()];
        if (!c->enabled || !c->visible) continue;
        const uint8_t v = p[i + 1];
        switch (c->kind) {
        case silta::LsControlKind::kList: {
            auto* list = static_cast<silta::CLsList*>(c);
            if (list->editable && (v & 0x80)) {
                model.UserEdit(c->id, std::u16string(1, char16_t(u'0' + v % 10)) + u" line");
            } else if (!list->items.empty()) {
                model.UserSelect(c->id, int(v % list->items.size()));
            }
            break;
        }
        case silta::LsControlKind::kCheck: model.UserCheck(c->id, v & 1); break;
        case silta::LsControlKind::kByteEdit: model.UserEdit(c->id, std::u16string(1, char16_t(u'0' + v % 10)) + u"7"); break;
        case silta::LsControlKind::kButton: model.UserClick(c->id); break;
        case silta::LsControlKind::kText: break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const uint32_t recordSize = FuzzRecordSize();
    // The record, short inputs padded with undefined bytes; the rest is the action script.
    std::vector<uint8_t> record(data, data + std::min<size_t>(size, recordSize));
    record.resize(recordSize, 0xFF);
    silta::CSiltaDataBuffer b;
    if (!b.WriteBytes(record)) return 0;
    silta::CSiltaLocalSettings read;
    if (!silta::ReadLocalSettings(b, read)) return 0;
    const uint8_t* script = data + std::min<size_t>(size, recordSize);
    const size_t scriptSize = size - std::min<size_t>(size, recordSize);

    FuzzLsHost host;
    for (silta::LsMode mode : {silta::LsMode::kDevice, silta::LsMode::kNetwork, silta::LsMode::kOffline}) {
        const silta::LsEditorKind kind = mode == silta::LsMode::kOffline ? silta::OfflineEditorKind(read.typeCode)
                                                                         : silta::OnlineEditorKind(read.typeCode, mode);
        std::unique_ptr<silta::CSiltaLocalSettingsEditorModel> model = silta::MakeEditorModel(kind);
        if (!model) __builtin_trap();
        if (mode == silta::LsMode::kOffline) {
            silta::CSiltaLocalSettings row = read;
            model->OpenOffline(host, row, scriptSize % 2 == 1, 64);
            FuzzDrive(*model, script, scriptSize);
            if (model->Ok()) {
                silta::CSiltaDataBuffer out;
                if (!silta::WriteLocalSettings(out, row)) __builtin_trap();
            }
        } else {
            silta::CSiltaLocalSettingsEditorModel::Inputs in;
            in.settings = read;
            in.mode = mode;
            model->Open(host, in);
            host.device.reset();
            FuzzDrive(*model, script, scriptSize);
            // Written, shown again as the device holds it, driven and written once more.
            (void)model->Write();
            FuzzDrive(*model, script, scriptSize);
            (void)model->Write();
            (void)model->Cancel();
        }
    }
    return 0;
}
