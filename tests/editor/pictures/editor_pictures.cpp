// Not a test: sets up one scene of the README's and the user guide's pictures in the real editor
// and holds it while scripts/take-screenshots.sh photographs the screen.
//
//   quorvel_editor_pictures.exe --scene panel|folders|find|menu|drag|settings|about|report
//                               --done <file> [--dark] [--turkish]
//
// The editor is a private copy with Quorvel.dll installed, started with a sample tree: Project
// with src (main.cpp, panel.cpp, panel.h and panel.h's clone in the second view) and docs
// (README.md, read-only), Notes (todo.txt and a long name), and an untitled document. panel.cpp
// is typed into, so it shows as unsaved. The scenes:
//   panel     the tree, main.cpp clicked
//   folders   the same, then src clicked and closed with the Left key, README.md clicked
//   find      the same, then a click on Project, Ctrl+F and "panel" typed into the find box
//   menu      a right click on main.cpp: the file menu over the panel
//   drag      todo.txt pressed and dragged to the lower edge of README.md, the button held
//   settings  the Settings dialog, its font family one the system has
//   about     the About dialog
//   report    the corruption report of a tree in which two entries claim the same number
// Everything is done as a user does it: clicks, keys and drags are system input. When the scene
// stands, one line "crop <x> <y> <width> <height>" (screen pixels) names what to photograph;
// the program then waits until the file given with --done exists, undoes what it holds (the
// menu, the drag, the dialog) and ends the editor properly.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "editor_files.h"
#include "editor_process.h"
#include "host/win32/npp_interface.h"
#include "panel_tree.h"
#include "real_input.h"
#include "stored_files.h"

namespace quorvel::editor {
namespace {

using nlohmann::json;
using standin::SessionDocument;
using standin::storedFile;
using standin::storedFolder;
using standin::storedRoot;

constexpr int showPanelCommand = 22000;
constexpr int settingsCommand = showPanelCommand + 1;
constexpr int aboutCommand = showPanelCommand + 5;
constexpr int fileNew = 41001;
constexpr int reportClose = 1038;

struct Options {
  std::wstring scene = L"panel";
  std::wstring doneFile;
  bool dark = false;
  bool turkish = false;
};

int fail(const char* what) {
  std::fprintf(stderr, "editor_pictures: %s\n", what);
  return 1;
}

void mouseButton(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof input);
  std::this_thread::sleep_for(Milliseconds(60));
}

// The items of the tree in display order, open folders' children included.
void collectItems(HWND tree, LRESULT first, std::vector<HTREEITEM>& out) {
  for (LRESULT handle = first; handle != 0;
       handle = SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, handle)) {
    out.push_back(reinterpret_cast<HTREEITEM>(handle));
    const LRESULT child = SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, handle);
    if (child != 0) collectItems(tree, child, out);
  }
}

// The item whose label is text, read in the editor's memory; null when none.
HTREEITEM findItem(const RunningEditor& editor, HWND tree, const std::wstring& text) {
  std::vector<HTREEITEM> items;
  collectItems(tree, SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0), items);
  struct Request {
    TVITEMW item;
    wchar_t text[260];
  };
  RemoteBlock block(editor.process(), sizeof(Request));
  for (HTREEITEM handle : items) {
    Request request{};
    request.item.mask = TVIF_HANDLE | TVIF_TEXT;
    request.item.hItem = handle;
    request.item.pszText = reinterpret_cast<wchar_t*>(block.address(offsetof(Request, text)));
    request.item.cchTextMax = 260;
    Request answer{};
    if (!block.write(&request, sizeof request) ||
        !SendMessageW(tree, TVM_GETITEMW, 0, block.address()) ||
        !block.read(&answer, sizeof answer)) {
      continue;
    }
    answer.text[259] = L'\0';
    if (text == answer.text) return handle;
  }
  return nullptr;
}

