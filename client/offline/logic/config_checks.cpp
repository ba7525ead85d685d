/*
 * Judges a planned network and words what does not fit, without changing the plan. The row
 * functions serve the marks and tips for one row, while ValidatePlan runs the same tests over all
 * rows in a fixed order and returns the first refusal. Both sides share LocalSettingsConflict,
 * FailsRate and EmulationChannelClashes, so a rule changed there moves the marks and the
 * validation together. Local settings are tested against the copy of the global setup held in each
 * row, so the plan must have written its globals into the rows first.
 */
#include "client/offline/logic/config_checks.h"

#include <string>

#include "client/core/dialogs/fibre_speed_rule.h"
#include "model/traits/console_emulation.h"
#include "model/traits/device_type_names.h"
#include "model/traits/device_type_traits.h"
#include "model/traits/enumeration_names.h"

namespace silta {
namespace {

std::u16string NumberText16(int n) {
    const std::string s = std::to_string(n);
    return {s.begin(), s.end()};
}

std::u16string TypeName(const CSiltaDeviceDescriptor& row) { return std::u16string(GetDeviceTypeName(row.typeCode)); }

std::u16string RateName(int rate) {
    return std::u16string(rate >= 0 && rate <= 5 ? GetSampleRateName(uint8_t(rate)) : u"Undefined");
}

// A clock source as the type's own editor lists it: the UB5's "Int" and "From slot", the NK3's
// "Int" and "From console", the others' "Auto", "Int" and "BNC"; a code the list lacks by value.
std::u16string PlanClockSourceName(DeviceTypeCode t, uint8_t source) {
    constexpr DeviceTypeCode kUb5 = 15;
    constexpr DeviceTypeCode kNk3 = 65;
    static constexpr const char16_t* kUb5Names[] = {nullptr, u"Int", u"From slot"};
    static constexpr const char16_t* kNk3Names[] = {u"Int", u"From console", nullptr};
    static constexpr const char16_t* kOtherNames[] = {u"Auto", u"Int", u"BNC"};
    // A null entry is a code that type does not list, so it falls through to the number: source 0
    // gives "value 0" for type 15 but "Auto" for types in the last table.
    const char16_t* const* names = t == kUb5 ? kUb5Names : t == kNk3 ? kNk3Names : kOtherNames;
    if (source < 3 && names[source]) return names[source];
    return u"value " + NumberText16(source);
}

// Two overlapping rules: the narrow one fails types 0 and 3 at rates 2 to 5, the quadOnly one
// fails types 0 to 4 and 10 to 15 at rates 4 and 5. Type 1 passes both at rate 3 and fails only
// the second at rate 4.
bool FailsRate(int rate, DeviceTypeCode t, bool quadOnly) {
    if (quadOnly) return (rate == 4 || rate == 5) && (t <= 4 || (t >= 10 && t <= 15));
    return rate >= 2 && rate <= 5 && (t == 0 || t == 3);
}

}  // namespace

std::u16string JoinPlanList(const std::vector<std::u16string>& items) {
    std::u16string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += i + 1 == items.size() ? u" and " : u", ";
        out += items[i];
    }
    return out;
}

// Reports only the first clash found, in the order console card, video, clock source. It does not
// look at the present flag, so callers skip absent rows themselves.
std::optional<std::u16string> LocalSettingsConflict(PlanKind kind, const CSiltaDeviceDescriptor& row) {
    if (kind != PlanKind::kSiltavox) return std::nullopt;
    const DeviceTypeCode t = row.typeCode;
    const uint8_t rate = row.globalSetup.system.sampleRate;
    if (t == 15 && rate >= 2 && rate <= 5 && (row.consoleCard.kind <= 2 || row.consoleCard.number > 3))
        return u"console card " + std::u16string(GetConsoleCardName(row.consoleCard.kind)) + u" number " +
               NumberText16(row.consoleCard.number) + u" does not work at " + RateName(rate) + u".";
    if (row.globalSetup.system.systemEthernet) {
        const struct {
            bool has;
            uint8_t channel;
            std::u16string_view name;
        } videos[] = {{HasFirstVideoSetting(t), row.videoA, u"video In"}, {HasSecondVideoSetting(t), row.videoB, u"video Out"}};
        // Channels are stored from zero, so 1 and 2 are shown as 2 and 3. Channel 0 and the 255 of
        // a reset row pass.
        for (const auto& v : videos)
            if (v.has && (v.channel == 1 || v.channel == 2))
                return std::u16string(v.name) + u" is Channel " + NumberText16(v.channel + 1) +
                       u": video channels 2 and 3 are not available with System Ethernet.";
    }
    if (IsClockSourceConflict(t, row.masterPriority, row.clockSource))
        return u"Clock source '" + PlanClockSourceName(t, row.clockSource) +
               u"' is not compatible with not set master priority flag.";
    return std::nullopt;
}

bool HasLocalSettingsConflict(PlanKind kind, const CSiltaDeviceDescriptor& row) {
    return LocalSettingsConflict(kind, row).has_value();
}

