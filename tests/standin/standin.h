// The editor stand-in: a Win32 test library that takes the editor's place for the plugin.
//
// API summary (namespace quorvel::standin)
//   StandinTest            GoogleTest fixture (fixture.h). Per test: settings(), log(),
//                          streams(), dialogs(), host(); loadPlugin(sendReady = true) runs the
//                          load sequence; TearDown unloads (FreeLibrary) and removes the folder.
//   SettingsFolder         temp folders the host reports: nppDirectory(), pluginHome(),
//                          pluginsConfigDir() (settings\plugins\Config), sessionFile(),
//                          storageFile(), configFile(); writeFile/writeSessionFile/
//                          writeConfigFile/writeStorageFile/writeShortcutsFile/
//                          writePluginLanguageFile/writeHostLanguageFile/createDocument;
//                          readFile, exists.
//   Host                   window(), view(0|1), dockContainer(); one Host at a time.
//     plugin               load(dll = defaultPluginPath(), sendReady) (isUnicode, getName,
//                          setInfo, getFuncsArray, the submenu, NPPN_TBMODIFICATION, READY),
//                          startUp(StartUp{dll, panelWasShowing, loadSession, session,
//                          commandLineFiles}) (the editor's whole start on a fresh Host),
//                          sendReady(), unload() (the plugin's windows, subclassing and submenu
//                          go, FreeLibrary; the host and its documents stay, load() may run
//                          again), shutdown(closeDocuments), exit() (shutdown, the panel's
//                          windows destroyed, FreeLibrary), commandCount(), commands(),
//                          commandId(i), runCommand(i), messageProc(), isUnicode(),
//                          pluginsMenu(), pluginSubmenu(), menuItemText(i), menuItemChecked(i),
//                          notify(code, id), notifyFromView(view, code, id),
//                          notifyFrom(anyWindow, code, id), notifications(), notificationCodes().
//     documents            every view keeps a tab (a clean "new N" placeholder; a new Host has
//                          one in each view, the second view hidden). addDocument (silent),
//                          openFile(path, view, readOnly), openFiles, openMissingFile, newFile,
//                          close (with the save prompt: setSaveAnswer, savePrompts), closeEverywhere,
//                          closeAll, moveToOtherView (false when refused), cloneToOtherView
//                          (both on the current document), activate(buffer, view) = clickTab,
//                          clickTab(view, index), switchView, activateDoc, switchToFile (both
//                          leave the keyboard focus in the current view, as the editor does),
//                          setMostRecentlyUsedOrder, save(buffer, writeFails), saveAs, saveAll,
//                          rename(buffer, path, RenameOutcome), reload, setReadOnly,
//                          setReadOnlyForAll, setBackupPath, setSavePoint / typeInto (SCN_SAVEPOINT*
//                          from the views showing the buffer), beforeShutdown, cancelShutdown,
//                          changeNativeLanguage, changeDarkMode; currentView(), viewVisible(v),
//                          tabs(v), activeIndex(v), activeBuffer(v), currentBuffer(), document(id),
//                          findBuffer(path) (case-insensitive), tabIndex(id, v),
//                          positionOf(id, firstView), scratchWindow(); encodePosition(v, i).
//                          editor::* are the notification codes the plugin does not declare.
//     scripted answers     setDarkMode, setNativeLanguageFileName, setShortcut/clearShortcut,
//                          setMenuCommandHandler/setMenuCommandAnswer, setOpenRequestsPerformed,
//                          setViewColours, leaveViewStatus/viewStatus, setViewCodePage,
//                          setDirectFunctionHandedOut, setPluginsConfigDirAnswer,
//                          setPluginHomeAnswer.
//     docking, dialogs     clickPanelCloseButton() (DMN_CLOSE), dockCaption(), modelessCalls(),
//                          modelessDialogs(); pumpMessages() runs IsDialogMessage for those.
//     records              hostCalls(), countHostCalls(msg), dockingRegistrations(),
//                          dockingCalls(), panel(), panelVisible(), pathRequests(),
//                          menuChecks(), menuCommands(), themeRequests(), scnModifiedFlags(),
//                          directCalls(v), focusMessages(v), keysDown(v), typedText(v) (the
//                          keys and characters that reached a view), clearRecords();
//                          pumpMessages().
//   LogCapture             outputs() (one entry per OutputDebugStringA, exact bytes), text(),
//                          contains(s), count(s), clear(); LogCapture::logLine(msg) = prefix +
//                          msg + "\n".
//   StreamCapture          standardOutput(), standardError(), stop(), replay().
//   DialogScript           answerMessageBox(button), setDefaultMessageBoxAnswer(button),
//                          handleDialog(handler), messageBoxes() {text, caption, icon,
//                          buttons, owner, answer, scripted}, dialogs(), unscripted(), clear();
//                          helpers windowText, controlText, setControlText, clickButton.
//
//   Mouse (drag.h)         itemTextRect, spotOf(tree, item, Spot::middle|top|bottom),
//                          pressAndStartDrag (button down and a move: the tree view's own
//                          TVN_BEGINDRAGW), sendBeginDrag (the notification built), moveTo /
//                          moveOnto (SetCursorPos and the panel's WM_MOUSEMOVE), release
//                          (WM_LBUTTONUP), dragAndDrop.
//
//   Program helpers        defaultPluginPath() (Quorvel.dll beside the program), besideProgram(name),
//                          useUnmanagedWineWindows() + rerunThisProgram() (tests/windows/main.cpp).
//
// Notifications go to the plugin only while it is loaded and not shut down; addDocument()
// builds the state the editor had before the plugin came, silently. The operations follow the
// editor's order of notifications, states and answers; the stand-in's own tests
// (tests/windows/standin_order_test.cpp, standin_lifecycle_test.cpp) pin them row by row. Position answers: -1, or view << 30 | index.
// Everything runs on the test's thread, the thread that created the Host; the plugin's calls
// back into the host are answered synchronously from the document model.
#pragma once

#include "capture.h"
#include "dialog_script.h"
#include "drag.h"
#include "fixture.h"
#include "host.h"
#include "settings_folder.h"
