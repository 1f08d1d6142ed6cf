/*
 * Answers questions about the open documents by sending messages to the host, and hands those
 * answers to the code that binds and merges tree entries. One adapter object without state serves
 * every function here, so each call asks the host afresh. Merging also reads vData.sessionFiles,
 * so that must be filled beforehand.
 */
#include "sync/win32/document_sync.h"

#include <windows.h>

#include <cwchar>

#include "host/win32/host_context.h"
#include "host/win32/npp_interface.h"
#include "host/win32/text.h"
#include "sync/documents.h"
#include "sync/merge.h"

namespace quorvel {
namespace {

class HostDocuments final : public EditorDocuments {
 public:
  BufferId currentBuffer() override {
    return static_cast<BufferId>(sendToHost(npp::NPPM_GETCURRENTBUFFERID));
  }

  // The length first, then the text into a buffer with room for the terminator.
  std::string fullPath(BufferId buffer) override {
    // The null text pointer asks for the length alone; an unknown buffer gives -1 and so an empty
    // path.
    const LRESULT length = sendToHost(npp::NPPM_GETFULLPATHFROMBUFFERID, buffer, 0);
    if (length <= 0) return {};
    std::wstring path(static_cast<std::size_t>(length) + 1, L'\0');
    sendToHost(npp::NPPM_GETFULLPATHFROMBUFFERID, buffer, reinterpret_cast<LPARAM>(path.data()));
    // Drops the terminator's element: a 10-character path was given 11.
    path.resize(wcsnlen(path.c_str(), path.size()));
    return toUtf8(path);
  }

  // The view sits in the bits from 30 up, the tab index below: 0x40000005 is index 5 in the second
  // view.
  std::int64_t position(BufferId buffer, int firstView) override {
    return static_cast<std::int64_t>(sendToHost(npp::NPPM_GETPOSFROMBUFFERID, buffer, firstView));
  }

  // This message numbers views differently, hence the translation; any view but 1 counts as the
  // main one.
  int openDocumentCount(int view) override {
    const LPARAM which = view == 1 ? npp::secondViewFiles : npp::primaryViewFiles;
    return static_cast<int>(sendToHost(npp::NPPM_GETNBOPENFILES, 0, which));
  }

  BufferId bufferAt(int index, int view) override {
    return static_cast<BufferId>(
        sendToHost(npp::NPPM_GETBUFFERIDFROMPOS, static_cast<WPARAM>(index), view));
  }

  int shownIndex(int view) override {
    return static_cast<int>(sendToHost(npp::NPPM_GETCURRENTDOCINDEX, 0, view));
  }

  bool darkMode() override { return sendToHost(npp::NPPM_ISDARKMODEENABLED) != 0; }

  int currentView() override { return currentScintillaView(); }
};

HostDocuments editor;

}  // namespace

EditorDocuments& hostDocuments() { return editor; }

void bindBufferIds() { bindOpenDocuments(openDocuments(editor)); }
std::vector<OpenDocument> hostOpenDocuments() { return openDocuments(editor); }
bool mergeOpenDocuments(const std::vector<OpenDocument>& documents, std::vector<AddedDocument>* added) {
  return reconcileWithOpenDocuments(documents, vData.sessionFiles, added);
}
bool mergeOpenDocuments(std::vector<AddedDocument>* added) {
  return mergeOpenDocuments(hostOpenDocuments(), added);
}

}  // namespace quorvel
