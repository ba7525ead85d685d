#pragma once
// A page test with the real online session running against a scripted server end: the
// page's edit frame wakes the session, whose push thread sends the frames the test reads.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/protocol/session_messages.h"
#include "tests/client/core/session/post_waits.h"
#include "tests/client/core/session/session_online_fixture.h"
#include "tests/client/window/page_test_fixture.h"

namespace silta::test {

// The name edits of a page's rows and how the page takes a name hint.
struct PageNameRows {
    uint8_t code;  // 36 or 57
    uint8_t slot;
    PostMessageId hint;
    std::function<QLineEdit&(int row)> edit;
    std::function<int(int row)> channel;
    std::function<void(int channel)> refresh;  // what the page view does with the hint
    std::function<std::u16string(int channel)> modelName;  // under the network lock
};

class PageSessionTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        FillSessionNetwork(host.document.network, true);
        ASSERT_TRUE(peer.Connect(server));
        CSiltaPrivileges administrator;
        administrator.category = CSiltaPrivileges::kAdministrator;
        server.SetPrivileges(administrator);  // as SetModeOnline's reply sets it
        ASSERT_TRUE(session.Start(host.document.network, nullptr, CSiltaUser{u"al", u"pw"}, 0, server));
        host.sessionRunning = true;
        host.onWake = [this] { session.WakeUp(); };
        host.privileges = administrator;
        host.options.GUIEnableFlags = 0x7F;
    }
    void TearDown() override { (void)session.Stop(); }

    // Frames of `code` until `wanted` (a name typed key by key may go out in steps); each
    // is kept for EchoSent.
    bool ReadUntil(uint8_t code, const std::vector<uint8_t>& wanted) {
        for (;;) {
            const std::optional<std::vector<uint8_t>> frame = peer.Read();
            if (!frame || frame->empty() || frame->front() != code) {
                ADD_FAILURE() << "unexpected frame";
                return false;
            }
            sent_.push_back(*frame);
            if (*frame == wanted) return true;
        }
    }

    // The server's echo of a rename, to this client or from another: pushed, and its hint
    // taken by `rows`' page.
    bool EchoRename(const PageNameRows& rows, int channel, std::u16string_view name) {
        if (!peer.Push(Body(rows.code, NameWriteMessage{rows.slot, uint32_t(channel), std::u16string(name)})))
            return false;
        if (!WaitForPost(posts, PostedMessage{rows.hint, rows.slot, channel})) return false;
        rows.refresh(channel);
        return true;
    }

    // Returns every frame ReadUntil kept to the client, as the server echoes each rename to
    // its sender, and the page takes each hint.
    bool EchoSent(const PageNameRows& rows, int channel) {
        for (const std::vector<uint8_t>& frame : sent_) {
            if (!peer.Push(frame) || !WaitForPost(posts, PostedMessage{rows.hint, rows.slot, channel})) return false;
            rows.refresh(channel);
        }
        sent_.clear();
        return true;
    }

    // A name typed into row `row` key by key while the server's echoes come back late (a
    // remote server, or one busy with another client's request). Steps: "+c" types c and
    // reads the rename it sends; "|n" puts the caret at n; "=text" comes back as the echo
    // of a rename to text, this client's own or another client's. After each echo the edit
    // shows what was typed, caret where it was, and the model holds it.
    void TypeWithLateEchoes(const PageNameRows& rows, int row, const std::vector<std::u16string>& steps) {
        QLineEdit& edit = rows.edit(row);
        const int channel = rows.channel(row);
        for (const std::u16string& step : steps) {
            SCOPED_TRACE(QString::fromStdU16String(step).toStdString());
            const std::u16string text = step.substr(1);
            if (step[0] == u'+') {
                QTest::keyClick(&edit, char(text[0]));
                const std::u16string typed = edit.text().toStdU16String();
                ASSERT_EQ(peer.Read(), Body(rows.code, NameWriteMessage{rows.slot, uint32_t(channel), typed}));
            } else if (step[0] == u'|') {
                edit.setCursorPosition(std::stoi(std::string(text.begin(), text.end())));
            } else {
                const QString typed = edit.text();
                const int caret = edit.cursorPosition();
                ASSERT_TRUE(EchoRename(rows, channel, text));
                EXPECT_EQ(edit.text(), typed);
                EXPECT_EQ(edit.cursorPosition(), caret);
                CSiltaNetworkLock lock(host.document.network);
                EXPECT_EQ(rows.modelName(channel), typed.toStdU16String());
            }
        }
    }

    // "Vox" typed on two rows while the echoes of its renames come back late: two out with
    // one echo arriving between two keys (the echo of "V" must not turn "Vox" into "Vx"),
    // and three out with another client's rename, run before this client's last, among
    // them. The name stays what was typed, undo included; another client's later rename
    // then shows, caret at its end.
    void ExpectTypedNamesSurviveLateEchoes(const PageNameRows& rows) {
        {
            SCOPED_TRACE("two out");
            ASSERT_NO_FATAL_FAILURE(
                TypeWithLateEchoes(rows, 0, {u"+V", u"+o", u"=V", u"+x", u"|1", u"=Vo", u"=Vox"}));
        }
        {
            SCOPED_TRACE("three out");
            ASSERT_NO_FATAL_FAILURE(
                TypeWithLateEchoes(rows, 1, {u"+V", u"+o", u"+x", u"|1", u"=V", u"=Lead", u"=Vo", u"=Vox"}));
        }
        for (int row : {0, 1}) {
            SCOPED_TRACE(row);
            QLineEdit& edit = rows.edit(row);
            EXPECT_EQ(edit.text(), QStringLiteral("Vox"));
            EXPECT_TRUE(edit.isUndoAvailable());
            CSiltaNetworkLock lock(host.document.network);
            EXPECT_EQ(rows.modelName(rows.channel(row)), u"Vox");
        }
        ASSERT_TRUE(EchoRename(rows, rows.channel(1), u"Keys"));
        EXPECT_EQ(rows.edit(1).text(), QStringLiteral("Keys"));
        EXPECT_EQ(rows.edit(1).cursorPosition(), 4);
    }

    PostQueue posts;
    CSiltaServer server{&posts};
    SessionPeer peer;
    CSiltaSSessionOnline session{&posts, nullptr};

private:
    std::vector<std::vector<uint8_t>> sent_;
};

}  // namespace silta::test
