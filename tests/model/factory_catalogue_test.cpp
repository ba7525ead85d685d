// The device factory against the model catalogue, transcribed row by row: which codes
// build a device, of which class, with which type code and which module code in the
// first card port; and the few constructors that preset more.

#include <gtest/gtest.h>

#include <optional>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "model/factory/device_factory.h"
#include "model/models/fx.h"
#include "model/models/j3.h"
#include "model/models/kw1ne.h"
#include "model/models/kw57.h"
#include "model/models/kw8me.h"
#include "model/models/kw8mrfx.h"
#include "model/models/nk3.h"
#include "model/models/q2r.h"
#include "model/models/rax55_card.h"
#include "model/models/rax55_madi.h"
#include "model/models/tn6.h"
#include "model/models/ub5.h"
#include "model/models/z4.h"
#include "model/models/z4_rfx.h"
#include "model/models/z4_rfx_aes_src.h"
#include "model/models/z4_rtp.h"

namespace silta {
namespace {

// Builds devices through CreateDevice and holds them against a hand-written table of type codes.
// The table serves twice: row by row it gives the expected class and module code of a listed code,
// and as a set it decides which codes from 0 to 255 must build and which must give null. The row
// check looks at a device straight from the factory, so it also pins the starting id, name and
// validity. The last test goes past the table to values that particular constructors set, such as
// video channels and stream counts.
struct Row {
    int code;
    // A type_info can be neither copied nor assigned, so the row stores its type_index wrapper,
    // which can live in a vector and be compared with ==.
    std::type_index cls;
    // An empty value does not skip the check: the row test then expects the default code {0, 2}.
    std::optional<CSiltaModuleCode> module;  // the card passed; none for "-"
};

// Names the expected class without constructing it: typeid of a type gives its type_info, which
// converts to type_index on return. T must be a complete type here, so a new row needs the header
// of its model included above.
template <class T>
std::type_index C() {
    return typeid(T);
}

// Marks a row without a card. It is not the same as an empty card port, which rows such as 69 and
// 104 state explicitly as {254, 254}.
constexpr std::nullopt_t kNone = std::nullopt;

// The table is built on the first call and shared by reference afterwards, so it does not depend
// on the order in which static objects of the program are initialised. Codes run upwards from 0 to
// 119 with gaps at 16, 66 and 67. A new model needs a row here, and the row count below must
// change with it.
const std::vector<Row>& Catalogue() {
    static const std::vector<Row> rows{
        {0, C<CSiltaDeviceTN6A>(), kNone},
        {1, C<CSiltaDeviceTN6A_96k>(), kNone},
        {2, C<CSiltaDeviceTN6AP>(), kNone},
        {3, C<CSiltaDeviceTN6B>(), kNone},
        {4, C<CSiltaDeviceTN6B_96k>(), kNone},
        {5, C<CSiltaDeviceKW57>(), kNone},
        {6, C<CSiltaDeviceKW57E>(), kNone},
        {7, C<CSiltaDeviceGHG75E>(), kNone},
        {8, C<CSiltaDeviceKW1NE>(), kNone},
        {9, C<CSiltaDeviceKW8ME>(), kNone},
        {10, C<CSiltaDeviceZ4_16In>(), CSiltaModuleCode{1, 0}},
        {11, C<CSiltaDeviceZ4P_16In>(), CSiltaModuleCode{2, 0}},
        {12, C<CSiltaDeviceZ4_8_8>(), CSiltaModuleCode{1, 3}},
        {13, C<CSiltaDeviceZ4P_8_8>(), CSiltaModuleCode{2, 3}},
        {14, C<CSiltaDeviceZ4_16Out>(), CSiltaModuleCode{1, 1}},
        {15, C<CSiltaDeviceUB5>(), kNone},
        {17, C<CSiltaDeviceKW9FE>(), kNone},
        {18, C<CSiltaDeviceZ4R_16MicIn>(), CSiltaModuleCode{7, 0}},
        {19, C<CSiltaDeviceZ4R_8DualMic>(), CSiltaModuleCode{8, 0}},
        {20, C<CSiltaDeviceZ4R_8MicIn_8LineIn>(), CSiltaModuleCode{9, 0}},
        {21, C<CSiltaDeviceZ4R_8MicIn_8LineOut>(), CSiltaModuleCode{10, 2}},
        {22, C<CSiltaDeviceZ4R_16LineIn>(), CSiltaModuleCode{11, 0}},
        {23, C<CSiltaDeviceZ4R_8LineIn_8LineOut>(), CSiltaModuleCode{12, 2}},
        {24, C<CSiltaDeviceZ4R_16LineOut>(), CSiltaModuleCode{13, 1}},
        {25, C<CSiltaDeviceZ4R_16AES>(), CSiltaModuleCode{3, 2}},
        {26, C<CSiltaDeviceZ4R_8AES_8MicIn>(), CSiltaModuleCode{4, 0}},
        {27, C<CSiltaDeviceZ4R_8AES_8LineIn>(), CSiltaModuleCode{5, 0}},
        {28, C<CSiltaDeviceZ4R_8AES_8LineOut>(), CSiltaModuleCode{6, 1}},
        {29, C<CSiltaDeviceQ2R_8MicIn>(), kNone},
        {30, C<CSiltaDeviceQ2R_8LineIn>(), kNone},
        {31, C<CSiltaDeviceQ2R_8LineOut>(), kNone},
        {32, C<CSiltaDeviceZ4RFX_16MicIn>(), CSiltaModuleCode{7, 0}},
        {33, C<CSiltaDeviceZ4RFX_8DualMic>(), CSiltaModuleCode{8, 0}},
        {34, C<CSiltaDeviceZ4RFX_8MicIn_8LineIn>(), CSiltaModuleCode{9, 0}},
        {35, C<CSiltaDeviceZ4RFX_8MicIn_8LineOut>(), CSiltaModuleCode{10, 2}},
        {36, C<CSiltaDeviceZ4RFX_16LineIn>(), CSiltaModuleCode{11, 0}},
        {37, C<CSiltaDeviceZ4RFX_8LineIn_8LineOut>(), CSiltaModuleCode{12, 2}},
        {38, C<CSiltaDeviceZ4RFX_16LineOut>(), CSiltaModuleCode{13, 1}},
        {39, C<CSiltaDeviceZ4RFX_16AES>(), CSiltaModuleCode{3, 2}},
        {40, C<CSiltaDeviceZ4RFX_8AES_8MicIn>(), CSiltaModuleCode{4, 0}},
        {41, C<CSiltaDeviceZ4RFX_8AES_8LineIn>(), CSiltaModuleCode{5, 0}},
        {42, C<CSiltaDeviceZ4RFX_8AES_8LineOut>(), CSiltaModuleCode{6, 1}},
        {43, C<CSiltaDeviceQ2RFX_8MicIn>(), CSiltaModuleCode{14, 4}},
        {44, C<CSiltaDeviceQ2RFX_8LineIn>(), CSiltaModuleCode{15, 4}},
        {45, C<CSiltaDeviceQ2RFX_8LineOut>(), CSiltaModuleCode{16, 7}},
        {46, C<CSiltaDeviceKW57RFX>(), kNone},
        {47, C<CSiltaDeviceZ4RTP_16MicIn>(), CSiltaModuleCode{7, 0}},
        {48, C<CSiltaDeviceZ4RTP_8DualMic>(), CSiltaModuleCode{8, 0}},
        {49, C<CSiltaDeviceZ4RTP_8MicIn_8LineIn>(), CSiltaModuleCode{9, 0}},
        {50, C<CSiltaDeviceZ4RTP_8MicIn_8LineOut>(), CSiltaModuleCode{10, 2}},
        {51, C<CSiltaDeviceZ4RTP_16LineIn>(), CSiltaModuleCode{11, 0}},
        {52, C<CSiltaDeviceZ4RTP_8LineIn_8LineOut>(), CSiltaModuleCode{12, 2}},
        {53, C<CSiltaDeviceZ4RTP_16LineOut>(), CSiltaModuleCode{13, 1}},
        {54, C<CSiltaDeviceZ4RTP_16AES>(), CSiltaModuleCode{3, 2}},
        {55, C<CSiltaDeviceZ4RTP_8AES_8MicIn>(), CSiltaModuleCode{4, 0}},
        {56, C<CSiltaDeviceZ4RTP_8AES_8LineIn>(), CSiltaModuleCode{5, 0}},
        {57, C<CSiltaDeviceZ4RTP_8AES_8LineOut>(), CSiltaModuleCode{6, 1}},
        {58, C<CSiltaDeviceQ2RTP_8MicIn>(), CSiltaModuleCode{14, 4}},
        {59, C<CSiltaDeviceQ2RTP_8LineIn>(), CSiltaModuleCode{15, 4}},
        {60, C<CSiltaDeviceQ2RTP_8LineOut>(), CSiltaModuleCode{16, 6}},
        {61, C<CSiltaDeviceKW8MRFX>(), kNone},
        {62, C<CSiltaDeviceKW9FRFX>(), kNone},
        {63, C<CSiltaDeviceZ4RFX_8Intercom>(), CSiltaModuleCode{17, 2}},
        {64, C<CSiltaDeviceQ2RFX_4Intercom>(), CSiltaModuleCode{18, 2}},
        {65, C<CSiltaDeviceNK3>(), kNone},
        {68, C<CSiltaDeviceRax55_PLQ_Intercom>(), CSiltaModuleCode{18, 2}},
        {69, C<CSiltaDeviceZ4RFX_K88>(), CSiltaModuleCode{254, 254}},
        {70, C<CSiltaDeviceWD70_AES_FX>(), kNone},
        {71, C<CSiltaDeviceWD7_MADI_C_FX>(), kNone},
        {72, C<CSiltaDeviceWD7_MADI_F_FX>(), kNone},
        {73, C<CSiltaDeviceWD61_8AE_FX>(), CSiltaModuleCode{3, 2}},
        {74, C<CSiltaDeviceWD61_4AE_8MI_FX>(), CSiltaModuleCode{4, 0}},
        {75, C<CSiltaDeviceWD61_4AE_8LI_FX>(), CSiltaModuleCode{5, 0}},
        {76, C<CSiltaDeviceWD61_4AE_8LO_FX>(), CSiltaModuleCode{6, 1}},
        {77, C<CSiltaDeviceWD61_16MI_FX>(), CSiltaModuleCode{7, 0}},
        {78, C<CSiltaDeviceWD61_8DMPRE_FX>(), CSiltaModuleCode{8, 0}},
        {79, C<CSiltaDeviceWD61_8MI_8LI_FX>(), CSiltaModuleCode{9, 0}},
        {80, C<CSiltaDeviceWD61_8MI_8LO_FX>(), CSiltaModuleCode{10, 2}},
        {81, C<CSiltaDeviceWD61_16LI_FX>(), CSiltaModuleCode{11, 0}},
        {82, C<CSiltaDeviceWD61_8LI_8LO_FX>(), CSiltaModuleCode{12, 2}},
        {83, C<CSiltaDeviceWD61_16LO_FX>(), CSiltaModuleCode{13, 1}},
        {84, C<CSiltaDeviceWD3_INTERCOM_FX>(), CSiltaModuleCode{17, 2}},
        {85, C<CSiltaDeviceWD3_8MI_FX>(), CSiltaModuleCode{14, 4}},
        {86, C<CSiltaDeviceWD3_8LI_FX>(), CSiltaModuleCode{15, 4}},
        {87, C<CSiltaDeviceWD3_8LO_FX>(), CSiltaModuleCode{16, 7}},
        {88, C<CSiltaDeviceWD9_INTERCOM_FX>(), CSiltaModuleCode{18, 2}},
        {89, C<CSiltaDeviceWD61_8AE_TP>(), CSiltaModuleCode{3, 2}},
        {90, C<CSiltaDeviceWD61_4AE_8MI_TP>(), CSiltaModuleCode{4, 0}},
        {91, C<CSiltaDeviceWD61_4AE_8LI_TP>(), CSiltaModuleCode{5, 0}},
        {92, C<CSiltaDeviceWD61_4AE_8LO_TP>(), CSiltaModuleCode{6, 1}},
        {93, C<CSiltaDeviceWD61_16MI_TP>(), CSiltaModuleCode{7, 0}},
        {94, C<CSiltaDeviceWD61_8DMPRE_TP>(), CSiltaModuleCode{8, 0}},
        {95, C<CSiltaDeviceWD61_8MI_8LI_TP>(), CSiltaModuleCode{9, 0}},
        {96, C<CSiltaDeviceWD61_8MI_8LO_TP>(), CSiltaModuleCode{10, 2}},
        {97, C<CSiltaDeviceWD61_16LI_TP>(), CSiltaModuleCode{11, 0}},
        {98, C<CSiltaDeviceWD61_8LI_8LO_TP>(), CSiltaModuleCode{12, 2}},
        {99, C<CSiltaDeviceWD61_16LO_TP>(), CSiltaModuleCode{13, 1}},
        {100, C<CSiltaDeviceWD3_8MI_TP>(), CSiltaModuleCode{14, 4}},
        {101, C<CSiltaDeviceWD3_8LI_TP>(), CSiltaModuleCode{15, 4}},
        {102, C<CSiltaDeviceWD3_8LO_TP>(), CSiltaModuleCode{16, 7}},
        {103, C<CSiltaDeviceRax55_PLQ_MADI>(), kNone},
        {104, C<CSiltaDeviceRax55_PLQ>(), CSiltaModuleCode{254, 254}},
        {105, C<CSiltaDeviceRax55_PLQ_PLQ>(), CSiltaModuleCode{254, 254}},
        {106, C<CSiltaDeviceZ4RFX_16AES_SRC>(), CSiltaModuleCode{3, 2}},
        {107, C<CSiltaDeviceZ4RFX_8AES_SRC_8MicIn>(), CSiltaModuleCode{4, 0}},
        {108, C<CSiltaDeviceZ4RFX_8AES_SRC_8LineIn>(), CSiltaModuleCode{5, 0}},
        {109, C<CSiltaDeviceZ4RFX_8AES_SRC_8LineOut>(), CSiltaModuleCode{6, 1}},
        {110, C<CSiltaDeviceRax55_BH>(), CSiltaModuleCode{254, 254}},
        {111, C<CSiltaDeviceRax55_BH_BH>(), CSiltaModuleCode{254, 254}},
        {112, C<CSiltaDeviceRax55_BH_Intercom>(), CSiltaModuleCode{18, 2}},
        {113, C<CSiltaDeviceRax55_BH_MADI>(), kNone},
        {114, C<CSiltaDeviceWD61_8AE_SRC_FX>(), CSiltaModuleCode{3, 2}},
        {115, C<CSiltaDeviceWD61_4AE_SRC_8MI_FX>(), CSiltaModuleCode{4, 0}},
        {116, C<CSiltaDeviceWD61_4AE_SRC_8LI_FX>(), CSiltaModuleCode{5, 0}},
        {117, C<CSiltaDeviceWD61_4AE_SRC_8LO_FX>(), CSiltaModuleCode{6, 1}},
        {118, C<CSiltaDeviceJ3>(), kNone},
        {119, C<CSiltaDeviceJ47>(), kNone},
    };
    return rows;
}

// The module code of the first card port: the box's own for the Z4 family, module
// code 0 of the settings for every other model.
CSiltaModuleCode FirstPortModule(const CSiltaDevice& d) {
    // The pointer form of dynamic_cast gives null for a device outside the Z4 family instead of
    // throwing, and control then falls through to the settings. For a Z4 box the module code in
    // the settings is not looked at.
    if (const auto* z4 = dynamic_cast<const CSiltaDeviceZ4*>(&d)) return z4->GetBoxModuleCode();
    return d.modules[0];
}

TEST(DeviceFactory, CatalogueHas117Rows) {
    // Codes 0 to 119 are 120 values, less the gaps 16, 66 and 67, which leaves 117. The count also
    // catches a row entered twice, which the lookup by code further down would hide because it
    // sets the same flag again.
    EXPECT_EQ(Catalogue().size(), 117u);
}

// Checks the class together with the state a new device has before anyone configures it. These
// starting values hold for each model in the table, so a constructor that presets an id or a name
// would fail here.
TEST(DeviceFactory, EveryCatalogueRowBuildsItsClass) {
    for (const Row& row : Catalogue()) {
        // Adds the type code to any failure reported in this pass of the loop; the checks below do
        // not mention it themselves.
        SCOPED_TRACE(row.code);
        auto d = CreateDevice(DeviceTypeCode(row.code));
        // The fatal form is needed because the next line dereferences the pointer. It ends the
        // whole test, so after one code that builds nothing the later rows are not checked.
        ASSERT_NE(d, nullptr);
        // Binding a reference first gives typeid a plain name to look at rather than a dereference
        // with possible side effects.
        const CSiltaDevice& device = *d;
        // On a reference to a polymorphic object typeid gives the dynamic class, and the
        // comparison is exact. A dynamic_cast would also accept a class derived from the expected
        // one, so two related models swapped in the factory could go unnoticed.
        EXPECT_EQ(std::type_index(typeid(device)), row.cls);
        // Separate from the class check: the right class could still have been constructed with
        // another model's code.
        EXPECT_EQ(d->typeCode, row.code);
        // 255 is the id of a device that has not been given one yet.
        EXPECT_EQ(d->id, 255);
        EXPECT_EQ(d->valid, 1);
        EXPECT_EQ(d->GetDeviceName(), u"");
        // A row without a card leaves module code 0 at its default.
        const CSiltaModuleCode expected = row.module.value_or(CSiltaModuleCode{0, 2});
        // The int{} conversions make the message show numbers, since a byte-sized member would be
        // streamed as a character.
        EXPECT_EQ(FirstPortModule(*d), expected)
            << "got (" << int{FirstPortModule(*d).kind} << ", " << int{FirstPortModule(*d).layout} << ")";
    }
}

TEST(DeviceFactory, OnlyCatalogueCodesBuild) {
    // One flag for each value a byte can hold, indexed by type code, so that the loop can also ask
    // about codes that have no row.
    std::vector<bool> listed(256, false);
    for (const Row& row : Catalogue()) listed[size_t(row.code)] = true;
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        // Works in both directions: a listed code that gives null fails, and so does an unlisted
        // code that builds something.
        EXPECT_EQ(CreateDevice(DeviceTypeCode(code)) != nullptr, listed[size_t(code)]);
    }
    // These codes are written out instead of being derived from the table. If a row for 16 were
    // added to table and factory alike, the loop above would still pass and this line would fail.
    // 120 is the first code after the last row.
    for (int code : {16, 66, 67, 120, 200, 201, 202, 255}) EXPECT_EQ(CreateDevice(DeviceTypeCode(code)), nullptr);
}

// Covers presets that the class and module code do not reveal. The video values are sampled at the
// edges of the channel blocks, where a count that is off by one would show.
TEST(DeviceFactory, ConstructorPresets) {
    auto canal = CreateDevice(69);
    ASSERT_NE(canal, nullptr);
    // Channels 0 and 39 are the ends of the input block, kind 0. Channel 40 starts a second block
    // that is neither input nor unused (255), and channel 79 must still belong to it, so both
    // blocks are 40 long.
    EXPECT_EQ(canal->Video().GetKind(0), 0);
    EXPECT_EQ(canal->Video().GetKind(39), 0);
    EXPECT_NE(canal->Video().GetKind(40), 0);
    EXPECT_NE(canal->Video().GetKind(40), 255);
    EXPECT_EQ(canal->Video().GetKind(79), canal->Video().GetKind(40));

    // The two codes share one expectation although their port 0 differs: 110 is listed with the
    // code {254, 254}, 113 without a card.
    for (int code : {110, 113}) {
        SCOPED_TRACE(code);
        auto bh = CreateDevice(DeviceTypeCode(code));
        ASSERT_NE(bh, nullptr);
        EXPECT_EQ(bh->Video().GetInputCount(), 8);
        EXPECT_EQ(bh->Video().GetOutputCount(), 8);
        // With 8 inputs on channels 0 to 7 the outputs take 8 to 15. Channel 15 is thus the last
        // output, and it is fed by the input of the same number: 15 - 8 = 7.
        EXPECT_EQ(bh->Video().GetSource(15), 7);
    }

    auto j47 = CreateDevice(119);
    auto j3 = CreateDevice(118);
    ASSERT_NE(j47, nullptr);
    ASSERT_NE(j3, nullptr);
    // The two models are compared side by side because their stream counts differ, 16 against 8;
    // mixing them up would fail both lines.
    EXPECT_EQ(j47->GetMadiStreamCount(), 16);
    EXPECT_EQ(j3->GetMadiStreamCount(), 8);

    auto ub5 = CreateDevice(15);
    ASSERT_NE(ub5, nullptr);
    // The clock source is preset by the constructor, so it must be there without any settings
    // having been applied.
    EXPECT_EQ(ub5->clockSource, 1);
    // Type 0 has 64 channels and type 65 twice as many, which shows that the total depends on the
    // model and is not one fixed size.
    EXPECT_EQ(CreateDevice(0)->GetChannelCount(kAllChannelsKind), 64u);
    EXPECT_EQ(CreateDevice(65)->GetChannelCount(kAllChannelsKind), 128u);
}

}  // namespace
}  // namespace silta
