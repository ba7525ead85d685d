/*
 * Turns a type code into a new device by using the code as an index into a constant table of
 * creation functions. Each filled row points to an instance of Make for one model class, and
 * CreateDevice calls that row, then checks the finished object before handing it over. The row's
 * position alone ties a code to a class: the numbers beside the rows are comments, so a row
 * inserted or dropped in the middle shifts all later codes. A new code at the end also needs a
 * higher kDeviceFactoryCodeCount, which sets the table's length; rows left out at the end would be
 * null.
 */
#include "model/factory/device_factory.h"

#include <array>
#include <exception>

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
#include "model/models/z4_rtp.h"
#include "model/models/z4_rfx.h"
#include "model/models/z4_rfx_aes_src.h"

namespace silta {
namespace {

using Maker = std::unique_ptr<CSiltaDevice> (*)();

// Gives every model the same plain function signature, so that the table can hold ordinary
// function pointers and be constexpr; no device exists until a row is called. Model needs a
// constructor without arguments and must fix its own type code there, because the code passed to
// CreateDevice is not handed on. CSiltaDeviceKW57RFX, for example, passes 46 to its base and so
// has to stand in row 46, and CSiltaDeviceWD70_AES_FX passes 70 and stands in row 70. Nothing here
// compares the two numbers.
template <class Model>
std::unique_ptr<CSiltaDevice> Make() {
    // The result converts to a pointer to the base, so Model must derive from CSiltaDevice, and
    // the later deletion through that base relies on a virtual destructor.
    return std::make_unique<Model>();
}

// Indexed by type code; null where no model class exists.
constexpr std::array<Maker, kDeviceFactoryCodeCount> kCatalogue = {
    /*   0 */ Make<CSiltaDeviceTN6A>,
    /*   1 */ Make<CSiltaDeviceTN6A_96k>,
    /*   2 */ Make<CSiltaDeviceTN6AP>,
    /*   3 */ Make<CSiltaDeviceTN6B>,
    /*   4 */ Make<CSiltaDeviceTN6B_96k>,
    /*   5 */ Make<CSiltaDeviceKW57>,
    /*   6 */ Make<CSiltaDeviceKW57E>,
    /*   7 */ Make<CSiltaDeviceGHG75E>,
    /*   8 */ Make<CSiltaDeviceKW1NE>,
    /*   9 */ Make<CSiltaDeviceKW8ME>,
    /*  10 */ Make<CSiltaDeviceZ4_16In>,
    /*  11 */ Make<CSiltaDeviceZ4P_16In>,
    /*  12 */ Make<CSiltaDeviceZ4_8_8>,
    /*  13 */ Make<CSiltaDeviceZ4P_8_8>,
    /*  14 */ Make<CSiltaDeviceZ4_16Out>,
    /*  15 */ Make<CSiltaDeviceUB5>,
    /*  16 */ nullptr,  // UF5
    /*  17 */ Make<CSiltaDeviceKW9FE>,
    /*  18 */ Make<CSiltaDeviceZ4R_16MicIn>,
    /*  19 */ Make<CSiltaDeviceZ4R_8DualMic>,
    /*  20 */ Make<CSiltaDeviceZ4R_8MicIn_8LineIn>,
    /*  21 */ Make<CSiltaDeviceZ4R_8MicIn_8LineOut>,
    /*  22 */ Make<CSiltaDeviceZ4R_16LineIn>,
    /*  23 */ Make<CSiltaDeviceZ4R_8LineIn_8LineOut>,
    /*  24 */ Make<CSiltaDeviceZ4R_16LineOut>,
    /*  25 */ Make<CSiltaDeviceZ4R_16AES>,
    /*  26 */ Make<CSiltaDeviceZ4R_8AES_8MicIn>,
    /*  27 */ Make<CSiltaDeviceZ4R_8AES_8LineIn>,
    /*  28 */ Make<CSiltaDeviceZ4R_8AES_8LineOut>,
    /*  29 */ Make<CSiltaDeviceQ2R_8MicIn>,
    /*  30 */ Make<CSiltaDeviceQ2R_8LineIn>,
    /*  31 */ Make<CSiltaDeviceQ2R_8LineOut>,
    /*  32 */ Make<CSiltaDeviceZ4RFX_16MicIn>,
    /*  33 */ Make<CSiltaDeviceZ4RFX_8DualMic>,
    /*  34 */ Make<CSiltaDeviceZ4RFX_8MicIn_8LineIn>,
    /*  35 */ Make<CSiltaDeviceZ4RFX_8MicIn_8LineOut>,
    /*  36 */ Make<CSiltaDeviceZ4RFX_16LineIn>,
    /*  37 */ Make<CSiltaDeviceZ4RFX_8LineIn_8LineOut>,
    /*  38 */ Make<CSiltaDeviceZ4RFX_16LineOut>,
    /*  39 */ Make<CSiltaDeviceZ4RFX_16AES>,
    /*  40 */ Make<CSiltaDeviceZ4RFX_8AES_8MicIn>,
    /*  41 */ Make<CSiltaDeviceZ4RFX_8AES_8LineIn>,
    /*  42 */ Make<CSiltaDeviceZ4RFX_8AES_8LineOut>,
    /*  43 */ Make<CSiltaDeviceQ2RFX_8MicIn>,
    /*  44 */ Make<CSiltaDeviceQ2RFX_8LineIn>,
    /*  45 */ Make<CSiltaDeviceQ2RFX_8LineOut>,
    /*  46 */ Make<CSiltaDeviceKW57RFX>,
    /*  47 */ Make<CSiltaDeviceZ4RTP_16MicIn>,
    /*  48 */ Make<CSiltaDeviceZ4RTP_8DualMic>,
    /*  49 */ Make<CSiltaDeviceZ4RTP_8MicIn_8LineIn>,
    /*  50 */ Make<CSiltaDeviceZ4RTP_8MicIn_8LineOut>,
    /*  51 */ Make<CSiltaDeviceZ4RTP_16LineIn>,
    /*  52 */ Make<CSiltaDeviceZ4RTP_8LineIn_8LineOut>,
    /*  53 */ Make<CSiltaDeviceZ4RTP_16LineOut>,
    /*  54 */ Make<CSiltaDeviceZ4RTP_16AES>,
    /*  55 */ Make<CSiltaDeviceZ4RTP_8AES_8MicIn>,
    /*  56 */ Make<CSiltaDeviceZ4RTP_8AES_8LineIn>,
    /*  57 */ Make<CSiltaDeviceZ4RTP_8AES_8LineOut>,
    /*  58 */ Make<CSiltaDeviceQ2RTP_8MicIn>,
    /*  59 */ Make<CSiltaDeviceQ2RTP_8LineIn>,
    /*  60 */ Make<CSiltaDeviceQ2RTP_8LineOut>,
    /*  61 */ Make<CSiltaDeviceKW8MRFX>,
    /*  62 */ Make<CSiltaDeviceKW9FRFX>,
    /*  63 */ Make<CSiltaDeviceZ4RFX_8Intercom>,
    /*  64 */ Make<CSiltaDeviceQ2RFX_4Intercom>,
    /*  65 */ Make<CSiltaDeviceNK3>,
    /*  66 */ nullptr,  // U7R-TP
    /*  67 */ nullptr,  // HJ6-TP
    /*  68 */ Make<CSiltaDeviceRax55_PLQ_Intercom>,
    /*  69 */ Make<CSiltaDeviceZ4RFX_K88>,
    /*  70 */ Make<CSiltaDeviceWD70_AES_FX>,
    /*  71 */ Make<CSiltaDeviceWD7_MADI_C_FX>,
    /*  72 */ Make<CSiltaDeviceWD7_MADI_F_FX>,
    /*  73 */ Make<CSiltaDeviceWD61_8AE_FX>,
    /*  74 */ Make<CSiltaDeviceWD61_4AE_8MI_FX>,
    /*  75 */ Make<CSiltaDeviceWD61_4AE_8LI_FX>,
    /*  76 */ Make<CSiltaDeviceWD61_4AE_8LO_FX>,
    /*  77 */ Make<CSiltaDeviceWD61_16MI_FX>,
    /*  78 */ Make<CSiltaDeviceWD61_8DMPRE_FX>,
    /*  79 */ Make<CSiltaDeviceWD61_8MI_8LI_FX>,
    /*  80 */ Make<CSiltaDeviceWD61_8MI_8LO_FX>,
    /*  81 */ Make<CSiltaDeviceWD61_16LI_FX>,
    /*  82 */ Make<CSiltaDeviceWD61_8LI_8LO_FX>,
    /*  83 */ Make<CSiltaDeviceWD61_16LO_FX>,
    /*  84 */ Make<CSiltaDeviceWD3_INTERCOM_FX>,
    /*  85 */ Make<CSiltaDeviceWD3_8MI_FX>,
    /*  86 */ Make<CSiltaDeviceWD3_8LI_FX>,
    /*  87 */ Make<CSiltaDeviceWD3_8LO_FX>,
    /*  88 */ Make<CSiltaDeviceWD9_INTERCOM_FX>,
    /*  89 */ Make<CSiltaDeviceWD61_8AE_TP>,
    /*  90 */ Make<CSiltaDeviceWD61_4AE_8MI_TP>,
    /*  91 */ Make<CSiltaDeviceWD61_4AE_8LI_TP>,
    /*  92 */ Make<CSiltaDeviceWD61_4AE_8LO_TP>,
    /*  93 */ Make<CSiltaDeviceWD61_16MI_TP>,
    /*  94 */ Make<CSiltaDeviceWD61_8DMPRE_TP>,
    /*  95 */ Make<CSiltaDeviceWD61_8MI_8LI_TP>,
    /*  96 */ Make<CSiltaDeviceWD61_8MI_8LO_TP>,
    /*  97 */ Make<CSiltaDeviceWD61_16LI_TP>,
    /*  98 */ Make<CSiltaDeviceWD61_8LI_8LO_TP>,
    /*  99 */ Make<CSiltaDeviceWD61_16LO_TP>,
    /* 100 */ Make<CSiltaDeviceWD3_8MI_TP>,
    /* 101 */ Make<CSiltaDeviceWD3_8LI_TP>,
    /* 102 */ Make<CSiltaDeviceWD3_8LO_TP>,
    /* 103 */ Make<CSiltaDeviceRax55_PLQ_MADI>,
    /* 104 */ Make<CSiltaDeviceRax55_PLQ>,
    /* 105 */ Make<CSiltaDeviceRax55_PLQ_PLQ>,
    /* 106 */ Make<CSiltaDeviceZ4RFX_16AES_SRC>,
    /* 107 */ Make<CSiltaDeviceZ4RFX_8AES_SRC_8MicIn>,
    /* 108 */ Make<CSiltaDeviceZ4RFX_8AES_SRC_8LineIn>,
    /* 109 */ Make<CSiltaDeviceZ4RFX_8AES_SRC_8LineOut>,
    /* 110 */ Make<CSiltaDeviceRax55_BH>,
    /* 111 */ Make<CSiltaDeviceRax55_BH_BH>,
    /* 112 */ Make<CSiltaDeviceRax55_BH_Intercom>,
    /* 113 */ Make<CSiltaDeviceRax55_BH_MADI>,
    /* 114 */ Make<CSiltaDeviceWD61_8AE_SRC_FX>,
    /* 115 */ Make<CSiltaDeviceWD61_4AE_SRC_8MI_FX>,
    /* 116 */ Make<CSiltaDeviceWD61_4AE_SRC_8LI_FX>,
    /* 117 */ Make<CSiltaDeviceWD61_4AE_SRC_8LO_FX>,
    /* 118 */ Make<CSiltaDeviceJ3>,
    /* 119 */ Make<CSiltaDeviceJ47>,
};

}  // namespace

std::unique_ptr<CSiltaDevice> CreateDevice(DeviceTypeCode type) {
    // The range test has to come first, since the second test already indexes the table. Code 119
    // is the last row and gets a device, 120 stops at the first test, and 16 passes the first but
    // stops at the second because its row is null. Calling a null row would be undefined
    // behaviour.
    if (type >= kCatalogue.size() || !kCatalogue[type]) return nullptr;
    // Declared outside the try block because the check of valid and the return below still need
    // it.
    std::unique_ptr<CSiltaDevice> device;
    try {
        // Construction can fail in two ways. An exception such as std::bad_alloc ends in the
        // handler, and make_unique has then already released the memory of the half-built object.
        // A constructor can also finish and report trouble through valid, as CSiltaDeviceFX does
        // when a stream port gets no records, which is why valid is tested after the call.
        device = kCatalogue[type]();
    } catch (const std::exception&) {  // allocation failure: no device
        return nullptr;
    }
    // A model whose channel records could not be allocated is not handed out.
    if (!device->valid) return nullptr;
    // Ownership passes to the caller; on the refusal just above, the unique_ptr destroys the
    // rejected device instead.
    return device;
}

}  // namespace silta
