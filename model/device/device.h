#pragma once
// One node of the ring: its settings record, health, video channels and audio channels,
// with the per-model operations every device model overrides, and the two device forms
// that cross the client/server link.
//
// Contents:
//   CSiltaDevice            the device base (abstract: a model supplies the channel set)
//   CSiltaDeviceChannelSet  a device whose channels are one owned CSiltaChannelSet
//
// Name lookup: the audio channel operations (ISiltaChannelSet) and the video ones share
// names. On a device the plain names are the audio ones; the video set is Video(), the
// health record Health(), the settings record Settings(). Inside a model, call the type
// traits of the same name as a device operation qualified (silta::GetMadiStreamCount).
//
// Copying: devices are not copyable (models bind their ports to themselves). To copy or
// to decode safely, create a device of the same type with the factory, move the data with
// the configuration form (WriteDevice, then ReadDeviceHeader + ApplyLocalSettings +
// ReadDeviceChannels) or the full state form, and swap the owning pointers on success.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/channels/channel_forwarding.h"
#include "model/channels/channel_record.h"
#include "model/channels/channel_set.h"
#include "model/channels/channel_set_interface.h"
#include "model/device/channel_map.h"
#include "model/device/health.h"
#include "model/device/video_channel_set.h"
#include "model/ports/port_owner.h"
#include "model/settings/local_settings.h"
#include "model/wire/buffer.h"

