/*
 * Supplies the interface table that describes the gain panel: class and interface ids, module file
 * name, 24 methods and three events. BindDispatch checks a control against it, and the driver then
 * converts arguments and results by its types. Nothing is computed here, so an edit to a method or
 * event row changes what a control must offer in order to bind.
 */
#include "controls/host/dispatch_interface.h"

namespace silta::controls {

const DispatchInterfaceTable& GainPanelInterface() {
    using enum DispatchType;
    // Built once, on the first call, and kept until the program ends, so bindings can hold its
    // address. Each row's index must equal its id less one, because lookups go by position. Row 2
    // asks for the tag "DISPID 2" with the value "bSetGain" and a public method taking two qint16
    // and returning bool; a slider number of 40000 is then refused, being above 32767. bSetSlider
    // has the longest parameter list, six, within the ten that Invoke can pass.
    static const DispatchInterfaceTable table{
        "{2B6F83E1-9D04-4A7C-8C15-F7A39E6D0B28}",
        "SILTAGAINPANEL.SiltaGainPanelCtrl.1",
        "libSiltaGainPanel.so",
        "_DSiltaGainPanel",
        "{7C3D15A9-E4B2-4D68-B9F0-16A8C53E27D4}",
        "_DSiltaGainPanelEvents",
        "{A04E7F26-5B3C-4E19-8D72-C6F1B94A083E}",
        {
            {1, "bSetSliderSet", Bool,
             {{Short, "shSliders"}, {Short, "shHeight"}, {Bool, "bPhantoms"}, {Bool, "bPADs"}}},
            {2, "bSetGain", Bool, {{Short, "shSlider"}, {Short, "shValue"}}},
            {3, "shGetGain", Short, {{Short, "shSlider"}}},
            {4, "bSetPhantom", Bool, {{Short, "shPhantom"}, {Bool, "bValue"}}},
            {5, "bGetPhantom", Bool, {{Short, "shPhantom"}}},
            {6, "iGetWidth", Long, {}},
            {7, "iGetHeight", Long, {}},
            {8, "vSetGainEnabled", Void, {{Bool, "bEnabled"}}},
            {9, "vSetPhantomEnabled", Void, {{Bool, "bEnabled"}}},
            {10, "bSetSize", Bool, {{Short, "shIndex"}}},
            {11, "iHeight", Long,
             {{Short, "shSizeIndex"}, {Short, "shHeight"}, {Bool, "bPhantoms"}, {Bool, "bPADs"}}},
            {12, "iGetSize", Long, {}},
            {13, "bSetGainLeverEnabled", Bool, {{Short, "shSlider"}, {Bool, "bEnabled"}}},
            {14, "bSetPhantomEnabled", Bool, {{Short, "shPhantom"}, {Bool, "bEnabled"}}},
            {15, "bSetSlider", Bool,
             {{Short, "shSlider"}, {Short, "shStartValue"}, {Short, "shStep"}, {Short, "shSteps"},
              {Short, "shColorSteps"}, {Short, "shValue"}}},
            {16, "bSetGainLeverReadOnly", Bool, {{Short, "shSlider"}, {Bool, "bReadOnly"}}},
            {17, "bSetSliderPositionValue", Bool,
             {{Short, "shSlider"}, {Short, "shPosition"}, {Short, "shValue"}}},
            {18, "vSetIO", Void, {{Bool, "bInputs"}}},
            {19, "bSetPAD", Bool, {{Short, "shPAD"}, {Bool, "bValue"}}},
            {20, "bGetPAD", Bool, {{Short, "shPAD"}}},
            {21, "bSetPADEnabled", Bool, {{Short, "shPAD"}, {Bool, "bEnabled"}}},
            {22, "vSetPADEnabled", Void, {{Bool, "bEnabled"}}},
            {23, "bSetPADLimits", Bool,
             {{Short, "shPAD"}, {Bool, "bLimits"}, {Short, "shLowerLimit"}, {Short, "shUpperLimit"}}},
            {24, "vSetNightMode", Void, {{Bool, "bEnabled"}}},
        },
        {
            {1, "vGainChanged", {{Short, "shSlider"}, {Short, "shValue"}}},
            {2, "vPhantomChanged", {{Short, "shPhantom"}, {Bool, "bValue"}}},
            {3, "vPADChanged", {{Short, "shPAD"}, {Bool, "bValue"}}},
        },
    };
    return table;
}

}  // namespace silta::controls
