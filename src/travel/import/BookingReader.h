#pragma once

#include "platform/Dialect.h"

#include <QByteArray>
#include <QList>
#include <QLoggingCategory>
#include <QString>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace tarvik::travel::import {

Q_DECLARE_LOGGING_CATEGORY(logImport)

// Draws upload numbers (GetNextNumber "UPLOADNO" in the program): `draw` the next on its own
// and, where the back end can, `withRows(count)` the next `count` in a row as a statement sent
// with the files' rows, whose statements take the first from it on the server (one round trip for
// them all); none when it cannot.
struct UploadNumbers {
    using DrawWithRows = std::function<std::optional<platform::dialect::KeptValue>(int count)>;
    template <typename Draw>
    requires std::is_invocable_r_v<qint64, Draw &> UploadNumbers(Draw draw,
                                                                 DrawWithRows withRows = {})
        : draw(std::move(draw)), withRows(std::move(withRows)) {}
    std::function<qint64()> draw;
    DrawWithRows withRows;
};

// What staging one booking file came to.
struct StagedFile {
    enum class Result {
        Stored,        // rows committed
        Empty,         // an empty file: nothing to stage
        NothingStored, // a file with text but no row to stage in it
        Refused,       // the database refused a row: nothing of the file stays staged
        Incomplete,    // not a whole booking file (cut short, no header): nothing staged
        NotDrawn       // no upload number could be drawn (error says why): nothing staged
    };
    Result result = Result::Empty;
    int rows = 0;                // rows inserted
    QList<qint64> uploadNumbers; // drawn for the file; none when refused (it went back)
    int failedLine = 0;          // Refused: the file line of the refused row
    QString error; // Refused: the database's message; Incomplete: what is wrong; NotDrawn: why
};

// A booking file's bytes and its name without its directory.
struct BookingFile {
    QByteArray bytes;
    QString name;
};

// A reservation system's reader: a file's bytes in, staging rows out. Each file is read with
// fresh continuation state in a transaction that also draws its upload number, so every row of
// it and its number are committed together or none.
class BookingReader {
public:
    virtual ~BookingReader() = default;
    // "MIR" or "FIL": the booking files' extension, also the word of the messages.
    virtual QString fileKind() const = 0;
    virtual StagedFile stage(const QByteArray &bytes, const QString &fileName) = 0;
    // Stages the files in order as stage() does each. A reader may commit several in one
    // transaction, to save round trips and commits; each is still staged whole or not at all (a
    // failure there stages each of them again alone) and their numbers follow the files' order.
    virtual std::vector<StagedFile> stageFiles(const std::vector<BookingFile> &files) {
        std::vector<StagedFile> staged;
        for (const BookingFile &file : files)
            staged.push_back(stage(file.bytes, file.name));
        return staged;
    }
    // Why the bytes are not a whole booking file of this kind ("" when they are, or hold no
    // record at all): a file copied while the reservation system still writes it is refused
    // whole rather than staged in part. stage() refuses such a file before it draws a number.
    virtual QString incompleteReason(const QByteArray &bytes) const = 0;
};

} // namespace tarvik::travel::import
