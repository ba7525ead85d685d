/*
 * Supplies the interface table of the patch panel, with 22 methods and one event, in the same form
 * as the gain panel's. InterfaceOfClass finds it by its class id, and BindDispatch requires a
 * control to match its method and event names and types exactly. Parameter names are looser:
 * ParameterNameMismatches reports differences without stopping a binding.
 */
#include "controls/host/dispatch_interface.h"

namespace silta::controls {

const DispatchInterfaceTable& PatchPanelInterface() {
    using enum DispatchType;
    // Initialised on first use, whichever thread comes first, and shared by all callers. Numbers
    // are all Long here, so a control has to declare qint32; a qint16 parameter would fail to
    // bind. Row 3, bSetTarget, lands in the binding's methods[2] and takes three such numbers. The
    // lone event, id 1, uses sink slot 0 and delivers its values in args[1] to args[3].
    static const DispatchInterfaceTable table{
        "{6E3B91D4-8A27-4C5F-B3D0-2C9E47A815F6}",
        "SILTAPATCHPANEL.SiltaPatchPanelCtrl.1",
        "libSiltaPatchPanel.so",
        "_DSiltaPatchPanel",
        "{C2D58A17-6F43-4E9B-8A5C-D13B07E962F4}",
        "_DSiltaPatchPanelEvents",
        "{8F1A6C3B-27D9-4B80-96E4-5A0D2C7B19E3}",
        {
            {1, "bSetDimensions", Bool, {{Long, "lRows"}, {Long, "lFields"}}},
            {2, "lGetFieldData", Long, {{Long, "lField"}}},
            {3, "bSetTarget", Bool,
             {{Long, "lRow"}, {Long, "lTargetField"}, {Long, "lTargetColumn"}}},
            {4, "bSetColumnLabel", Bool, {{Long, "lField"}, {Long, "lColumn"}, {String, "ptLabel"}}},
            {5, "bSetFieldLabel", Bool, {{Long, "lField"}, {String, "ptLabel"}}},
            {6, "lGetWidth", Long, {}},
            {7, "lGetHeight", Long, {}},
            {8, "vSetEnabled", Void, {{Bool, "bEnabled"}}},
            {9, "bSetSize", Bool, {{Long, "lIndex"}}},
            {10, "bSetFieldData", Bool, {{Long, "lField"}, {Long, "lData"}}},
            {11, "bSetFieldColumns", Bool, {{Long, "lField"}, {Long, "lColumns"}}},
            {12, "lGetFields", Long, {}},
            {13, "bSetRowLabel", Bool, {{Long, "lRow"}, {String, "ptLabel"}}},
            {14, "bSetTargetImplicit", Bool, {{Long, "lRow"}, {String, "ptText"}}},
            {15, "bSetFieldTTText", Bool, {{Long, "lField"}, {String, "ptText"}}},
            {16, "vSetTTText", Void, {{String, "ptText"}}},
            {17, "bSetFieldSplitter", Bool, {{Long, "lField"}, {Long, "lPosition"}}},
            {18, "bSetFieldStripe", Bool, {{Long, "lField"}, {Long, "lWidth"}, {String, "ptText"}}},
            {19, "vSetProtection", Void, {{Bool, "bEnabled"}}},
            {20, "vSetNightMode", Void, {{Bool, "bEnabled"}}},
            {21, "bSetTargetDisabled", Bool,
             {{Long, "lRow"}, {Long, "lTagetField"}, {Long, "lTargetColumn"}}},
            {22, "vSetVertical", Void, {{Bool, "bEnabled"}}},
        },
        {
            {1, "vConnectionSelected", {{Long, "lRow"}, {Long, "Field"}, {Long, "lColumn"}}},
        },
    };
    return table;
}

}  // namespace silta::controls
