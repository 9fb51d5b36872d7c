#pragma once

#include "travel/import/StagingWriter.h"

namespace tarvik::travel::import {

// Galileo booking files ("*.mir"): fixed-width records, one booking per file. Each file is one
// batch under one upload number (none for a file without records), staged whole or not at all.
//
//     GalileoReader reader(db, numbers);
//     StagedFile staged = reader.stage(bytes, "BOOKING1.MIR");
//
// A record is classified by its tag ("T5", "A02", "A04", "A07", "A08", "A09", "A12", "A14",
// "A15", case-sensitive); any other record continues the last tag of the same file: records 2
// to 5 after "T5" are the header rows 2 to 5, an "A02" continuation is a GalPassenger1 row, and
// an "A07" or "A09" continuation fills the continuation columns of the latest GalA07 or GalA09
// row. Empty records are skipped but keep their line number. Reading stops at the first row the
// database refuses; the transaction is then rolled back.
//
// A file with records must begin with its header record, a "T5" record that declares the file's
// size (T50SIZE, five digits; 0 declares none). A file without it; a file of CR line ends, as the
// reservation system writes them, whose size is not the declared one; a copy with line feeds
// shorter than declared (each line end counted as the two bytes it may have been written with); a
// file whose last record has no line end; and a file without a passenger ("A02") are Incomplete:
// nothing of it is staged and no number drawn. End-of-file bytes (0x1A) and extra line ends that a
// transfer left after the last record are no part of the file: neither read nor counted.
// Why the bytes are not a whole Galileo booking file, as above ("" when they are).
QString galileoIncompleteReason(const QByteArray &bytes);

class GalileoReader : public StagingReader {
public:
    GalileoReader(const platform::Db &db, UploadNumbers uploadNumbers)
        : StagingReader(db, std::move(uploadNumbers)) {}

    QString fileKind() const override { return QStringLiteral("MIR"); }
    QString incompleteReason(const QByteArray &bytes) const override;

protected:
    ReadFile read(const QByteArray &bytes) const override;
    std::unique_ptr<FileRows> rowsOf(StagingWriter &writer, qint64 uploadNo,
                                     const QString &fileName) const override;
};

} // namespace tarvik::travel::import