// The first visible top-level dialog of the editor's process (the panel is a child window).
HWND findTopDialog(const RunningEditor& editor) {
  struct Search {
    DWORD process;
    HWND found;
  } search{GetProcessId(editor.process()), nullptr};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto& search = *reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == search.process && IsWindowVisible(window) &&
            windowClass(window) == L"#32770") {
          search.found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

RECT windowRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

// A dialog's client area in screen pixels. Its caption is left out: with no window manager Wine
// draws the caption itself, and without the Marlett font its close button shows as a letter "r".
RECT clientRect(HWND window) {
  RECT rect{};
  GetClientRect(window, &rect);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

int systemDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

// The docked panel from its caption down to a little below the tree's last row: the empty rest
// of a tall panel says nothing. The caption belongs to the docking container, the nearest
// ancestor not much wider than the panel's dialog (the docking manager beyond it spans the
// editor's whole client area).
RECT panelRect(const RunningEditor& editor, HWND tree) {
  HWND dialog = GetParent(tree);
  const LONG width = windowRect(dialog).right - windowRect(dialog).left;
  HWND container = dialog;
  for (HWND parent = GetParent(dialog); parent != nullptr && parent != editor.window();
       parent = GetParent(parent)) {
    const RECT around = windowRect(parent);
    if (around.right - around.left > width + 24) break;
    container = parent;
  }
  RECT rect = windowRect(container);
  const LRESULT last = SendMessageW(tree, TVM_GETNEXTITEM, TVGN_LASTVISIBLE, 0);
  if (last != 0) {
    if (const auto row = itemRow(editor, tree, reinterpret_cast<HTREEITEM>(last))) {
      rect.bottom = std::min(rect.bottom, row->bottom + 10 * systemDpi() / 96);
    }
  }
  return rect;
}

bool isOpen(HWND tree, HTREEITEM folder) {
  return (SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(folder), TVIS_EXPANDED) &
          TVIS_EXPANDED) != 0;
}

void printCrop(const RECT& rect) {
  std::printf("crop %ld %ld %ld %ld\n", rect.left, rect.top, rect.right - rect.left,
              rect.bottom - rect.top);
  std::fflush(stdout);
}

bool fileExists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The editor's own settings: its window's place and size and the docked panels' width, in
// pixels of the display's scale, and its dark mode with the dark theme for the documents (whose
// colours the panel takes).
std::string editorConfig(const EditorCopy& copy, bool dark) {
  const auto scaled = [](int pixels) { return std::to_string(MulDiv(pixels, systemDpi(), 96)); };
  std::string config = R"(<?xml version="1.0" encoding="UTF-8" ?><NotepadPlus><GUIConfigs>)"
                       R"(<GUIConfig name="AppPosition" x="0" y="0" width=")" +
                       scaled(1000) + R"(" height=")" + scaled(700) +
                       R"(" isMaximized="no" />)"
                       R"(<GUIConfig name="DockingManager" leftWidth=")" +
                       scaled(280) + R"(" rightWidth="200" topHeight="200" bottomHeight="200" />)";
  if (dark) {
    config += R"(<GUIConfig name="DarkMode" enable="yes" colorTone="0")"
              R"( darkThemeName="DarkModeDefault.xml" />)";
    config += R"(<GUIConfig name="stylerTheme" path=")" +
              utf8(copy.folder() + L"\\themes\\DarkModeDefault.xml") + R"(" />)";
  }
  return config + "</GUIConfigs></NotepadPlus>";
}

class Scene {
 public:
  explicit Scene(const Options& options) : options_(options), copy_(L"pictures-" + options.scene) {}

  int run() {
    if (!copy_.ready()) return fail("could not copy the editor and install the plugin");
    if (!writeFiles()) return fail("could not write the sample tree");
    if (editor_.start(copy_, {L"-multiInst"}) != L"") return fail("the editor did not start");
    if (!waitFor([&] { return editor_.tabs(0).size() == 6 && editor_.tabs(1).size() == 1; },
                 Milliseconds(15000))) {
      return fail("the editor did not open the session's documents");
    }
    SetForegroundWindow(editor_.window());
    const int result = options_.scene == L"report" ? showReport() : showScene();
    if (result != 0) return result;
    // The scene stands until the photograph is taken.
    waitFor([&] { return fileExists(options_.doneFile); }, Milliseconds(120000), Milliseconds(100));
    undoScene();
    if (!editor_.closeAndWait()) return fail("the editor did not end on WM_CLOSE and was killed");
    return 0;
  }

