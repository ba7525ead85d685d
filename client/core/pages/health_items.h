#pragma once
// The rules that turn one health item of one device (a link's transceiver, TX and RX
// power and partner, a supply voltage, the main board temperature) into a name, a value,
// a display text, a state and a log text. The status page shows items with them; the
// change tracker logs every change of an item's state with them.
//
// An item is not available when there is no device, when the online session is not
// running (`sessionRunning`) or when the device is not live (its online flag clear).
// The link index of kinds 0 to 3 and the supply index of kind 8 must be 0 or 1; the
// other kinds ignore the index, which the models leave at 2 or -1 for them.
//
// The functions read the device without taking the network lock; callers hold it.

#include <string>

#include "model/device/device.h"
#include "model/device/health.h"

namespace silta {

namespace health_kind {
inline constexpr int kTransceiver = 0;
inline constexpr int kTxPower = 1;
inline constexpr int kRxPower = 2;
inline constexpr int kPartner = 3;
inline constexpr int kMainBoard1V2 = 4;
inline constexpr int kMainBoard1V95 = 5;
inline constexpr int kMainBoard3V3 = 6;
inline constexpr int kMainBoard12V = 7;
inline constexpr int kPowerSupply = 8;
inline constexpr int kTemperature = 9;
}  // namespace health_kind

// Item states.
inline constexpr int kHealthOk = 0;
inline constexpr int kHealthWarning = 1;
inline constexpr int kHealthFault = 2;
inline constexpr int kHealthNotAvailable = -1;

inline constexpr float kHealthValueNotAvailable = -128.0f;

// "Link %d TX power", "Power %d", "Main board temperature", ... ("Undefined" for an
// unknown kind); %d is the index + 1.
std::u16string GetHealthItemName(const HealthItem& item);
// Transceiver kind (-1 unknown), power in dBm (-1 without a known transceiver), partner
// slot, volts, or degrees Celsius; kHealthValueNotAvailable when not available.
float GetHealthItemValue(const HealthItem& item, const CSiltaDevice* device, bool sessionRunning);
// The display text; empty when not available.
std::u16string FormatHealthValue(const CSiltaDevice* device, const HealthItem& item, bool sessionRunning);
// kHealthOk, kHealthWarning, kHealthFault or kHealthNotAvailable.
int EvaluateHealthItem(const CSiltaDevice* device, const HealthItem& item, bool sessionRunning);
// The log text of the item's present state ("link 1 TX power is low"); empty when none.
std::u16string DescribeHealthChange(const CSiltaDevice* device, const HealthItem& item, bool sessionRunning);

}  // namespace silta