std::optional<std::u16string> RowConflictTip(const CSiltaNetworkPlan& plan, int index) {
    const CSiltaDeviceDescriptor& row = plan.Row(index);
    if (!row.present) return std::nullopt;
    const std::optional<std::u16string> conflict = LocalSettingsConflict(plan.Kind(), row);
    if (!conflict) return std::nullopt;
    return u"Device ID " + NumberText16(index + 1) + u" " + TypeName(row) + u" has conflicting local settings.\n" +
           *conflict + u"\nClick button to fix.";
}

std::optional<std::u16string> RowCompatibilityTip(const CSiltaNetworkPlan& plan, int index) {
    const CSiltaDeviceDescriptor& row = plan.Row(index);
    if (!row.present) return std::nullopt;
    // At speed 1 a row is judged by the speed alone; the rate test below is not reached.
    if (plan.FibreSpeed() == 1) {
        if (CarriesFibreSpeed(row.typeCode, plan.FibreSpeed())) return std::nullopt;
        return TypeName(row) + u" devices do not support 2 Gb fibre speed.";
    }
    const int rate = plan.SelectedSampleRate();
    if (FailsRate(rate, row.typeCode, true) || FailsRate(rate, row.typeCode, false))
        return TypeName(row) + u" devices do not support " + RateName(rate) + u" sample rate.";
    return std::nullopt;
}

std::array<bool, 24> EmulationChannelClashes(const CSiltaPlanRows& rows) {
    std::array<bool, 24> clash{};
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = i + 1; j < rows.size(); ++j) {
            const CSiltaEmulationModeSetup& a = rows[i].emulation;
            const CSiltaEmulationModeSetup& b = rows[j].emulation;
            // Brand 0 and channel 255 both mean the row takes no part. The present flag is not
            // tested: a row set to no device has its channel put back to 255 by the plan, which
            // keeps it out. Three rows sharing channel 2 are all marked, since each pair marks
            // both its ends.
            if (a.brand != 0 && b.brand != 0 && a.channelGroup != 255 && a.channelGroup == b.channelGroup)
                clash[i] = clash[j] = true;
        }
    return clash;
}

std::optional<CSiltaPlanRefusal> ValidatePlan(const CSiltaNetworkPlan& plan) {
    // One name per failing row in ID order, so two devices of the same type appear twice.
    auto presentNames = [&plan](auto fails) {
        std::vector<std::u16string> names;
        for (const CSiltaDeviceDescriptor& row : plan.Rows())
            if (row.present && fails(row)) names.push_back(TypeName(row));
        return names;
    };
    const uint8_t speed = plan.FibreSpeed();
    const auto slow = presentNames([speed](const CSiltaDeviceDescriptor& r) { return !CarriesFibreSpeed(r.typeCode, speed); });
    if (!slow.empty()) return CSiltaPlanRefusal{FibreSpeedRefusal(slow), kPlanRefusalWarning};
    const int rate = plan.SelectedSampleRate();
    // The narrow rule goes first and returns alone: with types 0 and 1 planned at rate 4, the
    // first refusal names only type 0, and type 1 is named once that row is gone.
    for (bool quadOnly : {false, true}) {
        const auto names =
            presentNames([rate, quadOnly](const CSiltaDeviceDescriptor& r) { return FailsRate(rate, r.typeCode, quadOnly); });
        if (!names.empty())
            return CSiltaPlanRefusal{
                u"Devices " + JoinPlanList(names) + u" do not support " + RateName(rate) + u" sample rate.",
                kPlanRefusalWarning};
    }
    // A converter plan is held to the speed and rate rules only; its input total and special mode
    // channels are not checked.
    if (plan.Kind() == PlanKind::kConverter) return std::nullopt;
    std::vector<std::u16string> ids;
    std::u16string named;  // which setting of each, one line per device
    // Collects every conflicting row before refusing, so one message lists them all, each with its
    // own first conflict.
    for (int n = 0; n < CSiltaNetworkPlan::kRowCount; ++n) {
        if (!plan.Row(n).present) continue;
        if (const std::optional<std::u16string> conflict = LocalSettingsConflict(plan.Kind(), plan.Row(n))) {
            ids.push_back(u"ID " + NumberText16(n + 1));
            named += u"\n" + ids.back() + u" " + TypeName(plan.Row(n)) + u": " + *conflict;
        }
    }
    if (!ids.empty()) {
        const bool one = ids.size() == 1;
        return CSiltaPlanRefusal{u"Device" + std::u16string(one ? u"" : u"s") + u" " + JoinPlanList(ids) + u" ha" +
                                     std::u16string(one ? u"s" : u"ve") + u" conflicting local settings." + named,
                                 kPlanRefusalWarning};
    }
    // A total equal to the maximum passes. The total also counts inputs reserved by IDs with no
    // device.
    if (plan.MaxInputs() < plan.TotalInputs())
        return CSiltaPlanRefusal{u"Total maximum number of inputs is restricted to " + NumberText16(plan.MaxInputs()) + u".", 0};
    for (bool clash : EmulationChannelClashes(plan.Rows()))
        if (clash) return CSiltaPlanRefusal{std::u16string(kEmulationChannelClashText), 0};
    return std::nullopt;
}

}  // namespace silta
