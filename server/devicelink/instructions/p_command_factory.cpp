/*
 * Turns a numbered instruction into a command that is ready to send. The number indexes a table of
 * maker functions, the maker creates the matching class, and that class frames its own request
 * from the instruction. The result owns both the request, still without its checksum, and a reply
 * buffer sized for the answer; DecodeReply on the same object later reads that buffer. Every
 * failure comes back as a null pointer.
 */
#include "server/devicelink/instructions/p_command_factory.h"

#include <array>

#include "server/devicelink/instructions/instructions_channels.h"
#include "server/devicelink/instructions/instructions_identity.h"
#include "server/devicelink/instructions/instructions_ports.h"
#include "server/devicelink/instructions/instructions_settings.h"

namespace silta {
namespace {

using Maker = std::unique_ptr<CSiltaPCommand> (*)();

// One instance per class gives all makers the same signature, which lets them share a plain table
// of function pointers. T must derive from CSiltaPCommand and have a default constructor.
template <typename T>
std::unique_ptr<CSiltaPCommand> Make() {
    return std::make_unique<T>();
}

// Position is the instruction number, so the order must not change, and slot 0 only keeps the two
// aligned. Too few entries would still compile and leave null makers at the end, so raising
// kLastInstruction needs a new entry here as well.
constexpr std::array<Maker, kLastInstruction + 1> kMakers = {
    nullptr,
    Make<CSiltaPCommandDeviceSignatureRead>,         // 1
    Make<CSiltaPCommandStatusRead>,                  // 2
    Make<CSiltaPCommandDeviceIDRead>,                // 3
    Make<CSiltaPCommandDeviceIDWrite>,               // 4
    Make<CSiltaPCommandSpecialModeWrite>,            // 5
    Make<CSiltaPCommandEmulationModeSetupRead>,      // 6
    Make<CSiltaPCommandEmulationModeSetupWrite>,     // 7
    Make<CSiltaPCommandClockSourceRead>,             // 8
    Make<CSiltaPCommandClockSourceWrite>,            // 9
    Make<CSiltaPCommandRS485SetupRead>,              // 10
    Make<CSiltaPCommandRS485SetupWrite>,             // 11
    Make<CSiltaPCommandVideoSetupRead>,              // 12
    Make<CSiltaPCommandVideoSetupWrite>,             // 13
    Make<CSiltaPCommandPortSetupRead>,               // 14
    Make<CSiltaPCommandPortSetupWrite>,              // 15
    Make<CSiltaPCommandEthernetSetupRead>,           // 16
    Make<CSiltaPCommandEthernetSetupWrite>,          // 17
    Make<CSiltaPCommandAnalogSettingRead>,           // 18
    Make<CSiltaPCommandAnalogSettingWrite>,          // 19
    Make<CSiltaPCommandAudioOutputMapRead>,          // 20
    Make<CSiltaPCommandAudioOutputMapWrite>,         // 21
    Make<CSiltaPCommandAudioInputMapRead>,           // 22
    Make<CSiltaPCommandAudioInputMapWrite>,          // 23
    Make<CSiltaPCommandAudioLevelRead>,              // 24
    Make<CSiltaPCommandPortMADISetupRead>,           // 25
    Make<CSiltaPCommandPortMADISetupWrite>,          // 26
    Make<CSiltaPCommandCardSetupRead>,               // 27
    Make<CSiltaPCommandCardSetupWrite>,              // 28
    Make<CSiltaPCommandAudioOutputMapMADI2Read>,     // 29
    Make<CSiltaPCommandAudioOutputMapMADI2Write>,    // 30
    Make<CSiltaPCommandAudioLevelMADI2Read>,         // 31
    Make<CSiltaPCommandPortMADICATSetupRead>,        // 32
    Make<CSiltaPCommandPortMADICATSetupWrite>,       // 33
    Make<CSiltaPCommandAudioOutputMapMADICATRead>,   // 34
    Make<CSiltaPCommandAudioOutputMapMADICATWrite>,  // 35
    Make<CSiltaPCommandAudioLevelMADICATRead>,       // 36
    Make<CSiltaPCommandSystemSetupRead>,             // 37
    Make<CSiltaPCommandSystemSetupWrite>,            // 38
    Make<CSiltaPCommandAudioInputDistributionRead>,  // 39
    Make<CSiltaPCommandAudioInputDistributionWrite>, // 40
    Make<CSiltaPCommandHealthRead>,                  // 41
    Make<CSiltaPCommandPortSetupHJ6Read>,            // 42
    Make<CSiltaPCommandPortSetupHJ6Write>,           // 43
    Make<CSiltaPCommandEthernetIPSetupRead>,         // 44
    Make<CSiltaPCommandEthernetIPSetupWrite>,        // 45
    Make<CSiltaPCommandVideoStatusRead>,             // 46
    Make<CSiltaPCommandVideoOutputMapRead>,          // 47
    Make<CSiltaPCommandVideoOutputMapWrite>,         // 48
    Make<CSiltaPCommandClockSetupRead>,              // 49
    Make<CSiltaPCommandClockSetupWrite>,             // 50
    Make<CSiltaPCommandPortSetupSpecialRead>,        // 51
    Make<CSiltaPCommandPortSetupSpecialWrite>,       // 52
    Make<CSiltaPCommandPortMADISetupSpecialRead>,    // 53
    Make<CSiltaPCommandPortMADISetupSpecialWrite>,   // 54
};

}  // namespace

// The caller owns the result and must test it for null, which covers a missing instruction, a
// number out of range and a request that cannot be framed, without telling them apart.
std::unique_ptr<CSiltaPCommand> CreatePCommand(const DeviceInstruction* instruction, bool internalCommunication) {
    if (!instruction || instruction->number < kFirstInstruction || instruction->number > kLastInstruction)
        return nullptr;
    // The range check above is what keeps this index inside the table; the slot itself is called
    // untested, so each number in range needs a maker.
    std::unique_ptr<CSiltaPCommand> command = kMakers[instruction->number]();
    if (!command) return nullptr;
    // Has to come before BuildRequest, because SetAddress reads this option while encoding the
    // address byte.
    command->SetInternalCommunication(internalCommunication);
    // On failure the half-built command is destroyed on return, so no partial frame reaches the
    // caller.
    if (!command->BuildRequest(*instruction)) return nullptr;
    return command;
}

}  // namespace silta
