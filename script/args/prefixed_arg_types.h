#pragma once
// Argument types written as a fixed word and a number: "id3", "port2", "in12", "madi1out",
// "20sec", "-12db". The "N - 1" types store the number minus one in their width, so the
// word followed by 0 gives all bits set ("none").

#include <cstdint>
#include <string_view>

#include "script/args/arg_type.h"

namespace silta {

// "id"N gives the ring slot N - 1; "disabled", "undefined" and "none" give 255.
class CArgTypeDevice : public CArgTypeByte {
public:
    CArgTypeDevice() : CArgTypeByte(255) {}
    [[nodiscard]] bool Check(std::u16string_view token) const override;
    void Parse(std::u16string_view token) override;
    [[nodiscard]] bool TryParse(std::u16string_view token) override;
};

// "channel"N gives N - 1; "undefined", "disabled" and "off" give 255.
class CArgTypeChannel : public CArgTypeByte {
public:
    CArgTypeChannel() : CArgTypeByte(255) {}
    [[nodiscard]] bool Check(std::u16string_view token) const override;
    void Parse(std::u16string_view token) override;
    [[nodiscard]] bool TryParse(std::u16string_view token) override;
};

// "id"N or "channelgroup"N gives N - 1; "undefined" and "disabled" give 255.
class CArgTypeChannelGroup : public CArgTypeByte {
public:
    CArgTypeChannelGroup() : CArgTypeByte(255) {}
    [[nodiscard]] bool Check(std::u16string_view token) const override;
    void Parse(std::u16string_view token) override;
    [[nodiscard]] bool TryParse(std::u16string_view token) override;
};

// A byte type of one word and N - 1.
class CArgTypePrefixedByte : public CArgTypeByte {
public:
    [[nodiscard]] bool Check(std::u16string_view token) const override;
    void Parse(std::u16string_view token) override;
    [[nodiscard]] bool TryParse(std::u16string_view token) override;

protected:
    explicit CArgTypePrefixedByte(std::u16string_view prefix) : CArgTypeByte(255), prefix_(prefix) {}

private:
    std::u16string_view prefix_;
};

class CArgTypeBank : public CArgTypePrefixedByte {  // "bank"N
public:
    CArgTypeBank() : CArgTypePrefixedByte(u"bank") {}
};
class CArgTypePort : public CArgTypePrefixedByte {  // "port"N
public:
    CArgTypePort() : CArgTypePrefixedByte(u"port") {}
};
class CArgTypeProgram : public CArgTypePrefixedByte {  // "program"N
public:
    CArgTypeProgram() : CArgTypePrefixedByte(u"program") {}
};
class CArgTypePortMADIShort : public CArgTypePrefixedByte {  // "madi"N
public:
    CArgTypePortMADIShort() : CArgTypePrefixedByte(u"madi") {}
};
class CArgTypePortMADICATShort : public CArgTypePrefixedByte {  // "madicat"N
public:
    CArgTypePortMADICATShort() : CArgTypePrefixedByte(u"madicat") {}
};

// "in"N gives N - 1 in 32 bits.
class CArgTypeInput : public CArgTypeUInt {
public:
    [[nodiscard]] bool Check(std::u16string_view token) const override;
    void Parse(std::u16string_view token) override;
    [[nodiscard]] bool TryParse(std::u16string_view token) override;
};

// "out"N gives N - 1 in 32 bits.
class CArgTypeOutput : public CArgTypeUInt {
public:
    [[nodiscard]] bool Check(std::u16string_view token) const override;
    void Parse(std::u16string_view token) override;
    [[nodiscard]] bool TryParse(std::u16string_view token) override;
};

// "in"N or "out"N: the channel number N - 1 and whether it is an input.
class CArgTypeDeviceChannel : public CArgTypeUInt {
public:
    [[nodiscard]] bool Check(std::u16string_view token) const override;
    void Parse(std::u16string_view token) override;
    [[nodiscard]] bool TryParse(std::u16string_view token) override;

    uint32_t input = 0;  // 1 input, 0 output
};

// "madi"N"in" or "madi"N"out": stream 2(N - 1), plus 1 for an output.
class CArgTypePortMADI : public CArgTypeByte {
public:
    CArgTypePortMADI() : CArgTypeByte(255) {}
    [[nodiscard]] bool Check(std::u16string_view token) const override;
    void Parse(std::u16string_view token) override;
    [[nodiscard]] bool TryParse(std::u16string_view token) override;
};

// "madicat"N"in" or "madicat"N"out": stream 2(N - 1), plus 1 for an output.
class CArgTypePortMADICAT : public CArgTypeByte {
public:
    CArgTypePortMADICAT() : CArgTypeByte(255) {}
    [[nodiscard]] bool Check(std::u16string_view token) const override;
    void Parse(std::u16string_view token) override;
    [[nodiscard]] bool TryParse(std::u16string_view token) override;
};

// N"sec" gives N seconds.
class CArgTypeSec : public CArgTypeByte {
public:
    CArgTypeSec() : CArgTypeByte(255) {}
    [[nodiscard]] bool Check(std::u16string_view token) const override;
    void Parse(std::u16string_view token) override;
    [[nodiscard]] bool TryParse(std::u16string_view token) override;
};

// A signed number and "db": decibels.
class CArgTypeGain : public CArgTypeChar {
public:
    [[nodiscard]] bool Check(std::u16string_view token) const override;
    void Parse(std::u16string_view token) override;
    [[nodiscard]] bool TryParse(std::u16string_view token) override;
};

// A signed number and "dbfs": decibels of full scale.
class CArgTypeDBFS : public CArgTypeChar {
public:
    [[nodiscard]] bool Check(std::u16string_view token) const override;
    void Parse(std::u16string_view token) override;
    [[nodiscard]] bool TryParse(std::u16string_view token) override;
};

extern template CArgType* CopyParseArgType<CArgTypeDevice>(void*, const CArgType&, std::u16string_view);
extern template CArgType* CopyParseArgType<CArgTypeChannel>(void*, const CArgType&, std::u16string_view);
extern template CArgType* CopyParseArgType<CArgTypePortMADIShort>(void*, const CArgType&, std::u16string_view);
extern template CArgType* CopyParseArgType<CArgTypePortMADICATShort>(void*, const CArgType&, std::u16string_view);
extern template CArgType* CopyParseArgType<CArgTypeInput>(void*, const CArgType&, std::u16string_view);
extern template CArgType* CopyParseArgType<CArgTypeOutput>(void*, const CArgType&, std::u16string_view);
extern template CArgType* CopyParseArgType<CArgTypeDeviceChannel>(void*, const CArgType&, std::u16string_view);
extern template CArgType* CopyParseArgType<CArgTypePortMADI>(void*, const CArgType&, std::u16string_view);
extern template CArgType* CopyParseArgType<CArgTypePortMADICAT>(void*, const CArgType&, std::u16string_view);

}  // namespace silta
