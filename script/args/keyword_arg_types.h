/*
 * Declares arguments that accept one word out of a closed vocabulary and hold its numeric code.
 * The byte-valued types differ only in the table function they hand to a common base, which does
 * the checking and parsing for them; the 32-bit types override the three methods themselves.
 * Adding another byte-valued keyword type therefore takes a table and a constructor. In many
 * tables 255 is also the code of a keyword, so the stored value alone does not show whether a
 * token was read.
 */
#pragma once
// Argument types whose token is one keyword of a table (keyword_tables.h).

#include <cstdint>
#include <string_view>

#include "script/args/arg_type.h"
#include "script/args/keyword_tables.h"

namespace silta {

// A byte-valued keyword type; starts at 255 like every byte type.
class CArgTypeKeywordByte : public CArgTypeByte {
public:
    [[nodiscard]] bool Check(std::u16string_view token) const override;
    void Parse(std::u16string_view token) override;
    [[nodiscard]] bool TryParse(std::u16string_view token) override;

protected:
    // Takes the table function, not the table, so constructing an argument builds no table; that
    // happens at the first lookup. The pointer is called without a null test, so a derived type
    // must pass a real function.
    explicit CArgTypeKeywordByte(ScriptKeywordTable (*table)()) : CArgTypeByte(255), table_(table) {}

private:
    ScriptKeywordTable (*table_)();
};

// 0 or 1; StoreValue stores 1 for any non-zero value.
class CArgTypeBool : public CArgTypeKeywordByte {
public:
    CArgTypeBool() : CArgTypeKeywordByte(BoolKeywords) {}
    // Parse and TryParse write value directly and do not come through here. They still yield only
    // 0 or 1 because BoolKeywords holds no other codes.
    void StoreValue(uint8_t v) override { value = v != 0 ? 1 : 0; }
};

class CArgTypeFibreSpeed : public CArgTypeKeywordByte {
public:
    CArgTypeFibreSpeed() : CArgTypeKeywordByte(FibreSpeedKeywords) {}
};
class CArgTypeFrequency : public CArgTypeKeywordByte {  // sample-rate index
public:
    CArgTypeFrequency() : CArgTypeKeywordByte(FrequencyKeywords) {}
};
class CArgTypeEthernetControlMode : public CArgTypeKeywordByte {
public:
    CArgTypeEthernetControlMode() : CArgTypeKeywordByte(EthernetControlModeKeywords) {}
};
class CArgTypePortMADIStandard : public CArgTypeKeywordByte {
public:
    CArgTypePortMADIStandard() : CArgTypeKeywordByte(PortMADIStandardKeywords) {}
};
class CArgTypePortIO : public CArgTypeKeywordByte {  // port layout
public:
    CArgTypePortIO() : CArgTypeKeywordByte(PortIOKeywords) {}
};
class CArgTypeCard : public CArgTypeKeywordByte {  // console card kind
public:
    CArgTypeCard() : CArgTypeKeywordByte(CardKeywords) {}
};
// "unknown" has code 0, the same as the first brand name, so the two cannot be told apart after
// parsing.
class CArgTypeEmulationMode : public CArgTypeKeywordByte {  // console brand
public:
    CArgTypeEmulationMode() : CArgTypeKeywordByte(EmulationModeKeywords) {}
};
// The table has no keyword for 255, so a successful parse gives 0 to 8 and never the starting
// value.
class CArgTypeEmulationModeConnection : public CArgTypeKeywordByte {  // connection kind
public:
    CArgTypeEmulationModeConnection() : CArgTypeKeywordByte(EmulationModeConnectionKeywords) {}
};
class CArgTypeClockOutput : public CArgTypeKeywordByte {  // sync input
public:
    CArgTypeClockOutput() : CArgTypeKeywordByte(ClockOutputKeywords) {}
};
class CArgTypeWordClock : public CArgTypeKeywordByte {  // clock source
public:
    CArgTypeWordClock() : CArgTypeKeywordByte(WordClockKeywords) {}
};
// Besides the kinds 0 to 18 the table knows the codes 254 and 255, so code using the value must
// not treat it as a dense index.
class CArgTypePortDevice : public CArgTypeKeywordByte {  // card module kind
public:
    CArgTypePortDevice() : CArgTypeKeywordByte(PortDeviceKeywords) {}
};
class CArgTypeDeviceType : public CArgTypeKeywordByte {  // DeviceTypeCode
public:
    CArgTypeDeviceType() : CArgTypeKeywordByte(DeviceTypeKeywords) {}
};

// "on" 1, "off" 0, in 32 bits.
class CArgTypeSwitch : public CArgTypeUInt {
public:
    [[nodiscard]] bool Check(std::u16string_view token) const override;
    void Parse(std::u16string_view token) override;
    [[nodiscard]] bool TryParse(std::u16string_view token) override;
};

// A console channel group 0-7, or 255 "disabled", in 32 bits.
class CArgTypeInputRange : public CArgType {
public:
    [[nodiscard]] bool Check(std::u16string_view token) const override;
    void Parse(std::u16string_view token) override;
    [[nodiscard]] bool TryParse(std::u16string_view token) override;

    // The start value 0 is also the code of the first group; only the result of Check or TryParse
    // tells whether a token was accepted.
    uint32_t value = 0;
};

// RS485 port mode: 0 "rs485", 1 "rs422".
class CArgTypePortRS : public CArgType {
public:
    [[nodiscard]] bool Check(std::u16string_view token) const override;
    void Parse(std::u16string_view token) override;
    [[nodiscard]] bool TryParse(std::u16string_view token) override;

    int32_t value = 0;
};

}  // namespace silta
