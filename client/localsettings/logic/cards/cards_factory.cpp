/*
 * Creates the model for the three card editor kinds and passes ownership to the caller. Another
 * kind gives a null pointer, so the result must be tested before use.
 */
#include <memory>

#include "client/localsettings/logic/cards/u7rtp_model.h"
#include "client/localsettings/logic/cards/ub5_model.h"
#include "client/localsettings/logic/cards/uf5_model.h"

namespace silta {

std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeLsCardsModel(LsEditorKind kind) {
    switch (kind) {
    case LsEditorKind::kUB5: return std::make_unique<CSiltaLsUb5Model>();
    case LsEditorKind::kUF5: return std::make_unique<CSiltaLsUf5Model>();
    case LsEditorKind::kU7RTP: return std::make_unique<CSiltaLsU7rtpModel>();
    default: return nullptr;
    }
}

}  // namespace silta
