#pragma once

#include "platform/Db.h"
#include "travel/import/BookingReader.h"
#include "travel/import/StagingLayouts.h"

#include <QVariantList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace tarvik::travel::import {

// One staging row being built: the values of its layout's columns (fields, then continuation
// columns), the file line that last changed it, so a refusal names that line.
class StagedRow {
public:
    StagedRow(const RecordLayout &layout, const Record &record, qint64 uploadNo,
              const QString &fileName);

    const RecordLayout &layout() const { return *layout_; }
    const QVariantList &values() const { return values_; }
    int line() const { return line_; }

    // Fills the continuation columns from an untagged record: every one of them (Galileo), or
    // only the one at `index` with the whole record, spaces trimmed (Sabre).
    void continueWith(const Record &record);
    void continueColumnWith(int index, const Record &record);
    // A value the reader works out from the record itself, by its column name.
    void setValue(const char *column, const QVariant &value);

    // The row's place among the rows the writer took (SEQNO of the tables paired by position).
    qint64 seqNo() const { return seqNo_; }
    void setSeqNo(qint64 seqNo) { seqNo_ = seqNo; }

private:
    const RecordLayout *layout_;
    QVariantList values_;
    int line_;
    qint64 seqNo_ = 0;
};

// Whether the table keeps its rows' order in SEQNO: rows that are paired by position with the
// rows of another table (a passenger with its fare) are read back in the order of the file.
bool keepsRowOrder(const char *table);

// Writes staging rows: they wait per table and go in multi-row statements at flush() (every
// value bound), sent together, so a file costs a few statements and one round trip to a server
// rather than one a row; row by row, each goes
// at once and a refusal names its line. A refusal throws platform::DbError with the server's
// message (RefusedRow row by row).
class StagingWriter {
public:
    explicit StagingWriter(const platform::Db &db);

    void insert(StagedRow row);
    // Writes the rows still waiting; the caller's transaction must be open.
    void flush();
    // Writes the rows still waiting, with the statement that draws their upload numbers before
    // them, in a transaction of their own (one round trip to a server); a row's upload number
    // column takes the first number drawn plus what the row holds there. Returns that number.
    qint64 flushDrawing(const platform::dialect::KeptValue &uploadNumbers);
    // Drops the rows still waiting (after a failure).
    void discard() { waiting_.clear(); }
    void setRowByRow(bool rowByRow) { rowByRow_ = rowByRow; }
    bool rowByRow() const { return rowByRow_; }
    const platform::Db &db() const { return db_; }
    // Rows inserted since the writer was made.
    int rowsWritten() const { return rowsWritten_; }
    // Rows taken since the writer was made, written or waiting.
    qint64 rowsTaken() const { return nextSeqNo_; }

private:
    // `uploadNumber`: the expression the upload number columns take; bound from the rows when
    // empty.
    platform::BoundStatement statement(const RecordLayout &layout,
                                       const std::vector<StagedRow> &rows, size_t first,
                                       size_t count, const QString &uploadNumber = {});
    const QString &insertStatement(const RecordLayout &layout, size_t rows,
                                   const QString &uploadNumber);
    std::vector<platform::BoundStatement> takeWaiting(const QString &uploadNumber);
    platform::Db db_;
    // The statement texts by table, number of rows and upload number expression, built once for
    // the writer's life.
    std::map<std::tuple<const RecordLayout *, size_t, QString>, QString> statements_;
    // Per table, in the order the tables first came.
    std::vector<std::pair<const RecordLayout *, std::vector<StagedRow>>> waiting_;
    bool rowByRow_ = false;
    int rowsWritten_ = 0;
    int waitingRows_ = 0;  // taken by the statements being sent
    qint64 nextSeqNo_ = 0; // rises for the writer's life: order within any one upload
};

// A row the database refused, with the file line that made it.
class RefusedRow : public platform::DbError {
public:
    RefusedRow(const platform::DbError &error, int line)
        : platform::DbError(error.message(), error.statement()), line_(line) {}
    int line() const { return line_; }

private:
    int line_;
};

// The rows of one file as its records come: stageRecord() for each non-empty record in order,
// finish() after the last (to write rows still waiting for continuations).
class FileRows {
public:
    virtual ~FileRows() = default;
    virtual void stageRecord(const Record &record) = 0;
    virtual void finish() = 0;
};

// What both readers share: a writer kept for the reader's life and the upload numbers. Each file
// is staged in one transaction that also draws its number; the files of one stageFiles() call go
// together in one transaction (and one round trip where the numbers can be drawn with the rows),
// and each of them again alone when that fails.
class StagingReader : public BookingReader {
public:
    StagedFile stage(const QByteArray &bytes, const QString &fileName) final;
    std::vector<StagedFile> stageFiles(const std::vector<BookingFile> &files) final;

protected:
    StagingReader(const platform::Db &db, UploadNumbers uploadNumbers)
        : writer_(db), uploadNumbers_(std::move(uploadNumbers)) {}

    // A file as the reader finds it: its records to stage, or what it came to without a number
    // (incomplete, or nothing to stage); a staged file may still be reported Empty.
    struct ReadFile {
        std::vector<Record> records;
        std::optional<StagedFile> outcome;
        bool reportedEmpty = false;
    };
    virtual ReadFile read(const QByteArray &bytes) const = 0;
    // The file's state while its records are staged under `uploadNo`.
    virtual std::unique_ptr<FileRows> rowsOf(StagingWriter &writer, qint64 uploadNo,
                                             const QString &fileName) const = 0;

private:
    StagedFile stageAlone(const ReadFile &file, const QString &fileName);
    // The files at `which` in one transaction; false (nothing staged) when that failed.
    bool stageTogether(const std::vector<ReadFile> &read, const std::vector<BookingFile> &files,
                       const std::vector<size_t> &which, std::vector<StagedFile> &staged);

    StagingWriter writer_;
    UploadNumbers uploadNumbers_;
};

} // namespace tarvik::travel::import
