#pragma once
// A whole client with one document open and a macro file of one macro (12 "Fade") whose
// floating button is shown; macro files of one macro and its button for more documents.

#include <QString>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "client/window/frame/document_window.h"
#include "client/window/frame/main_frame.h"
// GCC 12 sees the scripted prompt's optional names as maybe uninitialized once inlined here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "tests/client/window/app_fixture.h"
#pragma GCC diagnostic pop

namespace silta::test {

class MacroWindowsTest : public AppFixture {
protected:
    void SetUp() override {
        CSiltaApp& client = MakeApp();
        ASSERT_TRUE(client.InitInstance({Q(WriteScript("show.tqs").u16string())}));
        frame = client.MainFrame();
        document = client.ActiveDocumentWindow();
        ASSERT_NE(document, nullptr);
        ASSERT_TRUE(document->Document().LoadMacroFile(
            WriteMacroFile("show.tqm", u"12, 0x123456, 0x00ff00, 14, 100, 100, 250, 230", u"Fade", u"12"), true));
        frame->UpdateCommandUi();
    }
    // A macro file of one macro with its floating button, shown.
    std::filesystem::path WriteMacroFile(std::string_view name, std::u16string_view button, std::u16string_view macro,
                                         std::u16string_view number) {
        std::u16string text = u"\uFEFF/*   Siltavox macro script   */\r\n\r\n#define SCRIPTVERSION 1.1.0\r\n"
                              u"\r\nMacroConfiguration(\"Siltavox\")\r\n{\r\n   SetFloatMacroButton(";
        text.append(button).append(u", -1, -1, 1, True);\r\n}\r\n\r\nMacro(\"").append(macro).append(u"\", ");
        text.append(number).append(u", True)\r\n{\r\n}\r\n");
        const std::filesystem::path path = File(name);
        std::ofstream out(path, std::ios::binary);
        for (char16_t c : text) out.put(char(c & 0xFF)).put(char(c >> 8));
        return path;
    }
    static QString Q(const std::u16string& s) { return QString::fromStdU16String(s); }

    CSiltaMainFrame* frame = nullptr;
    CSiltaDocumentWindow* document = nullptr;
};

}  // namespace silta::test
