#pragma once
// The floaters beside a page view whose inputs page shows the mic device, the view reached
// by the hints as the frame's views are, and the online session sending to a scripted
// server end.

#include <gtest/gtest.h>

#include <QTabBar>
#include <QTest>

#include <vector>

#include "client/core/app/view_hints.h"
#include "client/window/floaters/float_level.h"
#include "client/window/floaters/floaters.h"
#include "client/window/pages/inputs_page.h"
#include "client/window/pages/page_view.h"
#include "tests/client/window/page_session_fixture.h"

namespace silta::test {

inline const std::vector<WindowRect> kFloaterScreen{{0, 0, 1920, 1040}};

class FloaterLeverOnline : public PageSessionTest {
protected:
    void SetUp() override {
        PageSessionTest::SetUp();
        floaters.SetWorkAreas([] { return kFloaterScreen; });
        floaters.Bind(&host);
        inputs = view.SetPage(PageKind::kInputs, new CSiltaInputsForm(host));
        inputs->SetLevelFloaters(&floaters);
        view.SetFloaters(&floaters);
        view.resize(1800, 900);
        view.show();
        host.views = {&view};
        host.forwardHints = true;
        host.document.SelectDevice(kMicSlot);
        view.InitialUpdate();
        view.OnUpdate(nullptr, kHintTreeSelection, nullptr);
        QTabBar& bar = view.TabBar();
        for (int i = 0; i < bar.count() && view.ShownPage() != PageKind::kInputs; ++i)
            QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tabRect(i).center());
        ASSERT_EQ(view.ShownPage(), PageKind::kInputs);
        ASSERT_EQ(inputs->ShownDeviceSlot(), kMicSlot);
    }

    // The floater of the mic device's input `input` with its lever shown.
    CSiltaFloatLevel& OpenWithLever(int input) {
        floaters.ShowFloatingMeter(true, kMicSlot, input);
        CSiltaFloatLevel& level = floaters.FindFloater(kMicSlot, true, input)->Level();
        if (!level.LeverShown()) (void)level.ToggleLever();
        QCoreApplication::processEvents();
        return level;
    }

    CSiltaFloaters floaters{nullptr};
    CSiltaView view{host};
    CSiltaInputsForm* inputs = nullptr;  // owned by the view
};

}  // namespace silta::test
