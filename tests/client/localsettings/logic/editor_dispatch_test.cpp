/*
 * Checks which editor kind is chosen for a device type code, and which kinds are given the
 * configuration. One table holds the expected kind for device mode, network mode and offline use,
 * and a single loop puts its rows through both dispatch functions. The configuration rule is
 * checked separately over the whole range of editor kinds.
 */
#include "client/localsettings/logic/editor_dispatch.h"

#include <gtest/gtest.h>

namespace silta {
namespace {

// One type code with its three expected results. Most rows repeat one kind, but 16 gives kUF5 in
// device mode and kGeneric in the other two, while 66 and 67 differ just offline, so the columns
// can't be merged.
struct DispatchCase {
    DeviceTypeCode type;
    LsEditorKind device;
    LsEditorKind network;
    LsEditorKind offline;
};

// The first matching row wins: card satellites before the FX rows, converter cards before
// the other FX cards, and the UF5 only in device mode and never offline.
const DispatchCase kDispatchCases[] = {
    {18, LsEditorKind::kZ4R, LsEditorKind::kZ4R, LsEditorKind::kZ4R},
    {200, LsEditorKind::kZ4R, LsEditorKind::kZ4R, LsEditorKind::kZ4R},
    {68, LsEditorKind::kRax55FX, LsEditorKind::kRax55FX, LsEditorKind::kRax55FX},
    {113, LsEditorKind::kRax55MADI, LsEditorKind::kRax55MADI, LsEditorKind::kRax55MADI},
    {118, LsEditorKind::kJ3, LsEditorKind::kJ3, LsEditorKind::kJ3},
    {119, LsEditorKind::kJ47, LsEditorKind::kJ47, LsEditorKind::kJ47},
    {106, LsEditorKind::kZ4RFXSRC, LsEditorKind::kZ4RFXSRC, LsEditorKind::kZ4RFXSRC},
    {32, LsEditorKind::kZ4RFX, LsEditorKind::kZ4RFX, LsEditorKind::kZ4RFX},
    {202, LsEditorKind::kZ4RFX, LsEditorKind::kZ4RFX, LsEditorKind::kZ4RFX},
    {9, LsEditorKind::kKW8ME, LsEditorKind::kKW8ME, LsEditorKind::kKW8ME},
    {15, LsEditorKind::kUB5, LsEditorKind::kUB5, LsEditorKind::kUB5},
    {16, LsEditorKind::kUF5, LsEditorKind::kGeneric, LsEditorKind::kGeneric},
    {17, LsEditorKind::kKW9FE, LsEditorKind::kKW9FE, LsEditorKind::kKW9FE},
    {70, LsEditorKind::kKW57RFX, LsEditorKind::kKW57RFX, LsEditorKind::kKW57RFX},
    {61, LsEditorKind::kKW8MRFX, LsEditorKind::kKW8MRFX, LsEditorKind::kKW8MRFX},
    {72, LsEditorKind::kKW9FRFX, LsEditorKind::kKW9FRFX, LsEditorKind::kKW9FRFX},
    {65, LsEditorKind::kNK3, LsEditorKind::kNK3, LsEditorKind::kNK3},
    {66, LsEditorKind::kU7RTP, LsEditorKind::kU7RTP, LsEditorKind::kGeneric},
    {67, LsEditorKind::kHJ6TP, LsEditorKind::kHJ6TP, LsEditorKind::kGeneric},
    {0, LsEditorKind::kGeneric, LsEditorKind::kGeneric, LsEditorKind::kGeneric},
    {8, LsEditorKind::kGeneric, LsEditorKind::kGeneric, LsEditorKind::kGeneric},
    {255, LsEditorKind::kGeneric, LsEditorKind::kGeneric, LsEditorKind::kGeneric},
};

// The trace adds the type code to a failure message, which would otherwise not tell which row of
// the table failed.
TEST(LsEditorDispatch, OnlineAndOfflineTables) {
    for (const DispatchCase& c : kDispatchCases) {
        SCOPED_TRACE(int(c.type));
        EXPECT_EQ(OnlineEditorKind(c.type, LsMode::kDevice), c.device);
        EXPECT_EQ(OnlineEditorKind(c.type, LsMode::kNetwork), c.network);
        EXPECT_EQ(OfflineEditorKind(c.type), c.offline);
    }
}

// Walks the kinds by number from 0 up to the count, so the enumerators must stay contiguous and
// the count must grow with them. A newly added kind is then expected to take the configuration
// unless this condition is changed.
TEST(LsEditorDispatch, OnlyTheCardEditorGoesWithoutConfiguration) {
    for (int k = 0; k < kLsEditorKindCount; ++k)
        EXPECT_EQ(EditorTakesConfiguration(LsEditorKind(k)), LsEditorKind(k) != LsEditorKind::kUF5);
}

}  // namespace
}  // namespace silta
