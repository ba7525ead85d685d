/*
 * Appends the script line of one card port to the caller's text, in a full or a Disabled form.
 */
#include "model/models/card_satellite.h"

#include "model/text/script_format.h"
#include "model/traits/card_module_names.h"
#include "model/traits/enumeration_names.h"

namespace silta {

void AppendDevicePortLine(std::u16string& out, uint8_t id, unsigned number, CSiltaModuleCode code) {
    // One kNoCard byte is enough: {kNoCard, 2}, as FX ports 5 to 8 start, gives Disabled.
    if (code.kind == CSiltaModuleCode::kNoCard || code.layout == CSiltaModuleCode::kNoCard) {
        AppendFormat(out, u"\r\n   SetDevicePort(%s, Port %u, Disabled);", {Arg(GetDeviceIdName(id)), Arg(number)});
        return;
    }
    AppendFormat(out, u"\r\n   SetDevicePort(%s, Port %u, %s, %s);",
                 {Arg(GetDeviceIdName(id)), Arg(number), Arg(GetModuleKindName(code.kind)),
                  Arg(GetPortLayoutName(code.layout))});
}

}  // namespace silta
