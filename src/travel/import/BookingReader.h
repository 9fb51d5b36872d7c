#pragma once

#include <QByteArray>
#include <QList>
#include <QLoggingCategory>
#include <QString>
#include <functional>

namespace tarvik::travel::import {

Q_DECLARE_LOGGING_CATEGORY(logImport)

// Draws the next upload number (GetNextNumber "UPLOADNO" in the program).
using UploadNumbers = std::function<qint64()>;

// What staging one booking file came to.
struct StagedFile {
    enum class Result {
        Stored,        // rows committed
        Empty,         // an empty file: nothing to stage
        NothingStored, // a file with text but no row to stage in it
        Refused,       // the database refused a row: nothing of the file stays staged
        Incomplete     // not a whole booking file (cut short, no header): nothing staged
    };
    Result result = Result::Empty;
    int rows = 0;                // rows inserted
    QList<qint64> uploadNumbers; // drawn for the file; none when refused (it went back)
    int failedLine = 0;          // Refused: the file line of the refused row
    QString error;               // Refused: the database's message; Incomplete: what is wrong
};

// A reservation system's reader: a file's bytes in, staging rows out. Each file is read with
// fresh continuation state in one transaction that also draws its upload number, so every row
// of it and its number are committed together or none.
class BookingReader {
public:
    virtual ~BookingReader() = default;
    // "MIR" or "FIL": the booking files' extension, also the word of the messages.
    virtual QString fileKind() const = 0;
    virtual StagedFile stage(const QByteArray &bytes, const QString &fileName) = 0;
    // Why the bytes are not a whole booking file of this kind ("" when they are, or hold no
    // record at all): a file copied while the reservation system still writes it is refused
    // whole rather than staged in part. stage() refuses such a file before it draws a number.
    virtual QString incompleteReason(const QByteArray &bytes) const = 0;
};

} // namespace tarvik::travel::import
