// The lines that say what a Start replaced: each device of the same type in the plan and
// on the ring with its changed values, both sides named; the ring's system setup; nothing
// for a device the ring kept or one of another type.

#include <gtest/gtest.h>

#include <memory>

#include "client/core/session/start_replaced.h"
#include "model/device/device.h"
#include "model/factory/device_factory.h"
#include "model/traits/device_type_traits.h"
#include "model/traits/gain_text.h"
#include "tests/support/text.h"

namespace silta {
namespace {


std::u16string DecimalOf(int n) {
    const std::string digits = std::to_string(n);
    return {digits.begin(), digits.end()};
}

// The first of the device's own channels of `role` (1 input with a gain, 2 output): its
// index in the device's channel space.
int FirstChannel(const CSiltaDevice& device, int role) {
    const std::vector<ChannelIdentity> ids = ChannelIdentities(device);
    for (size_t c = 0; c < ids.size(); ++c)
        if (ids[c].part == ChannelIdentity::Part::Device && ids[c].role == role && ids[c].index == 0 &&
            (role == 2 || device.HasGain(int(c))))
            return int(c);
    return -1;
}

// The first type whose own first channel of `role` is there (with phantom power for an
// input).
DeviceTypeCode FirstTypeWith(int role) {
    for (int t = 0; t < 120; ++t) {
        const std::unique_ptr<CSiltaDevice> device = CreateDevice(DeviceTypeCode(t));
        if (device && FirstChannel(*device, role) >= 0 && (role == 2 || HasPhantomSwitch(DeviceTypeCode(t))))
            return DeviceTypeCode(t);
    }
    return kNoDeviceType;
}

const DeviceTypeCode kInputsType = FirstTypeWith(1);   // inputs with gain and phantom power
const DeviceTypeCode kOutputsType = FirstTypeWith(2);  // outputs to route
const DeviceTypeCode kOtherType = DeviceTypeCode(kInputsType == 30 ? 31 : 30);

class StartReplacedLog : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(kInputsType, kNoDeviceType);
        ASSERT_NE(kOutputsType, kNoDeviceType);
        for (CSiltaNetwork* n : {&plan, &ring}) {
            ASSERT_TRUE(n->SetDevice(kInputsType, 0));
            ASSERT_TRUE(n->SetDevice(kOutputsType, 1));
            ASSERT_TRUE(n->SetDevice(kInputsType, 3));
        }
        ASSERT_TRUE(plan.SetDevice(kInputsType, 2));
        ASSERT_TRUE(ring.SetDevice(kOtherType, 2));
    }

    std::vector<std::u16string> Lines() {
        CSiltaNetworkLock planLock(plan);
        CSiltaNetworkLock ringLock(ring);
        return StartReplacedLines(NotePlanValues(plan), ring);
    }

    CSiltaNetwork plan;
    CSiltaNetwork ring;
};

TEST_F(StartReplacedLog, NameEachReplacedValueWithBothSides) {
    CSiltaDevice& inputs = *ring.GetDevice(0);
    const int in = FirstChannel(inputs, 1);
    ASSERT_GE(in, 0);
    ASSERT_TRUE(inputs.HasGain(in));
    const int8_t planGain = plan.GetDevice(0)->GetGain(in);
    const int8_t ringGain = int8_t(planGain == 20 ? 10 : 20);
    inputs.SetGain(in, ringGain);
    inputs.SetPhantom(in, plan.GetDevice(0)->GetPhantom(in) ? 0 : 1);
    CSiltaDevice& outputs = *ring.GetDevice(1);
    const int out = FirstChannel(outputs, 2);
    ASSERT_GE(out, 0);
    outputs.SetSource(out, CSiltaChannelSource{0, 3});
    plan.GetDevice(1)->SetSource(out, CSiltaChannelSource{});
    // Another device in slot 2 on the ring, values of its own there: not compared.
    ring.GetDevice(2)->SetName(0, u"other");
    ring.globalSetup.system.audioChannels = uint8_t(plan.globalSetup.system.audioChannels == 32 ? 64 : 32);

    const std::u16string phantomWas = plan.GetDevice(0)->GetPhantom(in) ? u"on" : u"off";
    const std::u16string phantomNow = inputs.GetPhantom(in) ? u"on" : u"off";
    const std::vector<std::u16string> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], u"ID 1 holds other values than the plan taken online; they are shown as the device holds "
                        u"them (input 1 (gain " + FormatGainDb(planGain) + u", the device holds " +
                            FormatGainDb(ringGain) + u"; phantom power " + phantomWas + u", the device holds " +
                            phantomNow + u")).")
        << test::Narrow(lines[0]);
    EXPECT_EQ(lines[1], u"ID 2 holds other values than the plan taken online; they are shown as the device holds "
                        u"them (output 1 (no route, the device holds the route from ID 1 channel 4)).")
        << test::Narrow(lines[1]);
    EXPECT_EQ(lines[2], u"The ring holds another system setup or input map than the plan taken online; it is shown "
                        u"as the ring holds it (audio channels " +
                            DecimalOf(plan.globalSetup.system.audioChannels) + u", the ring holds " +
                            DecimalOf(ring.globalSetup.system.audioChannels) + u").")
        << test::Narrow(lines[2]);
}

TEST_F(StartReplacedLog, NoneWhenTheRingKeptThePlan) {
    EXPECT_TRUE(Lines().empty());
    // Values a plan does not note: not compared, nothing said.
    ring.GetDevice(0)->SetName(0, u"renamed");
    EXPECT_TRUE(Lines().empty());
}

}  // namespace
}  // namespace silta
