// The two editing views: the few Scintilla messages the plugin sends, directly or through the
// direct status function.
#include "host_internal.h"

namespace quorvel::standin {

// Calls the handler straight, past the window procedure, and records each call so a test can tell
// this route from sent messages. The pointer must be the one SCI_GETDIRECTPOINTER returned; status
// may be null.
std::intptr_t viewDirectStatus(std::intptr_t pointer, unsigned int message, std::uintptr_t wParam,
                               std::intptr_t lParam, int* status) {
  auto* view = reinterpret_cast<Host::ViewState*>(pointer);
  view->directCalls.push_back({message, wParam, lParam});
  LRESULT result = view->host->onViewMessage(*view, message, wParam, lParam);
  // The window's status as it stands after the call: a success leaves an older value in place.
  if (status != nullptr) *status = view->status;
  return result;
}

LRESULT Host::onViewMessage(ViewState& view, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case npp::SCI_GETDIRECTSTATUSFUNCTION:
      // Returning 0 plays an editor that offers no direct function.
      return directFunctionHandedOut_ ? reinterpret_cast<LRESULT>(&viewDirectStatus) : 0;
    case npp::SCI_GETDIRECTPOINTER:
      return reinterpret_cast<LRESULT>(&view);
    // No other message here writes the status, so a value left by leaveViewStatus lasts until this
    // one replaces it.
    case npp::SCI_SETSTATUS:
      view.status = static_cast<int>(wParam);  // unconditionally, warnings over errors too
      return 0;
    case npp::SCI_GETCODEPAGE:
      return view.codePage;
    case npp::SCI_GETREADONLY: {
      // Read from the view's active document on each call, so it follows tab switches; a view with
      // no document answers 0.
      const Document* shown = document(activeBuffer(view.index));
      return shown != nullptr && shown->readOnly ? 1 : 0;
    }
    case npp::SCI_STYLEGETFORE:
      return static_cast<LRESULT>(view.fore);
    case npp::SCI_STYLEGETBACK:
      return static_cast<LRESULT>(view.back);
    case WM_SETFOCUS:
      // The plugin posts WM_SETFOCUS to hand the keyboard to the editor; take it for real so a
      // test can see where the focus went.
      if (GetFocus() != view.window) SetFocus(view.window);
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      view.keysDown.push_back(wParam);
      // Passed on after recording, so system keys keep their default handling.
      return DefWindowProcW(view.window, message, wParam, lParam);
    case WM_CHAR:
      view.typed.push_back(static_cast<wchar_t>(wParam));
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // BeginPaint also validates the window; without it Windows would keep sending WM_PAINT.
      HDC dc = BeginPaint(view.window, &paint);
      RECT area;
      GetClientRect(view.window, &area);
      HBRUSH brush = CreateSolidBrush(view.back);
      FillRect(dc, &area, brush);
      // A brush is created for each paint and would leak if not deleted.
      DeleteObject(brush);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, view.fore);
      int y = 4;
      const auto& list = tabs(view.index);
      for (std::size_t i = 0; i < list.size(); ++i) {
        const Document* doc = document(list[i]);
        // One row per tab, 18 pixels apart (y = 4, 22, 40), with the active one marked. A missing
        // document gives a row without a name.
        std::wstring line = (static_cast<int>(i) == activeIndex(view.index) ? L"> " : L"   ") +
                            (doc != nullptr ? doc->path : std::wstring());
        TextOutW(dc, 4, y, line.c_str(), static_cast<int>(line.size()));
        y += 18;
      }
      EndPaint(view.window, &paint);
      return 0;
    }
    default:
      return DefWindowProcW(view.window, message, wParam, lParam);
  }
}

// The same colours answer the SCI_STYLEGET messages at once; the window shows them at its next
// paint.
void Host::setViewColours(int v, COLORREF fore, COLORREF back) {
  views_[v]->fore = fore;
  views_[v]->back = back;
  InvalidateRect(views_[v]->window, nullptr, TRUE);
}

// Sets the value without a message, so nothing is added to directCalls.
void Host::leaveViewStatus(int v, int status) { views_[v]->status = status; }

int Host::viewStatus(int v) const { return views_[v]->status; }

void Host::setViewCodePage(int v, int codePage) { views_[v]->codePage = codePage; }

const std::vector<DirectCall>& Host::directCalls(int v) const { return views_[v]->directCalls; }

int Host::focusMessages(int v) const { return views_[v]->focusMessages; }

const std::vector<WPARAM>& Host::keysDown(int v) const { return views_[v]->keysDown; }

const std::wstring& Host::typedText(int v) const { return views_[v]->typed; }

// Compares window handles and skips empty slots, so a window that is no view counts nowhere.
void Host::countFocusMessage(HWND window) {
  for (auto& view : views_) {
    if (view && view->window == window) ++view->focusMessages;
  }
}

// Follows currentView_, so a view switch has to come before this call.
void Host::grabFocus() { SetFocus(views_[currentView_]->window); }

// Any value other than secondView gives the main view's window.
HWND Host::view(int v) const { return views_[v == secondView ? 1 : 0]->window; }

}  // namespace quorvel::standin
