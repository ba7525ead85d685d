// The USB port through the HID seam: each fake HID device is the PC device of its own
// simulated ring. Report splitting and joining, enumeration and binding, pacing, retries
// and the reply checks; and the hidraw helpers that need no device.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/log.h"
#include "server/devicelink/instructions/instruction_runner.h"
#include "server/devicelink/ports/hid_backend_descriptor.h"
#include "server/devicelink/ports/hid_backend_fake.h"
#include "server/devicelink/ports/hid_backend_hidraw.h"
#include "server/devicelink/ports/port_usb.h"
#include "tests/sim/lib/sim_ring_file.h"
#include "tests/support/bytes.h"

namespace silta {
namespace {

using std::chrono::milliseconds;
using test::Hex;

constexpr const char* kRingA = "0 5 auto 0064 00DD A01-0005 pc\n1 30 auto 0001 00DD A01-0006\n";
constexpr const char* kRingB = "3 30 auto 0001 00DD A01-0007 pc\n";

class UsbTest : public ::testing::Test {
protected:
    UsbTest() {
        auto backend = std::make_unique<FakeHidBackend>();
        backend_ = backend.get();
        UsbPortTiming timing;
        timing.pause = [this](milliseconds d) { pauses_.push_back(d); };
        port_ = std::make_unique<CSiltaPortUSB>(std::move(backend), timing);
        params_.reply = &reply_;
    }
    ~UsbTest() override { StartLog(LogWriter{}); }

    // A HID device whose far end is a ring of its own.
    size_t AddRing(const char* text, HidReportLengths lengths = {9, 9}) {
        sim::SimRingDescription description;
        std::string error;
        EXPECT_TRUE(sim::ParseRing(text, description, error)) << error;
        rings_.push_back(std::make_unique<sim::SimRing>(std::move(description)));
        sim::SimRing* ring = rings_.back().get();
        FakeHidDeviceSetup setup;
        setup.lengths = lengths;
        setup.answer = [ring](std::span<const uint8_t> frame) { return ring->Transfer(frame, sim::SimLink::Usb()); };
        return backend_->AddDevice(std::move(setup));
    }

    std::vector<uint8_t> StatusAndData() const {
        const std::span<const uint8_t> bytes = reply_.Bytes();
        return {bytes.begin() + CSiltaBufferReport::kStatusOffset, bytes.end()};
    }

    bool Bind(const CSiltaConnectionPoint& point) {
        params_.connectionPoint = &point;
        return port_->Open(params_);
    }

    // A request frame as the instruction classes leave it: the checksum byte unset.
    static CSiltaBuffer Frame(const std::vector<uint8_t>& bytes) {
        CSiltaBuffer b;
        EXPECT_TRUE(b.Allocate(uint32_t(bytes.size())));
        std::copy(bytes.begin(), bytes.end(), b.Data());
        return b;
    }
    static CSiltaBuffer ReplyOf(uint32_t capacity) {
        CSiltaBuffer b;
        EXPECT_TRUE(b.Allocate(capacity));
        return b;
    }

