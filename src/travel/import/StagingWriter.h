#pragma once

#include "platform/Db.h"
#include "travel/import/BookingReader.h"
#include "travel/import/StagingLayouts.h"

#include <QVariantList>
#include <functional>
#include <map>
#include <optional>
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
    // Drops the rows still waiting (after a failure).
    void discard() { waiting_.clear(); }
    void setRowByRow(bool rowByRow) { rowByRow_ = rowByRow; }
    const platform::Db &db() const { return db_; }
    // Rows inserted since the writer was made.
    int rowsWritten() const { return rowsWritten_; }

private:
    platform::BoundStatement statement(const RecordLayout &layout,
                                       const std::vector<StagedRow> &rows, size_t first,
                                       size_t count);
    const QString &insertStatement(const RecordLayout &layout, size_t rows);
    platform::Db db_;
    // The statement texts by table and number of rows, built once for the writer's life.
    std::map<std::pair<const RecordLayout *, size_t>, QString> statements_;
    // Per table, in the order the tables first came.
    std::vector<std::pair<const RecordLayout *, std::vector<StagedRow>>> waiting_;
    bool rowByRow_ = false;
    int rowsWritten_ = 0;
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

// What both readers share: a writer kept for the reader's life and the upload numbers.
class StagingReader : public BookingReader {
protected:
    StagingReader(const platform::Db &db, UploadNumbers uploadNumbers)
        : writer_(db), uploadNumbers_(std::move(uploadNumbers)) {}

    // Stages a file's records in one transaction that first draws its upload number, through a
    // File: the reader's state of one file, made of (writer, upload number, file name), with
    // stageRecord(record) and finish().
    template <typename File>
    StagedFile stageFile(const std::vector<Record> &records, const QString &fileName);

private:
    StagingWriter writer_;
    UploadNumbers uploadNumbers_;
};

// Stages one file's records in one transaction: `start` draws the upload number (and makes the
// file's state), `stageRecord` runs for each non-empty record in order, `finish` after the last
// (to write rows still waiting for continuations). A refused row rolls everything of the file
// back, its number too, and is reported with its line.
StagedFile stageInOneTransaction(StagingWriter &writer, const std::vector<Record> &records,
                                 const std::function<qint64()> &start,
                                 const std::function<void(const Record &)> &stageRecord,
                                 const std::function<void()> &finish);

template <typename File>
StagedFile StagingReader::stageFile(const std::vector<Record> &records, const QString &fileName) {
    std::optional<File> file;
    return stageInOneTransaction(
        writer_, records,
        [&] {
            const qint64 uploadNo = uploadNumbers_();
            file.emplace(writer_, uploadNo, fileName);
            return uploadNo;
        },
        [&](const Record &r) { file->stageRecord(r); }, [&] { file->finish(); });
}

} // namespace tarvik::travel::import
