/*
 * Describes the menu bar as constant tables: one array of entries for each popup, and kMainMenu,
 * which ties the arrays to their titles in display order. The document-only mark exists at two
 * levels, on a whole popup and on a single entry, so both have to be read to know what shows
 * without a document. The popups hold spans, not copies; the arrays have static storage, so the
 * spans stay valid.
 */
#pragma once
// The main window's menus as data: popups of entries (command id and text; id 0 is a
// separator), and which of them exist only while a document is open. The recent-file
// entries are filled in where a popup asks for them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

#include "client/core/app/app_command_ids.h"
#include "client/core/app/macro_toolbar_commands.h"
#include "client/core/document/document_commands_ids.h"

namespace silta {

struct CSiltaMenuEntry {
    uint16_t id;               // 0: separator
    std::u16string_view text;  // '&' marks the mnemonic, a tab the shortcut
    bool documentOnly = false;
};

// Which recent list a popup shows; kNone, the default, is for a popup without one.
enum class RecentList : uint8_t { kNone, kFiles, kMacroFiles };

// Leaving out the last three members gives a popup that is shown without a document and has no
// recent block; recentAt matters only when recent is not kNone.
struct CSiltaMenuPopup {
    std::u16string_view text;
    std::span<const CSiltaMenuEntry> entries;
    bool documentOnly = false;
    RecentList recent = RecentList::kNone;
    size_t recentAt = 0;  // the entry the recent block goes before (a separator follows it)
};

// The separator before Export is document-only like the entries around it. Without a document New,
// Open, one separator and Exit remain, with no two separators in a row.
inline constexpr CSiltaMenuEntry kFileMenu[] = {
    {kCmdFileNew, u"&New\tCtrl+N"},
    {kCmdFileOpen, u"&Open...\tCtrl+O"},
    {kCmdFileClose, u"&Close", true},
    {kCmdFileSave, u"&Save\tCtrl+S", true},
    {kCmdFileSaveAs, u"Save &As...", true},
    {0, u"", true},
    {kCmdExport, u"&Export...", true},
    {kCmdReset, u"&Reset...", true},
    {0, u""},
    {kCmdAppExit, u"E&xit"},
};
// The toolbar texts repeat the menuText values of kMacroToolbars, so change both together. The
// separator is document-only because Split, the one entry after it, is too; otherwise the menu
// would end in a separator.
inline constexpr CSiltaMenuEntry kViewMenu[] = {
    {kCmdToggleToolBar, u"&Toolbar"},
    {kCmdToggleMatrixBar, u"Matrix &Visibility Toolbar"},
    {kCmdMacroToolbar, u"&Macro Toolbar 1-8"},
    {kCmdMacroToolbarBank0, u"M&acro Toolbar 9-16"},
    {kCmdMacroToolbarBank0 + 1, u"Ma&cro Toolbar 17-24"},
    {kCmdMacroToolbarBank0 + 2, u"Mac&ro Toolbar 25-32"},
    {kCmdMacroToolbarBank0 + 3, u"Macr&o Toolbar 33-40"},
    {kCmdToggleStatusBar, u"&Status Bar"},
    {kCmdToggleLog, u"&Log\tCtrl+L"},
    {kCmdMacroButtons, u"Macro &Buttons\tF7"},
    {kCmdFloatingMeters, u"&Floating Level Meters\tF8", true},
    {0, u"", true},
    {kCmdWindowSplit, u"S&plit", true},
};
// Everything down to the separator needs a document, so without one the menu starts at Options.
inline constexpr CSiltaMenuEntry kSetMenu[] = {
    {kCmdConfiguration, u"&Configuration...", true},
    {kCmdMatrixVisibility, u"M&atrix Visibility...", true},
    {kCmdSetMultiple, u"&Multiple Channels...", true},
    {kCmdOnlineMode, u"O&nline Mode", true},
    {kCmdAutocalibrate, u"A&utocalibrate...", true},
    {0, u"", true},
    {kCmdOptions, u"&Options..."},
    {kCmdLocalSettings, u"&Local Settings..."},
    {kCmdNetworkLocalSettings, u"N&etwork Local Settings...", true},
    {kCmdSpecialMode, u"&Special Mode..."},
};
// No entry is marked here or in kMacrosMenu, because kMainMenu marks both popups document-only as
// a whole.
inline constexpr CSiltaMenuEntry kActionMenu[] = {
    {kCmdSend, u"&Send"},
    {kCmdReceive, u"&Receive"},
    {kCmdSendAll, u"Send &All"},
};
inline constexpr CSiltaMenuEntry kMacrosMenu[] = {
    {kCmdMacroOpen, u"&Open..."},
    {kCmdMacroClose, u"&Close"},
    {kCmdMacroSave, u"&Save"},
    {kCmdMacroSaveAs, u"Save &As..."},
    {0, u""},
    {kCmdMacroTriggers, u"&Triggers..."},
};
inline constexpr CSiltaMenuEntry kAdministrationMenu[] = {
    {kCmdServerOptions, u"&Server Options..."},
    {kCmdUserAccounts, u"&User Accounts..."},
    {0, u""},
    {kCmdPutServerOnline, u"Put Server O&nline"},
    {kCmdPutServerOffline, u"Put Server O&ffline"},
    {kCmdServerOnline, u"Server &Online", true},
};
inline constexpr CSiltaMenuEntry kHelpMenu[] = {
    {kCmdHelpTopics, u"&Help Topics"},
    {0, u""},
    {kCmdAbout, u"&About Siltavox..."},
};

// Positions for the recent block count entries from 0, separators included: 9 in the File menu is
// Exit, so the block lands between the last separator and Exit. For Macros the position is the
// array's size, one past Triggers, which puts the block at the end. Adding or removing a File
// entry before Exit means changing the 9.
inline constexpr std::array<CSiltaMenuPopup, 7> kMainMenu = {{
    {u"&File", kFileMenu, false, RecentList::kFiles, 9},
    {u"&View", kViewMenu},
    {u"&Set", kSetMenu},
    {u"&Action", kActionMenu, true},
    {u"&Macros", kMacrosMenu, true, RecentList::kMacroFiles, std::size(kMacrosMenu)},
    {u"A&dministration", kAdministrationMenu},
    {u"&Help", kHelpMenu},
}};

}  // namespace silta
