#pragma once
// The identifiers of the application's and the main frame's menu, toolbar and key
// commands (the document's own are in document_commands_ids.h).

#include <cstdint>

#include "client/core/document/document_commands_ids.h"

namespace silta {

// The application's.
inline constexpr uint16_t kCmdAbout = 57664;
inline constexpr uint16_t kCmdOptions = 32773;
inline constexpr uint16_t kCmdFileNew = 57600;
inline constexpr uint16_t kCmdFileOpen = 57601;
inline constexpr uint16_t kCmdFileClose = 57602;
inline constexpr uint16_t kCmdFileSave = 57603;
inline constexpr uint16_t kCmdFileSaveAs = 57604;
inline constexpr uint16_t kCmdAppExit = 57665;
inline constexpr uint16_t kCmdExport = 145;
inline constexpr uint16_t kCmdLocalSettings = 32784;
inline constexpr uint16_t kCmdNetworkLocalSettings = 155;
inline constexpr uint16_t kCmdSpecialMode = 146;
inline constexpr uint16_t kCmdServerOptions = 32826;
inline constexpr uint16_t kCmdUserAccounts = 32827;
inline constexpr uint16_t kCmdPutServerOnline = 32864;
inline constexpr uint16_t kCmdPutServerOffline = 32866;
inline constexpr uint16_t kCmdRecentMacroFirst = 32858;  // "&Macros > Recent File" 1-4
inline constexpr uint16_t kCmdRecentMacroLast = 32861;
inline constexpr uint16_t kCmdRecentFileFirst = 57616;   // the file recent list 1-4
inline constexpr uint16_t kCmdRecentFileLast = 57619;
inline constexpr uint16_t kCmdHelpTopics = 57667;

// The document's macro file commands.
inline constexpr uint16_t kCmdMacroOpen = 32853;
inline constexpr uint16_t kCmdMacroClose = 32854;
inline constexpr uint16_t kCmdMacroSave = 32855;
inline constexpr uint16_t kCmdMacroSaveAs = 32856;
inline constexpr uint16_t kCmdMacroTriggers = 32863;

// The macro buttons' right-click menu.
inline constexpr uint16_t kCmdMacroButtonBackgroundColor = 32845;
inline constexpr uint16_t kCmdMacroButtonTextColor = 32846;
inline constexpr uint16_t kCmdMacroButtonDefaultColors = 32847;
inline constexpr uint16_t kCmdMacroButtonFontSize = 32848;
inline constexpr uint16_t kCmdMacroButtonDefaultFontSize = 32849;

// The main frame's.
inline constexpr uint16_t kCmdToggleLog = 32781;
inline constexpr uint16_t kCmdMacroButtons = 32850;
inline constexpr uint16_t kCmdFloaters = kCmdFloatingMeters;  // F8 beside the frame's keys
inline constexpr uint16_t kCmdToggleToolBar = 59392;
inline constexpr uint16_t kCmdToggleMatrixBar = 32913;  // the matrix visibility toolbar
inline constexpr uint16_t kCmdToggleStatusBar = 59393;

// The keys that the pages carry out themselves (accelerator table 130); the tree takes
// the four row commands to move over its devices.
inline constexpr uint16_t kCmdPageGainUp = 32798;     // Ctrl+Up: the item before
inline constexpr uint16_t kCmdPageGainDown = 32799;   // Ctrl+Down: the item after
inline constexpr uint16_t kCmdPagePhantom = 32800;    // Ctrl+P
inline constexpr uint16_t kCmdPageFirstRow = 32801;   // Ctrl+Home
inline constexpr uint16_t kCmdPageLastRow = 32802;    // Ctrl+End
inline constexpr uint16_t kCmdPagePreviousRow = 32803;  // Ctrl+U
inline constexpr uint16_t kCmdPageNextRow = 32804;    // Ctrl+D
inline constexpr uint16_t kCmdNextPane = 57680;       // F6
inline constexpr uint16_t kCmdWindowSplit = 57653;    // View > Split: the splitter by keyboard
inline constexpr uint16_t kCmdPreviousPane = 57681;   // Shift+F6

}  // namespace silta
