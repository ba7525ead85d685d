// What the model's script writers produce reads back: a configuration of every device
// model, at its defaults and with values the writers can only call "Undefined", parses,
// and every statement's arguments pass the argument types of its command.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "model/device/device.h"
#include "model/network/network.h"
#include "model/traits/device_type_names.h"
#include "script/args/arg_types.h"
#include "script/reader/script_parser.h"
#include "tests/support/text.h"

namespace silta {
namespace {

using namespace std::literals;

using test::Narrow;

using TypeMaker = std::function<std::shared_ptr<CArgType>()>;
// Returns a maker rather than an object, so the shared table holds only recipes and each check
// gets a new argument type object with nothing left over from an earlier statement. The unique_ptr
// converts to the shared_ptr that TypeMaker promises.
template <typename T>
TypeMaker A() {
    return [] { return std::make_unique<T>(); };
}

// One argument form of a command: its types, of which the first `least` must be given.
struct Form {
    // In argument order; the size of the list is also the largest number of arguments the form
    // takes.
    std::vector<TypeMaker> types;
    // Must not exceed types.size(), or no statement could match the form.
    size_t least;
};

// A form without optional arguments: the least count equals the number of types.
Form Exact(std::vector<TypeMaker> types) {
    // Taken before the move below, which leaves nothing dependable to count in `types`.
    const size_t n = types.size();
    return {std::move(types), n};
}

// The commands the writers emit, with the argument types their commands read them with.
const std::map<std::u16string, std::vector<Form>>& Commands() {
    using Dev = CArgTypeDevice;
    // Keys are in lower case because the reader folds every letter outside literals, command names
    // included. A command with several forms passes if one of them fits: "setdevicers485" takes
    // three or four arguments by its first form, or exactly four by its second.
    static const std::map<std::u16string, std::vector<Form>> table = {
        {u"setsystemsetup", {Exact({A<CArgTypeFibreSpeed>(), A<CArgTypeFrequency>(), A<CArgTypeByte>(),
                                    A<CArgTypeBool>(), A<CArgTypeBool>()})}},
        {u"setaudioinputmap", {{{A<Dev>(), A<CArgTypeByte>(), A<CArgTypeByte>()}, 2}}},
        {u"setconfigurationname", {Exact({A<CArgTypeString>()})}},
        {u"setconnectionpoint", {Exact({A<CArgTypeString>()})}},
        {u"setdevice", {Exact({A<Dev>(), A<CArgTypeDeviceType>()})}},
        {u"setdevicename", {Exact({A<Dev>(), A<CArgTypeString>()})}},
        {u"setdevicecard", {Exact({A<Dev>(), A<CArgTypeCard>(), A<CArgTypeByte>()})}},
        {u"setdeviceclockoutput", {Exact({A<Dev>(), A<CArgTypeClockOutput>(), A<CArgTypePhaseShift>()})}},
        {u"setdeviceethernet", {{{A<Dev>(), A<CArgTypeBool>(), A<CArgTypeBool>()}, 2}}},
        {u"setdevicesrc", {Exact({A<Dev>(), A<CArgTypeBool>(), A<CArgTypeBool>(), A<CArgTypeBool>(), A<CArgTypeBool>(),
                                  A<CArgTypeBool>(), A<CArgTypeBool>(), A<CArgTypeBool>(), A<CArgTypeBool>()})}},
        {u"setdeviceport", {{{A<Dev>(), A<CArgTypePort>(), A<CArgTypePortDevice>(), A<CArgTypePortIO>()}, 3}}},
        {u"setdevicers485", {{{A<Dev>(), A<CArgTypePort>(), A<CArgTypeChannel>(), A<CArgTypePortRS>()}, 3},
                             Exact({A<Dev>(), A<CArgTypePort>(), A<Dev>(), A<CArgTypePort>()})}},
        {u"setdevicevideo", {{{A<Dev>(), A<CArgTypeChannel>(), A<CArgTypeChannel>()}, 2}}},
        {u"setdeviceemulationmode",
         {{{A<Dev>(), A<CArgTypeEmulationMode>(), A<CArgTypeChannel>(), A<CArgTypeEmulationModeConnection>(),
            A<CArgTypeChar>(), A<CArgTypeBool>(), A<CArgTypeBool>()},
           5}}},
        {u"setdeviceemulationmodemap",
         {{{A<Dev>(), A<CArgTypeChannelGroup>(), A<Dev>(), A<CArgTypeBank>()}, 3}}},
        {u"setdeviceportmadi",
         {Exact({A<Dev>(), A<CArgTypePortMADI>(), A<CArgTypePortMADIStandard>(), A<CArgTypeByte>()}),
          Exact({A<Dev>(), A<CArgTypePortMADICAT>(), A<CArgTypePortMADIStandard>(), A<CArgTypeByte>()})}},
        {u"setdeviceslot", {Exact({A<Dev>(), A<CArgTypeChannel>()}), Exact({A<Dev>(), A<Dev>(), A<CArgTypePort>()})}},
        {u"setdevicers422", {Exact({A<Dev>(), A<CArgTypeChannel>()}), Exact({A<Dev>(), A<Dev>(), A<CArgTypePort>()})}},
        {u"setdevicers485input", {Exact({A<Dev>(), A<CArgTypeInputRange>()})}},
        {u"setdevicers422input", {Exact({A<Dev>(), A<CArgTypeInputRange>()})}},
        {u"setdeviceparent", {Exact({A<Dev>(), A<Dev>()})}},
        {u"setdeviceclocksource", {{{A<Dev>(), A<CArgTypeWordClock>(), A<CArgTypeBool>(), A<CArgTypeBool>()}, 2}}},
        {u"setdeviceethernetip", {Exact({A<Dev>(), A<CArgTypeEthernetControlMode>(), A<CArgTypeIP>(),
                                         A<CArgTypeIP>(), A<CArgTypeMAC>()})}},
        {u"setvideochannelname", {Exact({A<Dev>(), A<CArgTypeChannel>(), A<CArgTypeString>()})}},
        {u"setchannelanalogsettings",
         {{{A<Dev>(), A<CArgTypeDeviceChannel>(), A<CArgTypeGain>(), A<CArgTypeBool>(), A<CArgTypeBool>()}, 3},
          Exact({A<Dev>(), A<CArgTypeDeviceChannel>(), A<CArgTypeBool>()})}},
        {u"setchannelaudiooutputmap",
         {Exact({A<Dev>(), A<CArgTypeOutput>(), A<Dev>(), A<CArgTypeInput>()}),
          Exact({A<Dev>(), A<CArgTypePortMADIShort>(), A<CArgTypeOutput>(), A<Dev>(), A<CArgTypeInput>()}),
          Exact({A<Dev>(), A<CArgTypePortMADICATShort>(), A<CArgTypeOutput>(), A<Dev>(), A<CArgTypeInput>()})}},
        {u"setchannelname",
         {Exact({A<Dev>(), A<CArgTypeDeviceChannel>(), A<CArgTypeString>()}),
          Exact({A<Dev>(), A<CArgTypePortMADIShort>(), A<CArgTypeDeviceChannel>(), A<CArgTypeString>()}),
          Exact({A<Dev>(), A<CArgTypePortMADICATShort>(), A<CArgTypeDeviceChannel>(), A<CArgTypeString>()})}},
        {u"setvideochanneloutputmap", {Exact({A<Dev>(), A<CArgTypeChannel>(), A<CArgTypeChannel>()})}},
        {u"setmatrixvisibility", {Exact({A<Dev>(), A<Dev>()})}},
    };
    return table;
}

// Checks the count first, then each given argument against the type at its position. Optional
// arguments that were left out are not checked: with three types and a least of 2, two or three
// arguments can pass, one or four cannot.
bool Matches(const Form& form, const ScriptStatement& s) {
    // The upper bound also keeps form.types[i] below within the list.
    if (s.arguments.size() < form.least || s.arguments.size() > form.types.size()) return false;
    for (size_t i = 0; i < s.arguments.size(); ++i)
        if (!form.types[i]()->Check(s.arguments[i])) return false;
    return true;
}

// A name with everything that could break a quoted text, and what must read back.
const std::u16string kNastyName = u"Desk \"A\" \\ end\\"s + char16_t(0xFEFF) + u'\0' + u"\u00e9";
// Quotes and backslashes must come back unchanged, while U+FEFF and U+0000 must be gone. The
// reader refuses a text with a second byte-order mark and stops at the first U+0000, so either one
// left in a name would spoil the whole script.
const std::u16string kNameReadBack = u"Desk \"A\" \\ end\\\u00e9";

// Writes the fields directly, and runs as the last step on a device, so no later setter replaces
// these values before the script is written.
void SetUnusualValues(CSiltaDevice& d) {
    // The slots of a test network run from 0 to 23, so 30 matches none of them.
    d.parentId = 30;
    d.clockSource = 20;
    d.masterPriority = 1;
    d.termination = 1;
    d.clockOutput = {20, -1.5, 9};
    d.rs485.ports[0] = {40, 5};
    d.rs485.ports[1] = {3, 1};
    d.rs485.input = 9;
    d.videoA = 7;
    d.consoleCard.kind = 9;
    d.modules[0].kind = 100;
    d.modules[0].layout = 20;
    d.madiStreams.entries[0].standard = 5;
    d.emulation.brand = 2;
    d.emulation.connection = 4;
    d.emulation.channelGroup = 9;
    d.emulation.gainOffset = -3;
    d.emulation.managePhantom = 0;
    d.emulation.map[0] = {3, 1};
    d.ethernetSetup.mode = 7;
    // 0x5A is 01011010 in binary: bits 1, 3, 4 and 6 are set and the others clear, so the mask
    // holds both states.
    d.srcMask = 0x5A;
}

// The parameter is false for devices at their defaults and true for the values of
// SetUnusualValues.
class ReaderWriters : public ::testing::TestWithParam<bool> {};

TEST_P(ReaderWriters, EveryModelsScriptReadsBack) {
    const bool unusual = GetParam();
    std::vector<DeviceTypeCode> types;
    for (int t = 0; t <= kLastModelType; ++t) types.push_back(DeviceTypeCode(t));
    // Each network takes up to 24 models in slots 0 to 23, and a new one is built for each batch,
    // so no device carries over. The last batch may be shorter, hence both bounds in the inner
    // loop.
    for (size_t first = 0; first < types.size(); first += 24) {
        CSiltaNetwork network;
        network.name = kNastyName;
        if (unusual) {
            network.globalSetup.system.fibreSpeed = 7;
            network.globalSetup.system.sampleRate = 9;
            network.SetMatrixVisible(0, 1);
        }
        for (size_t k = first; k < types.size() && k < first + 24; ++k) {
            // The slot follows from the model's place in the batch: k = 30 with first = 24 gives
            // slot 6. A model that builds no device leaves its slot empty.
            const uint8_t slot = uint8_t(k - first);
            if (!network.SetDevice(types[k], slot)) continue;  // models that build no device
            CSiltaDevice& d = *network.GetDevice(slot);
            d.SetName(kNastyName);
            const int channels = int(d.GetChannelCount(26));
            // Names every seventh channel, so 16 channels give 0, 7 and 14, and a device without
            // channels gives none.
            for (int ch = 0; ch < channels; ch += 7) d.SetName(ch, kNastyName);
            d.Video().SetName(0, kNastyName);
            if (unusual) SetUnusualValues(d);
        }
        // The frame is written by hand around what WriteScript adds. The reader needs the single
        // mark, and the braces make all statements one block.
        std::u16string text = u"\uFEFF/*   Siltavox configuration script   */\r\n\r\n#define SCRIPTVERSION 1.1.1"
                              u"\r\n\r\ndefault Configuration(\"Siltavox\")\r\n{";
        network.WriteScript(text);
        text += u"\r\n}\r\n";

        ParsedScript script;
        uint32_t version = 0;
        // Fatal on failure, since everything below reads the parsed result.
        ASSERT_TRUE(ParseScript(text, script, version)) << "models from " << first;
        ASSERT_EQ(script.blocks.size(), 1u);
        size_t named = 0;
        for (const ScriptStatement& s : script.blocks[0].statements) {
            std::string line = Narrow(s.name);
            for (const auto& a : s.arguments) line += " " + Narrow(a);
            SCOPED_TRACE(line);
            const auto found = Commands().find(s.name);
            // Must end the test here, because found->second is read next. A command missing from
            // the table therefore also stops the batches still to come.
            ASSERT_NE(found, Commands().end());
            bool matched = false;
            for (const Form& form : found->second) matched = matched || Matches(form, s);
            EXPECT_TRUE(matched);
            // In each form of these commands the name is the last argument. Every such statement
            // must carry the test's name, so one written for a channel that was not named here
            // fails too. The list cannot be empty, as the reader refuses empty arguments.
            if (s.name.ends_with(u"name")) {
                EXPECT_EQ(s.arguments.back(), kNameReadBack);
                ++named;
            }
        }
        // Keeps the name check from passing merely because the script held no name statements, or
        // just one.
        EXPECT_GT(named, 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(DefaultsAndUndefined, ReaderWriters, ::testing::Bool());

}  // namespace
}  // namespace silta
