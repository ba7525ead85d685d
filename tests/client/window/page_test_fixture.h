#pragma once
// Shared by the status and inputs page tests: the panel control modules registered in a
// private machine-settings folder, a view host, a page view that records what it is told,
// and devices put into the document's network.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <set>

#include "client/core/document/document_tqs.h"
#include "client/window/frame/control_modules.h"
#include "client/window/pages/page.h"
#include "model/device/device.h"
// GCC 12 sees the scripted prompt's optional names as maybe uninitialized once inlined here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "tests/support_gui/view_host_fake.h"
#pragma GCC diagnostic pop

namespace silta::test {

// The modules registered once per test program, in a folder of its own. The folder is
// named again for every test: an application test in between points it at its own.
inline void RegisterControlModulesOnce() {
    static QTemporaryDir dir;
    ::setenv("SILTAVOX_SYSTEM_DIR", dir.path().toLocal8Bit().constData(), 1);
    static const bool done = EnsureControlModulesRegistered().isEmpty();
    ASSERT_TRUE(done);
}

class CRecordingPageView final : public ISiltaPageView {
public:
    void MarkPending(PendingRefresh refresh) override { pending.insert(refresh); }
    void ClearPending(PendingRefresh refresh) override {
        pending.erase(refresh);
        cleared.insert(refresh);
    }
    std::set<PendingRefresh> pending;
    std::set<PendingRefresh> cleared;
};

class PageTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterControlModulesOnce(); }

    CSiltaDevice& AddDevice(DeviceTypeCode type, uint8_t slot) {
        CSiltaNetwork& n = host.document.network;
        CSiltaNetworkLock lock(n);
        EXPECT_TRUE(n.SetDevice(type, slot));
        return *n.GetDevice(slot);
    }
    CSiltaDevice& Device(uint8_t slot) { return *host.document.network.GetDevice(slot); }

    CSiltaRecordingViewHost host;
    CRecordingPageView pageView;
};

}  // namespace silta::test
