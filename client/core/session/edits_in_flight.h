#pragma once
// The user's edits in flight: each value the user changed (a channel or video name, a
// gain with its PAD, phantom power, an output's source, a video route), per device and
// channel, from the moment it changed until the server has answered the last write of
// it that this client sent. While an edit is held, the model keeps the user's value
// whatever arrives; when the last answer comes, the server's value lands, so every
// client ends with what the server holds.
//
// The one rule every incoming message goes through (session_notifications.cpp):
// - before a message changes the model, TakeMarked takes in the edits marked since the
//   last message (their change flags; edits need call nothing else);
// - an echo (10, 11, 31, 36, 56, 57) is taken only by TakesEcho;
// - after a state form (short or full, with or without the video set), an update that
//   replaces the devices or a whole network (41), PutBack puts the user's values back:
//   a device with the same ID and type keeps its edits (one not sent yet is marked to
//   be sent again); an edit of a device that is gone or now of another type, or of a
//   channel the device no longer has, is dropped with a line in the log. An edit belongs
//   to its channel, not its number: when a card or stream change renumbers the device's
//   channels, an edit not sent yet follows its channel to its new number, and one
//   already sent, whose answers name the old number, is dropped.
//
// How one's own answers are told: the server runs one connection's writes in order and
// answers each to every online client, its sender too, in the order its state changed.
// So the answers to this client's writes of a value come back in the order it sent
// them, and another client's echo that arrives while one of its own is out ran before
// it. An echo carrying what was sent answers the oldest write out; the server holds a
// name, phantom or route as sent, so any other echo of those is another client's. It
// may hold a gain other than the one sent (what the device can hold), so any gain echo
// answers the oldest gain write out. Writes the server drops without an answer (the
// account lacks the right, the channel is not there) are never counted as out.
//
// Guarded by the network lock: the push thread records what it sends, the receive
// thread asks, the window asks whether a value is held.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "model/device/channel_identity.h"
#include "model/records/channel_source.h"
#include "model/network/network.h"
#include "model/traits/device_type_code.h"

namespace silta {

// The values a user edits, each with the session command that writes it.
enum class EditedValue : uint8_t {
    kName,         // 36
    kGainPad,      // 10: gain and PAD together
    kPhantom,      // 31
    kSource,       // 11: an output's source
    kVideoName,    // 57
    kVideoSource,  // 56: a video output's source
};

struct EditKey {
    uint8_t slot = 0;
    EditedValue what = EditedValue::kName;
    int channel = 0;  // the channel index; a video output's video channel
    friend auto operator<=>(const EditKey&, const EditKey&) = default;
};

// One value as the model and the wire carry it; only the fields of its kind are used.
struct EditValue {
    std::u16string name;         // names
    int32_t number = 0;          // gain, phantom, video source
    uint8_t pad = 0;             // with the gain
    CSiltaChannelSource source;  // an output's source
    friend bool operator==(const EditValue&, const EditValue&) = default;
};

// The value of `key` the device holds now.
EditValue ValueOf(const CSiltaDevice& device, const EditKey& key);
// Writes `value` into the device (the model's setters; no change flag).
void SetValue(CSiltaDevice& device, const EditKey& key, const EditValue& value);
// Whether the device has `key`'s channel (a name for any other is dropped by the server).
bool HasChannel(const CSiltaDevice& device, const EditKey& key);
// Whether the device's change flags mark `key` as edited and not sent.
bool IsMarked(const CSiltaDevice& device, const EditKey& key);
// Marks `key` as edited and not sent, and takes the mark off.
void Mark(CSiltaDevice& device, const EditKey& key);
void Unmark(CSiltaDevice& device, const EditKey& key);
// Every value of the device its change flags mark, in the order the push thread sends
// them: per channel gain, phantom and name, then the outputs' sources, the video
// outputs' sources and the video names.
void ForEachMarked(const CSiltaDevice& device, uint8_t slot, const std::function<void(const EditKey&)>& take);

class CSiltaEditsInFlight {
public:
    // Takes in the edits the user marked since the last call: every change flag of the
    // network (cheap when no flag was set since).
    void TakeMarked(const CSiltaNetwork& network);

    // The push thread cleared `key`'s change flag and sends the device's value now;
    // `answered`: whether the server answers that write (it drops the others).
    void Sent(const CSiltaDevice& device, const EditKey& key, bool answered);
    // That send failed: the value is marked again (by the caller) and is not out.
    void Unsent(const EditKey& key);

    // An echo of `key` carrying `value`: true when the model takes it.
    [[nodiscard]] bool TakesEcho(const EditKey& key, const EditValue& value);

    // After a state form, a replacing update or a whole network was read into `network`:
    // the user's values go back into the model. `dropped` is told of each edit whose
    // device is gone or now of another type, or no longer has its channel (`now` is none
    // or the device in its slot); an edit not sent yet whose channel has another number
    // now moves there.
    // True when an edit not yet sent was marked again (the push thread must wake).
    using DroppedEdit = std::function<void(const EditKey& key, DeviceTypeCode type, const CSiltaDevice* now)>;
    bool PutBack(CSiltaNetwork& network, const DroppedEdit& dropped);

    // Whether the model holds the user's own value of `key` (edited and not yet
    // answered, sent or not).
    bool Holds(const EditKey& key) const { return edits_.count(key) != 0; }
    bool Empty() const { return edits_.empty(); }
    // Forgets every edit (the session ends).
    void Clear();

private:
    struct Edit {
        DeviceTypeCode type = kNoDeviceType;  // of the device edited
        ChannelIdentity channel;              // what the edited channel is (audio values)
        EditValue value;                      // the user's, kept in the model
        bool unsent = false;                  // marked and not sent
        std::deque<EditValue> out;            // sent and not answered, oldest first
    };
    void Take(const CSiltaDevice& device, const EditKey& key, const ChannelIdentity& channel);
    // The channel that is `edit`'s in `device` now, or -1.
    static int ChannelNow(const CSiltaDevice& device, const EditKey& key, const Edit& edit,
                          const std::vector<ChannelIdentity>& now);

    std::map<EditKey, Edit> edits_;
    uint64_t marksSeen_ = 0;  // ChangeMarkCount at the last TakeMarked (0: none yet)
};

}  // namespace silta