    FakeHidBackend* backend_ = nullptr;
    std::vector<std::unique_ptr<sim::SimRing>> rings_;
    std::unique_ptr<CSiltaPortUSB> port_;
    std::vector<milliseconds> pauses_;
    CSiltaBufferReport reply_{8};
    PortOpenParameters params_;
};

const CSiltaConnectionPoint kPointA{'A', 1, 0, 5};
const CSiltaConnectionPoint kPointB{'A', 1, 0, 7};

// With report length 9, a 21-byte frame goes as 8 + 8 + 5 frame bytes behind report ID
// 0, its checksum at area position 23.
TEST_F(UsbTest, SplitsAFrameIntoReportsOfTheDeviceLength) {
    const size_t dev = AddRing(kRingA);
    ASSERT_TRUE(Bind(kPointA));
    const size_t before = backend_->WrittenReports(dev).size();

    CSiltaBuffer request = Frame(Hex("14 0A 00 FF 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 00"));
    CSiltaBuffer reply = ReplyOf(5);
    ASSERT_TRUE(port_->Transfer(request, reply, ChecksumForm::Sum));

    const auto written = backend_->WrittenReports(dev);
    ASSERT_EQ(written.size() - before, 3u);
    EXPECT_EQ(written[before + 0], Hex("00 14 0A 00 FF 01 02 03 04"));
    EXPECT_EQ(written[before + 1], Hex("00 05 06 07 08 09 0A 0B 0C"));
    EXPECT_EQ(written[before + 2], Hex("00 0D 0E 0F 10 A5 00 00 00"));
    EXPECT_EQ(std::vector<uint8_t>(reply.Data(), reply.Data() + 5), Hex("04 0A 00 FF 0D"));
}

// Whatever the device's report lengths, requests and replies cross whole: the joined
// reply is what the device sent.
TEST_F(UsbTest, JoinsRepliesAtEveryReportLength) {
    for (const HidReportLengths lengths :
         {HidReportLengths{2, 2}, HidReportLengths{9, 9}, HidReportLengths{17, 5}, HidReportLengths{65, 65},
          HidReportLengths{256, 256}}) {
        SCOPED_TRACE(std::to_string(lengths.input) + "/" + std::to_string(lengths.output));
        auto backend = std::make_unique<FakeHidBackend>();
        backend_ = backend.get();
        port_ = std::make_unique<CSiltaPortUSB>(std::move(backend));
        rings_.clear();
        AddRing(kRingA, lengths);
        ASSERT_TRUE(Bind(kPointA));

        for (const uint8_t number : {kInstrDeviceSignatureRead, kInstrHealthRead, kInstrStatusRead}) {
            DeviceInstruction in;
            in.number = number;
            in.deviceId = number == kInstrHealthRead ? 1 : 255;
            CSiltaHealth health;
            DeviceSignature signature;
            DeviceStatusMasks masks;
            const DeviceTarget target = number == kInstrHealthRead     ? DeviceTarget(&health)
                                        : number == kInstrStatusRead   ? DeviceTarget(&masks)
                                                                       : DeviceTarget(&signature);
            EXPECT_TRUE(RunInstruction({port_.get(), &reply_}, in, target)) << int(number);
            const sim::SimLogEntry last = rings_[0]->Log().back();
            EXPECT_EQ(last.reply.size(), number == kInstrHealthRead ? 53u : number == kInstrStatusRead ? 11u : 16u);
        }
    }
}

// A frame that needs more reports than the 256-byte area holds fails before any write.
TEST_F(UsbTest, AFrameBeyondTheReportAreaIsRefusedUnwritten) {
    const size_t dev = AddRing(kRingA);
    ASSERT_TRUE(Bind(kPointA));
    const size_t before = backend_->WrittenReports(dev).size();

    std::vector<uint8_t> big(225, 0);  // 29 reports of 8 frame bytes; 28 fit
    big[0] = 224;
    big[1] = 0x10;
    big[3] = 0x01;
    CSiltaBuffer request = Frame(big);
    CSiltaBuffer reply = ReplyOf(8);
    EXPECT_FALSE(port_->Transfer(request, reply, ChecksumForm::Sum));
    EXPECT_EQ(backend_->WrittenReports(dev).size(), before);

    big.resize(224);  // 28 reports: fits, and goes out (whatever the device makes of it)
    big[0] = 223;
    CSiltaBuffer fits = Frame(big);
    (void)port_->Transfer(fits, reply, ChecksumForm::Sum);
    EXPECT_GE(backend_->WrittenReports(dev).size() - before, 28u);
}

// Without a wanted device, every matching device is asked and listed (status 15):
// answered both reads (0), no answer (1), capabilities unusable (2). Other vendors'
// devices are never opened.
TEST_F(UsbTest, ListsTheDevicesFoundWhenNoneIsWanted) {
    AddRing(kRingA);
    AddRing(kRingB, {65, 65});
    FakeHidDeviceSetup other;
    other.vendor = 0x1234;
    const size_t foreign = backend_->AddDevice(other);
    FakeHidDeviceSetup noCaps;
    noCaps.lengths.reset();
    backend_->AddDevice(noCaps);
    FakeHidDeviceSetup silent;  // no answer function: never replies
    backend_->AddDevice(silent);
    FakeHidDeviceSetup oneByte;  // a report with no room for frame bytes
    oneByte.lengths = HidReportLengths{1, 1};
    backend_->AddDevice(oneByte);
    FakeHidDeviceSetup zero;
    zero.lengths = HidReportLengths{0, 9};
    backend_->AddDevice(zero);
    FakeHidDeviceSetup huge;
    huge.lengths = HidReportLengths{9, 300};
    backend_->AddDevice(huge);

    EXPECT_FALSE(port_->Open(params_));
    EXPECT_EQ(StatusAndData(), Hex("0F 07"
                                   "08 00 05 00 02 41 01 00 05"
                                   "08 03 1E 00 02 41 01 00 07"
                                   "08 00 00 02 02 00 00 00 00"
                                   "08 00 00 01 02 00 00 00 00"
                                   "08 00 00 02 02 00 00 00 00"
                                   "08 00 00 02 02 00 00 00 00"
                                   "08 00 00 02 02 00 00 00 00"));
    EXPECT_EQ(backend_->OpenCount(foreign), 0u);
    for (size_t i = 0; i < 8; ++i) EXPECT_FALSE(backend_->IsOpen(i)) << i;
    EXPECT_FALSE(port_->IsBound());
}

// With a wanted device: bind it and keep it open, close the others; pacing by its type.
TEST_F(UsbTest, BindsTheWantedDeviceAndPacesOlderTypes) {
    const size_t a = AddRing(kRingA);
    const size_t b = AddRing(kRingB);

    struct Case {
        const CSiltaConnectionPoint* point;
        size_t bound;
        size_t other;
        DeviceTypeCode type;
        bool paced;
    };
    for (const Case c : {Case{&kPointB, b, a, 30, false}, Case{&kPointA, a, b, 5, true}}) {
        SCOPED_TRACE(int(c.type));
        ASSERT_TRUE(Bind(*c.point));
        EXPECT_EQ(reply_.GetStatus(), 0);
        EXPECT_TRUE(backend_->IsOpen(c.bound));
        EXPECT_FALSE(backend_->IsOpen(c.other));
        ASSERT_NE(port_->GetConnectionPoint(), nullptr);
        EXPECT_EQ(*port_->GetConnectionPoint(), *c.point);
        EXPECT_EQ(port_->BoundType(), c.type);
        EXPECT_EQ(port_->IsPaced(), c.paced);

        // A 21-byte frame is three reports: paced ones wait before the second and third.
        pauses_.clear();
        CSiltaBuffer request = Frame(Hex("14 0A 00 FF 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 00"));
        CSiltaBuffer reply = ReplyOf(5);
        ASSERT_TRUE(port_->Transfer(request, reply, ChecksumForm::Sum));
        if (c.paced)
            EXPECT_EQ(pauses_, std::vector<milliseconds>(2, milliseconds(10)));
        else
            EXPECT_TRUE(pauses_.empty());
    }

    // Reconnect finds the bound device again.
    EXPECT_TRUE(port_->Reconnect());
    EXPECT_TRUE(port_->IsBound());
    EXPECT_EQ(*port_->GetConnectionPoint(), kPointA);
}

TEST_F(UsbTest, AMissingWantedDeviceIsStatus12OrTheListWhenAskedFor) {
    AddRing(kRingA);
    const CSiltaConnectionPoint absent{'B', 2, 0, 9};
    EXPECT_FALSE(Bind(absent));
    EXPECT_EQ(StatusAndData(), Hex("0C"));

    reply_ = CSiltaBufferReport{8};
    params_.flags = PortOpenParameters::kListDevicesWhenMissing;
    EXPECT_FALSE(Bind(absent));
    EXPECT_EQ(StatusAndData(), Hex("0F 01 08 00 05 00 02 41 01 00 05"));
}

TEST_F(UsbTest, NoDeviceOrNoDeviceListFailWithTheirStatusAndALogLine) {
    std::vector<std::string> lines;
    StartLog([&](LogLevel, std::string_view text) { lines.emplace_back(text); });
    EXPECT_FALSE(port_->Open(params_));
    EXPECT_EQ(StatusAndData(), Hex("0C"));
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("0925:0050"), std::string::npos) << lines.back();

