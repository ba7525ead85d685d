#pragma once
// Everything the model knows about device types and its small enumerations, as pure
// functions: one include for callers that need several of them. Every name is a view of
// a constant, zero-terminated literal: callers may keep it and pass .data() on.

#include "model/traits/card_module_names.h"      // module kinds, port layouts
#include "model/traits/console_emulation.h"      // brands, connections, channel groups
#include "model/traits/device_type_code.h"       // DeviceTypeCode
#include "model/traits/device_type_names.h"      // model names, type lists
#include "model/traits/device_type_traits.h"     // per-model predicates and counts
#include "model/traits/enumeration_names.h"      // IDs, MADI streams, rates, sync, clock
#include "model/traits/error_message.h"          // ServerStatus texts
#include "model/traits/ethernet_auto_address.h"  // automatic Ethernet addresses
#include "model/traits/gain_text.h"              // FormatGainDb
#include "model/traits/video_sync_offset.h"      // ConvertVideoSyncOffset
