#include <memory>

#include "client/localsettings/logic/cards/u7rtp_model.h"
#include "client/localsettings/logic/cards/ub5_model.h"
#include "client/localsettings/logic/cards/uf5_model.h"

namespace silta {

std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeCardsEditorModel(LsEditorKind kind) {
    switch (kind) {
    case LsEditorKind::kUB5: return std::make_unique<CSiltaLsUB5Model>();
    case LsEditorKind::kUF5: return std::make_unique<CSiltaLsUF5Model>();
    case LsEditorKind::kU7RTP: return std::make_unique<CSiltaLsU7RTPModel>();
    default: return nullptr;
    }
}

}  // namespace silta