 private:
  bool writeFiles() {
    main_ = copy_.writeDocument(L"main.cpp", "int main() {}\r\n");
    panel_ = copy_.writeDocument(L"panel.cpp", "// panel\r\n");
    header_ = copy_.writeDocument(L"panel.h", "#pragma once\r\n");
    readme_ = copy_.writeDocument(L"README.md", "# Sample\r\n");
    todo_ = copy_.writeDocument(L"todo.txt", "- look\r\n");
    ideas_ = copy_.writeDocument(L"ideas for the next release.txt", "- more\r\n");
    for (const std::wstring* path : {&main_, &panel_, &header_, &readme_, &todo_, &ideas_}) {
      if (path->empty()) return false;
    }
    const json src = storedFolder("src", 1,
                                  json::array({storedFile(main_, 2), storedFile(panel_, 3),
                                               storedFile(header_, 4), storedFile(header_, 5, 1)}),
                                  json::array(), true);
    const json docs =
        storedFolder("docs", 6, json::array({storedFile(readme_, 7)}), json::array(), true);
    const json project = storedFolder("Project", 0, json::array(), json::array({src, docs}), true);
    // A hand-edited file may give two entries one number; the report tells of it.
    const int ideasOrder = options_.scene == L"report" ? 9 : 10;
    const json notes = storedFolder(
        "Notes", 8, json::array({storedFile(todo_, 9), storedFile(ideas_, ideasOrder)}),
        json::array(), true);
    const std::wstring config = copy_.folder() + L"\\plugins\\Config";
    CreateDirectoryW(config.c_str(), nullptr);
    CreateDirectoryW((config + L"\\Quorvel").c_str(), nullptr);
    // The Settings dialog shows the family the panel uses: one this system has, so that it is
    // named.
    const std::string settings =
        options_.scene == L"settings"
            ? R"({"*ConfigurationFor*": "Quorvel", "fontFamily": "DejaVu Sans"})"
            : R"({"*ConfigurationFor*": "Quorvel"})";
    const std::vector<SessionDocument> mainView{main_, panel_, header_, {readme_, L"", true},
                                                todo_, ideas_};
    return writeFileText(copy_.storageFile(),
                         storedRoot(json::array(), json::array({project, notes})).dump(4)) &&
           writeFileText(copy_.configFile(), settings) &&
           writeFileText(copy_.sessionFile(), standin::sessionXml(mainView, {header_}, 0, 0)) &&
           writeFileText(copy_.folder() + L"\\config.xml", editorConfig(copy_, options_.dark)) &&
           (!options_.turkish || copy_.chooseLocalisation(L"turkish.xml"));
  }

  int showScene() {
    editor_.command(showPanelCommand);
    if (!waitFor([&] { return panelShowing(editor_); }, Milliseconds(10000)))
      return fail("no panel");
    tree_ = findPanelTree(editor_);
    // A new document, and typing in panel.cpp: its entry shows it unsaved.
    editor_.command(fileNew);
    editor_.send(npp::NPPM_ACTIVATEDOC, 0, 1);
    if (!waitFor([&] { return editor_.activePath() == panel_; }, Milliseconds(5000))) {
      return fail("panel.cpp did not become the active document");
    }
    HWND view = editor_.currentScintilla();
    if (view == nullptr) return fail("no editing window");
    const RECT text = windowRect(view);
    clickAt({text.left + 200, text.top + 40});
    typeText("x");
    constexpr UINT sciGetModify = 2159;
    if (!waitFor([&] { return SendMessageW(view, sciGetModify, 0, 0) != 0; }, Milliseconds(5000))) {
      return fail("the typing did not reach panel.cpp");
    }

    // The user clicks the entry the scene is about; the pointer then rests in the document.
    HTREEITEM item = findItem(editor_, tree_, L"main.cpp");
    const auto at = item != nullptr ? itemLabelMiddle(editor_, tree_, item) : std::nullopt;
    if (!at) return fail("the entry to click is not in the tree");
    clickAt(*at);
    if (!waitFor([&] { return editor_.activePath() == main_; }, Milliseconds(5000))) {
      return fail("the click did not activate the entry's document");
    }
    if (options_.scene == L"folders") {
      // src closed as the user closes it: a click on it and the Left key.
      HTREEITEM src = findItem(editor_, tree_, L"src");
      const auto onSrc = src != nullptr ? itemLabelMiddle(editor_, tree_, src) : std::nullopt;
      if (!onSrc) return fail("no folder src in the tree");
      clickAt(*onSrc);
      typeKey(VK_LEFT);
      if (!waitFor([&] { return !isOpen(tree_, src); }, Milliseconds(5000))) {
        return fail("src did not close");
      }
      HTREEITEM readme = findItem(editor_, tree_, L"README.md");
      const auto onReadme =
          readme != nullptr ? itemLabelMiddle(editor_, tree_, readme) : std::nullopt;
      if (!onReadme) return fail("no README.md in the tree");
      clickAt(*onReadme);
      if (!waitFor([&] { return editor_.activePath() == readme_; }, Milliseconds(5000))) {
        return fail("the click did not activate README.md");
      }
    }
    if (options_.scene == L"find") {
      // A click on a folder leaves the keyboard in the tree, where Ctrl+F opens the find box.
      HTREEITEM project = findItem(editor_, tree_, L"Project");
      const auto onProject =
          project != nullptr ? itemLabelMiddle(editor_, tree_, project) : std::nullopt;
      if (!onProject) return fail("no folder Project in the tree");
      clickAt(*onProject);
      Modifiers control;
      control.control = true;
      typeKey('F', control);
      if (!waitFor([&] { return windowClass(editorFocus(editor_)) == L"Edit"; }, Milliseconds(5000))) {
        return fail("Ctrl+F did not open the find box");
      }
      typeText("panel");
    }
    pointerTo({text.left + 300, text.top + 200});

    if (options_.scene == L"menu") return showMenu(*at);
    if (options_.scene == L"drag") return showDrag();
    if (options_.scene == L"settings") return showDialog(settingsCommand);
    if (options_.scene == L"about") return showDialog(aboutCommand);
    std::this_thread::sleep_for(Milliseconds(500));
    printCrop(panelRect(editor_, tree_));
    return 0;
  }

