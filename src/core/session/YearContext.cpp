/*
 * Maps a base table name to its table for the context's year, and takes the open year from the
 * run-time state.
 */
#include "core/session/YearContext.h"

#include "core/session/RunTimeState.h"
#include "platform/Dialect.h"

namespace tarvik::core::inline session {

QString YearContext::table(const QString &base) const {
    return platform::dialect::yearTable(base, yearId);
}

YearContext YearContext::fromRunTime() {
    const RunTimeState &s = rt();
    return {s.vsYEARID, s.vdSDATE, s.vdEDATE, s.vdReportTo};
}

} // namespace tarvik::core::inline session
