/*
 * Writes and reads the blocks that requests share, with two ways of marking an optional part. The
 * presence-prefixed blocks go through WritePresent and ReadPresent, which handle the leading byte
 * and leave the body to the function passed in. The optional connection point has no such byte, so
 * its absence shows only as the end of the data or another tag, and it belongs last in a message.
 */
#include "model/protocol/blocks.h"

#include "model/settings/settings_wire.h"
#include "model/users/user_account.h"

namespace silta {

namespace {

constexpr uint8_t kBlockAbsent = 0;
constexpr uint8_t kPresent = 1;

template <class T, class WriteBlock>
bool WritePresent(CSiltaDataBuffer& b, const std::optional<T>& v, WriteBlock write) {
    if (!v) return b.WriteByte(kBlockAbsent);
    return b.WriteByte(kPresent) && write(b, *v);
}

template <class T, class ReadBlock>
bool ReadPresent(CSiltaDataBuffer& b, std::optional<T>& v, ReadBlock read) {
    uint8_t present = 0;
    if (!b.ReadByte(present) || present > kPresent) return false;
    if (present == kBlockAbsent) {
        v.reset();
        return true;
    }
    // The block is read into a local first, so one that is cut short leaves v with its former
    // content.
    T value{};
    if (!read(b, value)) return false;
    v = value;
    return true;
}

}  // namespace

bool AuthorizationBlock::Write(CSiltaDataBuffer& b) const { return WriteUserKey(b, user); }
bool AuthorizationBlock::Read(CSiltaDataBuffer& b) { return ReadUserKey(b, user); }

bool WriteOptionalConnectionPoint(CSiltaDataBuffer& b, const std::optional<CSiltaConnectionPoint>& point) {
    // Absence writes nothing and still counts as success.
    return !point || WriteConnectionPoint(b, *point);
}

bool ReadOptionalConnectionPoint(CSiltaDataBuffer& b, std::optional<CSiltaConnectionPoint>& point) {
    // Cleared first and filled only once all four bytes are in, so a failed read leaves no point
    // rather than an old or half-filled one.
    point.reset();
    uint8_t tag = 0;
    if (!b.ReadByte(tag) || tag != kConnectionPointTag) return true;
    CSiltaConnectionPoint p;
    if (!b.ReadByte(p.letter) || !b.ReadByte(p.number) || !b.ReadByte(p.serialHigh) || !b.ReadByte(p.serialLow)) {
        return false;
    }
    point = p;
    return true;
}

bool WritePresentSystemSetup(CSiltaDataBuffer& b, const std::optional<CSiltaSystemSetup>& v) {
    return WritePresent(b, v, WriteSystemSetup);
}
bool ReadPresentSystemSetup(CSiltaDataBuffer& b, std::optional<CSiltaSystemSetup>& v) {
    return ReadPresent(b, v, ReadSystemSetup);
}
bool WritePresentInputMap(CSiltaDataBuffer& b, const std::optional<CSiltaAudioInputMap>& v) {
    return WritePresent(b, v, WriteAudioInputMap);
}
bool ReadPresentInputMap(CSiltaDataBuffer& b, std::optional<CSiltaAudioInputMap>& v) {
    return ReadPresent(b, v, ReadAudioInputMap);
}
bool WritePresentDword(CSiltaDataBuffer& b, const std::optional<uint32_t>& v) {
    return WritePresent(b, v, [](CSiltaDataBuffer& out, uint32_t d) { return out.WriteDword(d); });
}
bool ReadPresentDword(CSiltaDataBuffer& b, std::optional<uint32_t>& v) {
    return ReadPresent(b, v, [](CSiltaDataBuffer& in, uint32_t& d) { return in.ReadDword(d); });
}
bool WritePresentConnectionPoint(CSiltaDataBuffer& b, const std::optional<CSiltaConnectionPoint>& v) {
    // With a value this gives 1, then the tag 2, then the point's four bytes; without one, a
    // single 0.
    return WritePresent(b, v, WriteConnectionPoint);
}
bool ReadPresentConnectionPoint(CSiltaDataBuffer& b, std::optional<CSiltaConnectionPoint>& v) {
    return ReadPresent(b, v, ReadConnectionPoint);
}

}  // namespace silta
