#pragma once

#include "travel/import/StagingWriter.h"

#include <optional>

namespace tarvik::travel::import {

// A back-office remark: an "M9" text that starts "QEL/", whose next five "/" parts are the
// customer's user code, the arrival point, the customer's reference, the branch and the cost
// centre ("QEL/C012/NYC/PO-77//12"); missing parts are empty, each part is trimmed and cut to
// its staging column (ac, FD, PO, BR, CC). None for any other text.
struct BackOfficeRemark {
    QString customer, arrivalPoint, reference, branch, costCentre;
};
std::optional<BackOfficeRemark> backOfficeRemark(const QString &remark);

// Sabre booking files ("*.fil"): one record per line, tagged by its first two characters, one
// upload number per file (an empty file too), drawn in the transaction that stages the file.
//
//     SabreReader reader(db, numbers);
//     StagedFile staged = reader.stage(bytes, "BOOKING1.FIL");
//
// "AA" with its fixed fields (the booking's day, 01 to 31, at 3 and its month, JAN to DEC, at 5;
// any other "AA" line is untagged text) gives a SabreHeader row and a SabreM0 row (the short
// layout when character 14 is the digit 5, the full one otherwise); "M3" takes layout 1 or 3 by the
// digit of character 5, the other layout for any other character; "M1" and "M2" start a
// continuation: the next five (M1) and eleven (M2) untagged lines fill the continuation columns of
// that row, one column a line. "M4" to "M7" and "M9" are one row each; an "M9" back-office
// remark also fills SabreM9's Qel ("QEL"), ac, FD, PO, BR and CC, and an "HHT" hotel line of
// layout 3 keeps its details in IU3VR4 (36 to the end). Empty lines are skipped;
// reading stops at the first row the database refuses and the transaction is rolled back.
class SabreReader : public StagingReader {
public:
    SabreReader(const platform::Db &db, UploadNumbers uploadNumbers)
        : StagingReader(db, std::move(uploadNumbers)) {}

    QString fileKind() const override { return QStringLiteral("FIL"); }
    // A whole file: its last line ends, it holds a passenger ("M1") line, its first line is its
    // "AA" header, and each record count that a full-layout header declares (three digits a tag,
    // M1 to M9 and MA, from character 187; blank declares nothing) is the number of lines of that
    // tag. End-of-file bytes (0x1A) a transfer left after the last line are no part of it.
    QString incompleteReason(const QByteArray &bytes) const override;

protected:
    ReadFile read(const QByteArray &bytes) const override;
    std::unique_ptr<FileRows> rowsOf(StagingWriter &writer, qint64 uploadNo,
                                     const QString &fileName) const override;
};

} // namespace tarvik::travel::import
