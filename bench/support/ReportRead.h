#pragma once

#include "reports/engine/PagedReportModel.h"

// The two ways a paged report's rows are read to the end, counted: as copy, export and print read
// them (readAllRows), and block after block as the window's grid reads them when scrolled down.
namespace tarvik::bench {

inline qint64 readWholeCounting(reports::engine::ReportRowSource &source) {
    qint64 rows = 0;
    reports::engine::readAllRows(source, [&](const reports::engine::ReportRow &) {
        ++rows;
        return true;
    });
    return rows;
}

inline qint64 readBlockByBlock(reports::engine::ReportRowSource &source) {
    qint64 rows = 0;
    QVariant key;
    do {
        reports::engine::ReportRowSource::Block block = source.read(key);
        rows += qint64(block.rows.size());
        key = std::move(block.next);
    } while (key.isValid());
    return rows;
}

} // namespace tarvik::bench
