// Plain versions of the first-show merge and the binding of open documents, written step by step
// as the behaviour is defined: a whole-tree search per document, a walk of the whole session
// list per entry, one removal and order shift at a time. Slow on purpose; the differential test
// holds the real ones to them.
#pragma once

#include "model/tree.h"
#include "sync/merge.h"

#include <vector>

namespace quorvel::reference {

void reconcileWithSession(std::vector<VFile>& sessionFiles);
void bindOpenDocuments(const std::vector<OpenDocument>& documents);

}  // namespace quorvel::reference
