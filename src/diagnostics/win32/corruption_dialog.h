// The corruption report dialog (resource 148): the trees before and after a faulty change,
// anonymised, and the two ways of sending a report, both of which only hand a link to the system.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "diagnostics/report.h"
#include "model/tree.h"

namespace quorvel {

// Makes the trees and orders the report state and runs the dialog modally over the host window
// until it closes. Gives the dialog result: 1 after Close or Esc, 0 after a report was handed
// on, -1 when the dialog could not be created.
INT_PTR openCorruptionReport(const Coffer& before, const Coffer& after, std::int32_t oldOrder,
                             std::int32_t newOrder);

// Where a finished link goes; by default to ShellExecuteW "open". Tests record it instead, so
// that no browser or mail program is started. Gives the previous opener; null restores the
// default.
using LinkOpener = void (*)(const std::wstring& link);
LinkOpener setLinkOpener(LinkOpener opener);

// The compressor the send actions use; by default the system's (Cabinet.dll). Gives the
// previous one; null restores the default. The caller keeps the object alive while it is set.
ReportCompressor* setReportCompressor(ReportCompressor* compressor);

}  // namespace quorvel