namespace silta {

inline constexpr uint8_t kDeviceTag = 1;
inline constexpr uint8_t kChannelSectionTag = 6;
inline constexpr uint8_t kLevelSectionTag = 7;

// Per-channel change bits of edits not yet sent (the channel record's, by other names).
inline constexpr uint8_t kChannelFlagGainPad = kChannelGainPadChanged;
inline constexpr uint8_t kChannelFlagSource = kChannelSourceChanged;
inline constexpr uint8_t kChannelFlagPhantom = kChannelPhantomChanged;
inline constexpr uint8_t kChannelFlagName = kChannelNameChanged;

// The device's dirty word: pending device-wide writes (server only).
inline constexpr uint16_t kDirtyAnalog = 0x10;
inline constexpr uint16_t kDirtyAnalog2 = 0x40;
inline constexpr uint16_t kDirtyOutputMaps = 0x20;
inline constexpr uint16_t kDirtyVideoMap = 0x100;

class CSiltaDevice : public CSiltaLocalSettings,
                     public CSiltaHealth,
                     public CSiltaVideoChannelSet,
                     public ISiltaChannelSet,
                     public ISiltaPortOwner {
public:
    explicit CSiltaDevice(DeviceTypeCode type);
    ~CSiltaDevice() override;
    CSiltaDevice(const CSiltaDevice&) = delete;
    CSiltaDevice& operator=(const CSiltaDevice&) = delete;

    // The audio channel operations are the plain names on a device.
    using ISiltaChannelSet::ClearFlags;
    using ISiltaChannelSet::GetAllFlags;
    using ISiltaChannelSet::GetFlags;
    using ISiltaChannelSet::GetInputCount;
    using ISiltaChannelSet::GetLevel;
    using ISiltaChannelSet::GetName;
    using ISiltaChannelSet::GetOutputCount;
    using ISiltaChannelSet::GetSource;
    using ISiltaChannelSet::IsInput;
    using ISiltaChannelSet::SetFlags;
    using ISiltaChannelSet::SetName;
    using ISiltaChannelSet::SetSource;

    CSiltaLocalSettings& Settings() { return *this; }
    const CSiltaLocalSettings& Settings() const { return *this; }
    CSiltaHealth& Health() { return *this; }
    const CSiltaHealth& Health() const { return *this; }
    ISiltaChannelSet& Channels() { return *this; }
    const ISiltaChannelSet& Channels() const { return *this; }

    // ---- The device table (after the five settings setters of CSiltaLocalSettings).
    // ch = channel index; in/out = index among inputs/outputs; n = index inside a group.

    // Script text of the device's inputs, outputs and video channels.
    virtual void WriteInputChannelsScript(std::u16string& out) const;
    virtual void WriteOutputChannelsScript(std::u16string& out) const;
    virtual void WriteVideoChannelsScript(std::u16string& out) const;

    virtual bool IsInputStream(int stream) const;  // false
    virtual int RemapChannel(int ch) const;        // ch

    // Card ports.
    virtual int GetPortCount() const;                            // 0
    virtual int GetMadiStreamCount() const;                      // 0
    virtual int GetPortInputCount(int port) const;               // 0
    virtual int PortInputToChannel(int n, int port) const;       // -1
    virtual int PortInputToInput(int n, int port) const;         // n
    virtual int InputToPortInput(int in, int port) const;        // in
    virtual int GetPortOutputCount(int port) const;              // 0
    virtual int PortOutputToChannel(int n, int port) const;      // -1
    virtual int OutputToPortOutput(int out, int port) const;     // out
    virtual int PortOutputToOutput(int n, int port) const;       // n

    // MADI streams (entry 2k input, 2k + 1 output of stream k).
    virtual int GetMadiInputCount(int stream) const;             // 0
    virtual int MadiInputToChannel(int n, int stream) const;     // -1
    virtual int GetMadiOutputCount(int stream) const;            // 0
    virtual int MadiOutputToChannel(int n, int stream) const;    // -1
    virtual int InputToMadiInput(int in, int stream) const;      // in
    virtual int OutputToMadiOutput(int out, int stream) const;   // out
    virtual int MadiInputToInput(int n, int stream) const;       // n
    virtual int MadiOutputToOutput(int n, int stream) const;     // n

    // Groups: 0 the Tova port group, 1 the MADI CAT stream.
    virtual int GetGroupInputCount(int g) const;                 // 0
    virtual int GroupInputToChannel(int n, int g) const;         // -1
    virtual int GetGroupOutputCount(int g) const;                // 0
    virtual int GroupOutputToChannel(int n, int g) const;        // -1
    virtual int InputToGroupInput(int in, int g) const;          // in
    virtual int OutputToGroupOutput(int out, int g) const;       // out
    virtual int GroupInputToInput(int n, int g) const;           // n
    virtual int GroupOutputToOutput(int n, int g) const;         // n

    virtual int MadiStreamOfInput(int in) const;                 // -1
    virtual int MadiStreamOfOutput(int out) const;               // -1
    virtual int GroupOfInput(int in) const;                      // -1
    virtual int GroupOfOutput(int out) const;                    // -1
    virtual bool IsValidGroup(int g) const;                      // false
    virtual int GetMadiCatStreamCount() const;                   // 0

    // Console-slot cards.
    virtual int GetCardInputCount(int card) const;               // 0
    virtual int CardInputToChannel(int n, int card) const;       // -1
    virtual int GetCardOutputCount(int card) const;              // 0
    virtual int CardOutputToChannel(int n, int card) const;      // -1
    virtual int InputToCardInput(int in, int card) const;        // in
    virtual int OutputToCardOutput(int out, int card) const;     // out
    virtual int CardInputToInput(int n, int card) const;         // n
    virtual int CardOutputToOutput(int n, int card) const;       // n

    // The device's own script lines (name, emulation mode, Ethernet); models extend it
    // and call this first.
    virtual void WriteDeviceScript(std::u16string& out) const;
    // The SetDeviceName line (nothing for an unnamed device).
    void WriteDeviceNameScript(std::u16string& out) const;
    // The network configuration editor calls it after changing the network setup.
    virtual void OnNetworkSetupChanged();
    // Whether the channel counts read the ring ID and the global setup (the audio input
    // map and the sample rate), so that the device's cached layout must follow them.
    virtual bool CountsFollowRingSetup() const { return false; }

    // ---- ISiltaChannelSet: supplied by the model, but for the partner flags.
    uint8_t GetPartnerFlags(int ch) const override;  // 0

    // Where channel ch lives: the device itself with ch for the models that keep one
    // index space; the routed models answer with their own route.
    virtual CSiltaChannelRoute RouteOf(int ch) const;

    // ---- ISiltaPortOwner, for the card ports and port groups of a model.
    uint8_t GetPortOwnerId() const override { return id; }
    DeviceTypeCode GetPortOwnerTypeCode() const override { return typeCode; }
    bool IsApplyingUpdate() const override { return applyingUpdate != 0; }
    uint32_t GetPortOwnerChannelCount() const override;  // channel count of kind 0
    const CSiltaModuleCode* GetPortOwnerModuleCode(int i) const override;

    // ---- Over the whole device.
    void SetName(std::u16string_view text);  // the device's name
    const std::u16string& GetDeviceName() const { return name; }
    void ResetAllChannelLevels();            // peaks kept
    // Stores n and applies it to every channel while the network is online, else 1.
    void SetLevelWindowAll(int n);
    void UpdateOverFlagsAll(uint8_t threshold);  // inputs: over flag = over count >= threshold
    void ResetPeakAll();
    // False when no channel that the overrange report walks (every channel, or the
    // inputs) has its over flag set; true when one has, or when that cannot be told
    // without the report's own walk.
    bool MayHaveOverFlag(bool everyChannel) const;
    // The level window a channel gets now: the device's while online, else 1.
    int EffectiveLevelWindow() const;

    // Copies a settings record in (operator=, keeping the device's type), then applies
    // again through the device's own setters every port module, MADI and MADI CAT stream
    // and, for the console-card types, the console card, so that models rebuild.
    void ApplyLocalSettings(const CSiltaLocalSettings& settings);

    // ---- Configuration form (client to server).
    // Tag 1, name, local settings, then what ReadDeviceChannels reads.
    [[nodiscard]] bool WriteDevice(CSiltaDataBuffer& b) const;
    // The head a caller reads before it knows the type: tag 1, name, local settings.
    [[nodiscard]] static bool ReadDeviceHeader(CSiltaDataBuffer& b, std::u16string& name,
                                               CSiltaLocalSettings& settings);
    // Link state, online and alert flags, tag 6 and the channels, output sources, the
    // video set and health, into this device of the right type. `donor`, when given, is
    // a device about to be dropped: its channel names' storage is taken over so that the
    // names read need no new memory; its names are left in no particular state.
    [[nodiscard]] bool ReadDeviceChannels(CSiltaDataBuffer& b, CSiltaDevice* donor = nullptr);

    // ---- State form (server to client). `full` sends the full form whatever the
    // settings re-read flag says. The reader starts after tag, ID and type code, which
    // its caller consumed to find the device.
    [[nodiscard]] bool WriteDeviceState(CSiltaDataBuffer& b, bool full) const;
    // `donor` as for ReadDeviceChannels, used by the full form only.
    [[nodiscard]] bool ReadDevice(CSiltaDataBuffer& b, CSiltaDevice* donor = nullptr);

    // ---- Own fields, in record order.
    int32_t alertCount = 0;
    uint8_t linkState = 0;        // 0 both fibres open, 1 one enabled, 2 both enabled
    uint8_t alertFlag = 0;
    uint8_t onlineFlag = 1;       // the device answers on the network
    uint8_t applyingUpdate = 0;   // set while a short state form is applied
    uint8_t settingsReread = 0;   // the state-form flags
    uint8_t analogChanged = 0;
    uint8_t videoChanged = 0;
    uint8_t healthRead = 0;
    uint8_t levelWindow = 1;
    std::u16string name;
    uint8_t valid = 0;            // set by the model constructor
    uint16_t dirtyWord = 0;       // kDirty* bits, server only
    // The ring's global setup (in globalSetup) waits for the device: a Send All changed it
    // while the device was off the ring. Server only.
    uint8_t globalSetupWaiting = 0;
    // The channel values are those the configuration script gave at the server's start
    // (kShownFromScript), or a Send while the server was offline (kShownFromOfflineSend),
    // or the network a Server Online was sent with (kShownFromStartNetwork), and no read
    // of the device has replaced them yet. Server only.
    static constexpr uint8_t kShownFromScript = 1;
    static constexpr uint8_t kShownFromOfflineSend = 2;
    static constexpr uint8_t kShownFromStartNetwork = 3;
    uint8_t shownFromScript = 0;
    std::vector<HealthItem> healthItems;  // display order; empty without health

protected:
    // Channels of the level section: every channel for the types that send them all,
    // otherwise the inputs.
    bool SendsLevelForEveryChannel() const;

private:
    friend class CSiltaDeviceChannelMap;

public:
    // The plain record of ch through its route, or null.
    CSiltaChannelRecord* PlainRecordOf(int ch) const;
    // The inputs the short state form's analog section walks, as channel indexes.
    std::vector<int> AnalogSectionChannels() const;

private:
    // The map of the level and analog sections for the layout the device has now.
    const CSiltaDeviceChannelMap& ChannelMap() const;
    [[nodiscard]] bool WriteChannelSection(CSiltaDataBuffer& b) const;  // names, analog, sources
    [[nodiscard]] bool ReadChannelSection(CSiltaDataBuffer& b, CSiltaDevice* donor = nullptr);
    // `map` is the device's own, for the layout it has now.
    [[nodiscard]] bool WriteLevelSection(CSiltaDataBuffer& b, const CSiltaDeviceChannelMap& map) const;
    [[nodiscard]] bool ReadLevelSection(CSiltaDataBuffer& b, const CSiltaDeviceChannelMap& map);

    mutable CSiltaDeviceChannelMap channelMap_;
};

// A device whose channels live in one owned plain channel set; the model sizes it and
// supplies GetConnectorKind.
class CSiltaDeviceChannelSet : public CSiltaForwardedChannels<CSiltaDeviceChannelSet, CSiltaDevice> {
public:
    explicit CSiltaDeviceChannelSet(DeviceTypeCode type) : CSiltaForwardedChannels(type) {}

    using CSiltaDevice::SetName;

    // Every channel is the owned set's channel of the same index.
    CSiltaChannelPlace<CSiltaChannelSet> Locate(int ch) const;

    uint32_t GetChannelCount(int kind) const override;  // the owned set's, kind 0
    uint32_t GetAllFlags() const override;           // the owned set's OR the dirty word
    uint32_t GetInputCount(int kind) const override;
    uint32_t GetOutputCount(int kind) const override;
    int InputToChannel(int n) const override;
    int OutputToChannel(int n) const override;
    int GetConnectorKind(int ch) const override = 0;

protected:
    CSiltaChannelSet& ChannelSet() { return channelSet_; }
    const CSiltaChannelSet& ChannelSet() const { return channelSet_; }

private:
    CSiltaChannelSet channelSet_;
};

extern template class CSiltaForwardedChannels<CSiltaDeviceChannelSet, CSiltaDevice>;

}  // namespace silta