  int showMenu(POINT at) {
    clickAt(at, true);
    HWND menu = nullptr;
    if (!waitFor([&] { return (menu = shownPopupMenu(editor_)) != nullptr; }, Milliseconds(5000))) {
      return fail("no menu after the right click");
    }
    std::this_thread::sleep_for(Milliseconds(500));
    RECT both = panelRect(editor_, tree_);
    const RECT shown = windowRect(menu);
    UnionRect(&both, &both, &shown);
    printCrop(both);
    return 0;
  }

  // todo.txt pressed, moved past the drag distance, then in small steps to just above the lower
  // edge of README.md: the line below README.md shows where it would go.
  int showDrag() {
    HTREEITEM from = findItem(editor_, tree_, L"todo.txt");
    HTREEITEM onto = findItem(editor_, tree_, L"README.md");
    const auto start = from != nullptr ? itemLabelMiddle(editor_, tree_, from) : std::nullopt;
    const auto target = onto != nullptr ? itemRow(editor_, tree_, onto) : std::nullopt;
    const auto label = onto != nullptr ? itemLabelMiddle(editor_, tree_, onto) : std::nullopt;
    if (!start || !target || !label) return fail("todo.txt or README.md is not in the tree");
    const POINT end{label->x, target->bottom - 2};
    pointerTo(*start);
    mouseButton(MOUSEEVENTF_LEFTDOWN);
    const int steps = 8;
    for (int step = 1; step <= steps; ++step) {
      pointerTo({start->x + (end.x - start->x) * step / steps,
                 start->y + (end.y - start->y) * step / steps});
    }
    pointerTo(end);
    dragging_ = true;
    std::this_thread::sleep_for(Milliseconds(500));
    printCrop(panelRect(editor_, tree_));
    return 0;
  }

  int showDialog(int command) {
    editor_.postCommand(command);
    if (!waitFor([&] { return (dialog_ = findTopDialog(editor_)) != nullptr; },
                 Milliseconds(10000))) {
      return fail("the dialog did not open");
    }
    std::this_thread::sleep_for(Milliseconds(800));
    printCrop(clientRect(dialog_));
    return 0;
  }

  int showReport() {
    editor_.postCommand(showPanelCommand);
    if (!waitFor([&] { return (dialog_ = findTopDialog(editor_)) != nullptr; },
                 Milliseconds(10000))) {
      return fail("no corruption report");
    }
    reportOpen_ = true;
    std::this_thread::sleep_for(Milliseconds(800));
    printCrop(clientRect(dialog_));
    return 0;
  }

  void undoScene() {
    if (shownPopupMenu(editor_) != nullptr) typeKey(VK_ESCAPE);
    if (dragging_) {
      typeKey(VK_ESCAPE);
      mouseButton(MOUSEEVENTF_LEFTUP);
    }
    if (dialog_ != nullptr && IsWindow(dialog_)) {
      const int button = reportOpen_ ? reportClose : IDCANCEL;
      PostMessageW(dialog_, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
      waitFor([&] { return IsWindow(dialog_) == FALSE; }, Milliseconds(5000));
    }
  }

  Options options_;
  EditorCopy copy_;
  RunningEditor editor_;
  HWND tree_ = nullptr;
  HWND dialog_ = nullptr;
  bool dragging_ = false;
  bool reportOpen_ = false;
  std::wstring main_, panel_, header_, readme_, todo_, ideas_;
};

}  // namespace
}  // namespace quorvel::editor

int wmain(int argc, wchar_t** argv) {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  quorvel::editor::Options options;
  for (int i = 1; i < argc; ++i) {
    const std::wstring argument = argv[i];
    if (argument == L"--dark")
      options.dark = true;
    else if (argument == L"--turkish")
      options.turkish = true;
    else if (argument == L"--scene" && i + 1 < argc)
      options.scene = argv[++i];
    else if (argument == L"--done" && i + 1 < argc) {
      options.doneFile = quorvel::editor::windowsPath(quorvel::editor::utf8(argv[++i]));
    }
  }
  static const wchar_t* const scenes[] = {L"panel", L"folders",  L"find",  L"menu",
                                          L"drag",  L"settings", L"about", L"report"};
  if (std::none_of(std::begin(scenes), std::end(scenes),
                   [&](const wchar_t* scene) { return options.scene == scene; }) ||
      options.doneFile.empty()) {
    std::fprintf(stderr,
                 "usage: quorvel_editor_pictures --scene panel|folders|find|menu|drag|settings|"
                 "about|report --done <file> [--dark] [--turkish]\n");
    return 2;
  }
  quorvel::editor::Scene scene(options);
  return scene.run();
}
