#pragma once
// A change a client made that the session's writer has not sent yet (a device's dirty
// word or a channel's change flag) wins over what a read of the device reports: the
// read takes every other value, and the writer sends the pending one afterwards. Every
// read takes its replies through here: the whole read at Start and at a reconnection,
// the read of a device that joins, and the poll. No read drops a pending change, so one
// made while its device was away (left the ring, the ring's port down, the server
// stopped) reaches the device when it is read again. Only a device that comes back with
// other cards or as another type loses what waited for the channels it no longer has as
// they were, and the log says what.

#include <string>
#include <string_view>
#include <vector>

#include "model/device/channel_identity.h"
#include "model/device/device.h"
#include "server/devicelink/codecs/codec_analog.h"

namespace silta {

// Gain and PAD, and phantom power, each unless pending; true when a value moved.
bool TakeAnalogReading(CSiltaDevice& device, int ch, const AnalogChannelSetting& read);
void TakeSourceReading(CSiltaDevice& device, int ch, const CSiltaChannelSource& read);
void TakeVideoSourceReading(CSiltaDevice& device, int ch, int32_t read);

// Whether a change waits to be written to the device.
bool HasPendingChanges(const CSiltaDevice& device);
// Forgets every change pending for the device, audio and video alike: what it held
// has been written to it.
void DropPendingChanges(CSiltaDevice& device);

// What waits for a device, noted before a scan record replaces its type or its cards.
struct WaitingChanges {
    struct Channel {
        int ch = 0;
        int index = -1;     // among the inputs or the outputs
        uint8_t flags = 0;  // the pending marks, a whole-block mark counted on each channel
        std::u16string name;
        // The values the marks stand for.
        int8_t gain = 0;
        uint8_t pad = 0;
        uint8_t phantom = 0;
        CSiltaChannelSource source;
    };
    DeviceTypeCode type = kNoDeviceType;
    std::vector<ChannelIdentity> identities;  // every channel's
    std::vector<Channel> channels;            // those with a pending mark or a name
    std::vector<int> videoRoutes;             // video outputs with a route pending
};
WaitingChanges NoteWaitingChanges(const CSiltaDevice& device);

// After the device in slot `id` took the record of a scan (the same device object when
// its type is unchanged, else a new one): what waited for a channel goes with the
// channel to where its cards now put it (the same card port, MADI stream or group, input
// or output, index and connector kind), and so does its name. What has no such channel
// any more is dropped, the device's own values are read in its place, and a Warning
// names the device, the port and what was not written; names are moved or dropped with
// their channel, and named only with a value that waited.
void KeepWaitingChangesOfSameKind(CSiltaDevice& device, uint8_t id, const WaitingChanges& before);

// What waits for the device, as the log names it: "port 1 input 1 (gain); output 2
// (route); 3 video routes; the ring's system setup and input map"; empty when nothing.
std::string DescribeWaitingChanges(const CSiltaDevice& device);

// The Warning of a stop that leaves changes waiting for `devices` devices, named in `ids`
// ("ID 2, ID 5"), with `what` waits for each: a stop of the session keeps them waiting
// for the next start, a stop of the server program forgets them. When the ring's system
// setup and input map wait for one of them, a program stop also says which writes bring
// the ring back online.
std::string WaitingAtStopText(int devices, const std::string& ids, const std::string& what, bool programEnds,
                              bool ringSetupWaits = false);

// The values shown for a device whose values came from the configuration script at the
// server's start (shownFromScript), noted before its first read. After that read, the
// log names those the device's own replaced, with the value shown and the one the device
// holds: gains as the device holds them, routes and video routes, which the script keeps
// for every channel (PAD and phantom power only for some connectors, so they are not
// compared). The device is then no longer marked.
struct ShownValues {
    struct Channel {
        int8_t gain = 0;
        CSiltaChannelSource source;
    };
    bool noted = false;
    uint8_t source = 0;  // where they came from: CSiltaDevice::kShownFrom*
    std::vector<Channel> channels;
    std::vector<int32_t> videoSources;
};
ShownValues NoteShownValues(const CSiltaDevice& device);
void SayShownValuesReplaced(CSiltaDevice& device, uint8_t id, const ShownValues& before);

// The Warning of a Start whose read of the ring replaced the system setup or input map
// the configuration showed (`shown`) with the ring's (`held`), naming each value both
// ways; empty when the values the devices share are the same.
std::string GlobalSetupReplacedText(const CSiltaGlobalSetup& shown, const CSiltaGlobalSetup& held);

// "port 1 input 2 (gain, route, name "Vox")", "MADI 2 output 5 (route)": a channel as
// the user knows it (its place in its card port, MADI stream or group; else `index`, the
// device's own index among its inputs or outputs; `ch` for a channel that is neither)
// and which of its values `flags` marks.
std::string DescribeChannel(const ChannelIdentity& id, int index, int ch, uint8_t flags, std::u16string_view name);

}  // namespace silta