    backend_->SetListFails(true);
    EXPECT_FALSE(port_->Open(params_));
    EXPECT_EQ(StatusAndData(), Hex("13"));
}

// Lost replies are tried again with the whole request: two lost succeed on the third
// try, three fail. A late report left from an earlier exchange is not taken as the reply.
TEST_F(UsbTest, RetriesWithTheWholeRequestAndDropsStaleReports) {
    const size_t dev = AddRing(kRingA);
    ASSERT_TRUE(Bind(kPointA));

    for (const uint32_t lost : {2u, 3u}) {
        SCOPED_TRACE(lost);
        rings_[0]->InjectFault({.code = 0xF1, .kind = sim::SimFaultKind::LostReply, .times = lost});
        const size_t before = backend_->WrittenReports(dev).size();
        CSiltaBuffer request = Frame(Hex("04 F1 00 FF 00"));
        CSiltaBuffer reply = ReplyOf(11);
        EXPECT_EQ(port_->Transfer(request, reply, ChecksumForm::Sum), lost < 3);
        EXPECT_EQ(backend_->WrittenReports(dev).size() - before, 3u);
        rings_[0]->ClearFaults();
    }

    // A stale status reply sits in the queue; the device ID read gets its own reply at
    // the first try.
    backend_->QueueInput(dev, Hex("00 0A F1 00 FF 03 00 00 00"));
    backend_->QueueInput(dev, Hex("00 00 00 FD 00 00 00 00 00"));
    const size_t before = backend_->WrittenReports(dev).size();
    DeviceInstruction in;
    in.number = kInstrDeviceIDRead;
    uint8_t id = 99;
    EXPECT_TRUE(RunInstruction({port_.get(), &reply_}, in, &id));
    EXPECT_EQ(id, 0);
    EXPECT_EQ(backend_->WrittenReports(dev).size() - before, 1u);
}

// A reply whose echoed code or length byte does not fit is refused although its
// checksum is right.
TEST_F(UsbTest, RefusesAWrongEchoOrLength) {
    AddRing(kRingA);
    ASSERT_TRUE(Bind(kPointA));
    for (const sim::SimFaultKind fault : {sim::SimFaultKind::WrongEcho, sim::SimFaultKind::ShortReply,
                                          sim::SimFaultKind::ZeroFirstByte, sim::SimFaultKind::WrongChecksum}) {
        SCOPED_TRACE(sim::FaultName(fault));
        rings_[0]->ClearFaults();
        rings_[0]->InjectFault({.code = 0x80, .kind = fault});
        CSiltaBuffer request = Frame(Hex("04 80 00 FF 00"));
        CSiltaBuffer reply = ReplyOf(6);
        EXPECT_FALSE(port_->Transfer(request, reply, ChecksumForm::Sum));
    }
    rings_[0]->ClearFaults();
    CSiltaBuffer request = Frame(Hex("04 80 00 FF 00"));
    CSiltaBuffer reply = ReplyOf(6);
    EXPECT_TRUE(port_->Transfer(request, reply, ChecksumForm::Sum));
}

// Report descriptors written by hand: unnumbered 8-byte reports (L = 9), 64-byte
// reports (L = 65), and numbered reports of different sizes (the longest, plus its ID).
TEST(HidDescriptor, GivesTheLongestReportPlusItsIdByte) {
    struct Case {
        const char* descriptor;
        HidReportLengths lengths;
        bool numbered;
    };
    const Case cases[] = {
        // usage page (vendor), usage, collection; size 8, count 8, input; count 8, output
        {"06 00 FF 09 01 A1 01 75 08 95 08 81 02 95 08 91 02 C0", {9, 9}, false},
        {"06 00 FF 09 01 A1 01 75 08 95 40 81 02 95 40 91 02 C0", {65, 65}, false},
        // report 1: 4 input bytes; report 2: 16 input bytes, 2 output bytes
        {"06 00 FF 09 01 A1 01 85 01 75 08 95 04 81 02 85 02 95 10 81 02 95 02 91 02 C0", {17, 3}, true},
        // push/pop keeps the size: 7 bits + 1 bit of padding = 1 byte
        {"75 07 95 01 A4 75 01 81 02 B4 81 02", {2, 0}, false},
        // a long item is skipped whole
        {"FE 02 10 AA BB 75 08 95 03 81 02", {4, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.descriptor);
        const std::vector<uint8_t> bytes = Hex(c.descriptor);
        const std::optional<HidDescriptorSummary> summary = ParseHidReportDescriptor(bytes);
        ASSERT_TRUE(summary);
        EXPECT_EQ(summary->lengths, c.lengths);
        EXPECT_EQ(summary->numbered, c.numbered);
    }
    // Items that run past the end.
    for (const char* bad : {"75", "27 01 02", "FE 05 10 AA"})
        EXPECT_FALSE(ParseHidReportDescriptor(Hex(bad))) << bad;
}

TEST(HidUevent, ReadsVendorAndProduct) {
    const auto info = ParseHidUevent("DRIVER=hid-generic\nHID_ID=0003:00000925:00000050\nHID_NAME=x\n");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->vendor, kSiltaHidVendor);
    EXPECT_EQ(info->product, kSiltaHidProduct);
    EXPECT_FALSE(ParseHidUevent("HID_NAME=x\n"));
    EXPECT_FALSE(ParseHidUevent("HID_ID=0003:0000092G:00000050\n"));
    EXPECT_FALSE(ParseHidUevent("HID_ID=0003:00010925:00000050\n"));
}

// On this machine there is no such device: the real backend lists without opening
// anything that is not ours, and the port fails with status 12 or 19.
TEST(HidrawBackendHere, FindsNoDeviceOfOursOrNoList) {
    CSiltaPortUSB port(std::make_unique<HidrawBackend>());
    CSiltaBufferReport reply(8);
    PortOpenParameters params;
    params.reply = &reply;
    EXPECT_FALSE(port.Open(params));
    const uint8_t status = reply.GetStatus();
    EXPECT_TRUE(status == uint8_t(ServerStatus::NetworkNotDetected) || status == uint8_t(ServerStatus::UsbListFailed) ||
                status == uint8_t(ServerStatus::DeviceList))
        << int(status);
}

}  // namespace
}  // namespace silta
