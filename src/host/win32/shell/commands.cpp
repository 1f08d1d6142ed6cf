#include "host/win32/shell/commands.h"

#include "host/win32/command_ids.h"

#include "host/win32/fault_guard.h"
#include "diagnostics/win32/about_dialog.h"
#include "host/win32/host_context.h"
#include "panel/win32/panel_font.h"
#include "settings/win32/settings_dialog.h"
#include "settings/win32/tab_override.h"
#include "panel/win32/panel.h"

namespace quorvel {
namespace {

void showPanelCommand() { runMenuCommand(&togglePanel); }
void settingsDialogCommand() { runMenuCommand(&showSettingsDialog); }
void overrideToggleCommand() { runMenuCommand(&toggleOverride); }
void increaseFontSizeCommand() { runMenuCommand(&increaseFont); }
void decreaseFontSizeCommand() { runMenuCommand(&decreaseFont); }
void aboutDialogCommand() { runMenuCommand(&showAboutDialog); }

}  // namespace

// The default labels stay until the language texts relabel the table.
npp::FuncItem commandTable[commandCount] = {
    {L"Show Quorvel Panel", &showPanelCommand, panelCommandIndex, false, nullptr},
    {L"Settings...", &settingsDialogCommand, settingsCommand, false, nullptr},
    {L"Override ShortCuts", &overrideToggleCommand, overrideCommand, false, nullptr},
    {L"Increase Plugin Font Size: 9px", &increaseFontSizeCommand, increaseFontCommand, false, nullptr},
    {L"Decrease Plugin Font Size: 9px", &decreaseFontSizeCommand, decreaseFontCommand, false, nullptr},
    {L"Help/About...", &aboutDialogCommand, aboutCommand, false, nullptr},
};

void runMenuCommand(void (*command)()) {
  BusyScope busy;
  runAtHostEdge(hostContext.host, [command] {
    hostContext.link.attach(viewWindow(currentScintillaView()));
    command();
  });
}

}  // namespace quorvel
