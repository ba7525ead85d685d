#pragma once
// Shared by the status and inputs page tests: the panel control modules registered in a
// private machine-settings folder, a view host, a page view that records what it is told,
// and devices put into the document's network.

#include <gtest/gtest.h>

#include <QLabel>
#include <QTemporaryDir>

#include <cstdlib>
#include <set>

#include "client/core/document/document_tqs.h"
#include "client/widgets/control_window.h"
#include "client/window/frame/control_modules.h"
#include "client/window/pages/page.h"
#include "model/device/device.h"
#include "tests/support_gui/no_control_modules.h"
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

// A page's panel window without its module: the message shown whole in the panel's place
// names the panel, its module file and what to do.
inline void ExpectMissingControlMessage(const CSiltaControlWindow& panel, const QString& name, const QString& file) {
    ASSERT_FALSE(panel.HasControl());
    const QLabel* message = panel.MissingControlMessage();
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->isVisible());
    for (const QString& part : {QStringLiteral("The %1 cannot be shown: class ").arg(name), file,
                                QStringLiteral("start SiltaClient again")})
        EXPECT_TRUE(message->text().contains(part)) << message->text().toStdString();
    EXPECT_TRUE(panel.rect().contains(message->geometry()));
    EXPECT_GE(message->height(), message->heightForWidth(message->width()));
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
