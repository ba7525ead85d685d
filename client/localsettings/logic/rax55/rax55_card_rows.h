#pragma once
// The card rows of the Rax55 editors: the module kinds a row offers and the port layouts
// each kind allows. The FX models' rows always take the kind's own layout; the MADI models'
// TP rows keep the layout chosen before when the new kind allows it.

#include <cstdint>
#include <vector>

namespace silta {

struct CRax55Layouts {
    std::vector<uint8_t> offered;
    uint8_t preferred = 255;  // 255: none (a kind without layouts)
};

// The kinds of a row: "Disabled", "Generic", "16AES" ... "8LineOut", and with `intercom` also
// "8Intercom" and "4Intercom".
std::vector<uint8_t> Rax55RowKinds(bool intercom);
// The layouts of a kind on an FX model's row; `preferred` is the one a kind change selects.
CRax55Layouts Rax55FxRowLayouts(uint8_t kind);
// The layouts of a kind on a MADI model's TP row; `preferred` is the default.
CRax55Layouts Rax55TpRowLayouts(uint8_t kind);

}  // namespace silta
