// A drag of files as the file manager starts one, through the system's drag and drop: a data
// object holding the files as a list (CF_HDROP) and a drag source driven by real input. The
// caller has pressed the left button where the drag begins; the pointer then moves through the
// spots by SendInput, resting at each, and the drag ends with the button's release or with Esc.
// Runs on a thread with OLE initialised (OleInitialize).
#pragma once

#include <windows.h>

#include <ole2.h>

#include <functional>
#include <string>
#include <vector>

namespace quorvel::filedrag {

enum class Ending { release, escape };

struct DragResult {
  HRESULT result = E_FAIL;          // what DoDragDrop answered
  DWORD effect = DROPEFFECT_NONE;   // the effect it reported
};

// The bytes the shell hands a drop target for a list of files: DROPFILES (with the drop point,
// wide names), then the paths, each ended by a null, and a null after the last.
std::vector<char> dropFilesBlock(POINT point, const std::vector<std::wstring>& paths);
// The same in movable global memory, as CF_HDROP and WM_DROPFILES carry it; null when the
// memory cannot be had. Whoever takes it frees it (DragFinish, ReleaseStgMedium).
HGLOBAL dropFilesMemory(POINT point, const std::vector<std::wstring>& paths);

// The pointer to a point of the screen, as one absolute move of real input.
void pointerTo(POINT screen);
// The left button down or up where the pointer is.
void leftButton(bool down);

// Drags the files through the spots (screen coordinates). At each spot, once the pointer has
// rested there for rest milliseconds and the drop target has had the system's report of it,
// look is called with the effect the target answered.
DragResult dragFiles(const std::vector<std::wstring>& files, const std::vector<POINT>& spots,
                     DWORD rest, Ending ending, const std::function<void(DWORD effect)>& look);

}  // namespace quorvel::filedrag
