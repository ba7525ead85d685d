#pragma once
// What the card satellites and card-port models share: the named leaf models, which add
// nothing to their family but a type code and the module code of their built-in card,
// and the script line of one card port.

#include <cstdint>
#include <string>

#include "model/records/module_code.h"
#include "model/traits/device_type_code.h"

namespace silta {

// A catalogue row of a card family: its base built with the row's type code and the
// module code of the card it carries.
template <class Base, DeviceTypeCode Type, uint8_t Kind, uint8_t Layout>
class CSiltaCardModel : public Base {
public:
    static constexpr DeviceTypeCode kTypeCode = Type;
    static constexpr CSiltaModuleCode kModuleCode{Kind, Layout};

    CSiltaCardModel() : Base(Type, kModuleCode) {}
};

// A catalogue row of a family whose constructor takes the type code alone.
template <class Base, DeviceTypeCode Type>
class CSiltaTypedModel : public Base {
public:
    static constexpr DeviceTypeCode kTypeCode = Type;

    CSiltaTypedModel() : Base(Type) {}
};

// "SetDevicePort" line of card port `number` (counted from 1) with the module code of
// that port; an empty slot writes the "Disabled" form.
void AppendDevicePortLine(std::u16string& out, uint8_t id, unsigned number, CSiltaModuleCode code);

}  // namespace silta
