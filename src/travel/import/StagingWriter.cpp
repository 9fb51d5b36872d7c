#include "travel/import/StagingWriter.h"

#include <QStringList>

#include <algorithm>

namespace tarvik::travel::import {

StagedRow::StagedRow(const RecordLayout &layout, const Record &record, qint64 uploadNo,
                     const QString &fileName)
    : layout_(&layout), line_(record.line) {
    values_.reserve(qsizetype(layout.fields.size() + layout.continuation.size()));
    for (const Field &field : layout.fields)
        values_ << fieldValue(field, record.text, uploadNo, fileName);
    for (size_t i = 0; i < layout.continuation.size(); ++i)
        values_ << QVariant();
}

void StagedRow::continueWith(const Record &record) {
    const qsizetype first = qsizetype(layout_->fields.size());
    for (size_t i = 0; i < layout_->continuation.size(); ++i)
        values_[first + qsizetype(i)] = fieldValue(layout_->continuation[i], record.text, 0, {});
    line_ = record.line;
}

void StagedRow::continueColumnWith(int index, const Record &record) {
    values_[qsizetype(layout_->fields.size()) + index] = trimSpaces(record.text);
    line_ = record.line;
}

void StagedRow::setValue(const char *column, const QVariant &value) {
    for (size_t i = 0; i < layout_->fields.size(); ++i)
        if (qstrcmp(layout_->fields[i].column, column) == 0) {
            values_[qsizetype(i)] = value;
            return;
        }
}

StagingWriter::StagingWriter(const platform::Db &db) : db_(db) {}

bool keepsRowOrder(const char *table) {
    static const QStringList ordered{QStringLiteral("GalPassenger"), QStringLiteral("GalA04"),
                                     QStringLiteral("GalA07"),       QStringLiteral("GalA08"),
                                     QStringLiteral("SabreM1"),      QStringLiteral("SabreM2"),
                                     QStringLiteral("SabreM3"),      QStringLiteral("SabreM4"),
                                     QStringLiteral("SabreM5"),      QStringLiteral("SabreM9")};
    return ordered.contains(QLatin1String(table));
}

namespace {

// Rows of one multi-row statement: at most this many, and a power of two, so a table is written
// with a few statement texts that stay prepared.
constexpr size_t maxRowsPerStatement = 64;
// Far below both back ends' limit on bound values in one statement.
constexpr size_t maxValuesPerStatement = 8000;

// Whether the statement gives the column the first upload number drawn plus the row's value.
bool fromExpression(const Field &field, const QString &uploadNumber) {
    return field.kind == FieldKind::UploadNo && !uploadNumber.isEmpty();
}

QString insertText(const RecordLayout &layout, size_t rows, const QString &uploadNumber) {
    QStringList columns;
    QStringList marks;
    for (const auto *fields : {&layout.fields, &layout.continuation})
        for (const Field &field : *fields) {
            columns << QLatin1String(field.column);
            marks << (fromExpression(field, uploadNumber) ? uploadNumber + QStringLiteral(" + ?")
                                                          : QStringLiteral("?"));
        }
    if (keepsRowOrder(layout.table)) {
        columns << QStringLiteral("SEQNO");
        marks << QStringLiteral("?");
    }
    const QString row = QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    QStringList values;
    values.fill(row, qsizetype(rows));
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(QLatin1String(layout.table), columns.join(QStringLiteral(", ")),
             values.join(QStringLiteral(", ")));
}

size_t chunkSize(size_t remaining, size_t columns) {
    const size_t limit =
        std::max<size_t>(1, std::min(maxRowsPerStatement, maxValuesPerStatement / columns));
    size_t n = 1;
    while (n * 2 <= std::min(remaining, limit))
        n *= 2;
    return n;
}

} // namespace

const QString &StagingWriter::insertStatement(const RecordLayout &layout, size_t rows,
                                              const QString &uploadNumber) {
    QString &text = statements_[{&layout, rows, uploadNumber}];
    if (text.isEmpty())
        text = insertText(layout, rows, uploadNumber);
    return text;
}

platform::BoundStatement StagingWriter::statement(const RecordLayout &layout,
                                                  const std::vector<StagedRow> &rows, size_t first,
                                                  size_t count, const QString &uploadNumber) {
    QVariantList values;
    const bool ordered = keepsRowOrder(layout.table);
    values.reserve(qsizetype(count * (layout.fields.size() + layout.continuation.size() + 1)));
    for (size_t i = first; i < first + count; ++i) {
        values << rows[i].values();
        if (ordered)
            values << rows[i].seqNo();
    }
    return {insertStatement(layout, count, uploadNumber), std::move(values)};
}

void StagingWriter::insert(StagedRow row) {
    row.setSeqNo(++nextSeqNo_);
    if (rowByRow_) {
        try {
            const platform::BoundStatement one = statement(row.layout(), {row}, 0, 1);
            db_.exec(one.sql, one.params);
            ++rowsWritten_;
        } catch (const platform::DbError &e) {
            throw RefusedRow(e, row.line());
        }
        return;
    }
    for (auto &[layout, rows] : waiting_)
        if (layout == &row.layout()) {
            rows.push_back(std::move(row));
            return;
        }
    const RecordLayout *layout = &row.layout();
    waiting_.emplace_back(layout, std::vector<StagedRow>{std::move(row)});
}

std::vector<platform::BoundStatement> StagingWriter::takeWaiting(const QString &uploadNumber) {
    // Cleared first: a refused statement leaves nothing waiting for the next file.
    auto tables = std::move(waiting_);
    waiting_.clear();
    std::vector<platform::BoundStatement> inserts;
    for (const auto &[layout, rows] : tables) {
        const size_t columns = layout->fields.size() + layout->continuation.size() + 1;
        for (size_t done = 0; done < rows.size();) {
            const size_t n = chunkSize(rows.size() - done, columns);
            inserts.push_back(statement(*layout, rows, done, n, uploadNumber));
            done += n;
        }
        waitingRows_ += int(rows.size());
    }
    return inserts;
}

void StagingWriter::flush() {
    waitingRows_ = 0;
    db_.execAll(takeWaiting({}));
    rowsWritten_ += waitingRows_;
}

qint64 StagingWriter::flushDrawing(const platform::dialect::KeptValue &uploadNumbers) {
    waitingRows_ = 0;
    const std::vector<platform::Row> drawn = db_.rowsThen(
        uploadNumbers.keep.sql, uploadNumbers.keep.params, takeWaiting(uploadNumbers.value));
    rowsWritten_ += waitingRows_;
    // No year row to draw from (rows, if any, were refused for want of their number): the draw
    // on its own says so when the file is read again.
    if (drawn.empty())
        throw platform::DbError(QStringLiteral("No upload number was drawn."),
                                uploadNumbers.keep.sql);
    return drawn.front().integer(QStringLiteral("KeptValue"));
}

namespace {

// One attempt at a file, in its own transaction; returns the upload number drawn.
qint64 stageAll(StagingWriter &writer, const std::vector<Record> &records,
                const UploadNumbers &numbers, const std::function<void(qint64)> &start,
                const std::function<void(const Record &)> &stageRecord,
                const std::function<void()> &finish, int &line) {
    const auto stageRecords = [&] {
        for (const Record &record : records) {
            line = record.line;
            if (!record.text.isEmpty())
                stageRecord(record);
        }
        finish();
    };
    // The rows go with the draw of their number, which they take on the server.
    if (const auto drawn =
            numbers.withRows && !writer.rowByRow() ? numbers.withRows(1) : std::nullopt) {
        start(0);
        stageRecords();
        return writer.flushDrawing(*drawn);
    }
    // A file whose connection was lost is read again whole (below), so its BEGIN can wait for the
    // upload number's draw and go with it.
    platform::Transaction tx(writer.db(), platform::Transaction::Begin::WithNextStatement);
    const qint64 uploadNo = numbers.draw();
    start(uploadNo);
    stageRecords();
    writer.flush();
    tx.commit();
    return uploadNo;
}

// Leaves the writer as a new file finds it, however the file ended.
struct WriterReset {
    StagingWriter &writer;
    ~WriterReset() {
        writer.discard();
        writer.setRowByRow(false);
    }
};

StagedFile stageInOneTransaction(StagingWriter &writer, const std::vector<Record> &records,
                                 const UploadNumbers &numbers,
                                 const std::function<void(qint64)> &start,
                                 const std::function<void(const Record &)> &stageRecord,
                                 const std::function<void()> &finish) {
    StagedFile staged;
    WriterReset reset{writer};
    int rowsBefore = writer.rowsWritten();
    int line = 0;
    qint64 uploadNo = 0;
    const auto refused = [&](int failedLine, const QString &error) {
        staged.result = StagedFile::Result::Refused;
        staged.failedLine = failedLine;
        staged.error = error;
        return staged;
    };
    try {
        uploadNo = stageAll(writer, records, numbers, start, stageRecord, finish, line);
    } catch (const platform::DbError &) {
        // A multi-row statement does not say which of its rows was refused: the file is read
        // again row by row, which names the line (or the transaction's own failure).
        writer.discard();
        writer.setRowByRow(true);
        rowsBefore = writer.rowsWritten();
        try {
            uploadNo = stageAll(writer, records, numbers, start, stageRecord, finish, line);
        } catch (const RefusedRow &e) {
            return refused(e.line(), e.message());
        } catch (const platform::DbError &e) {
            return refused(line, e.message());
        }
    }
    staged.uploadNumbers << uploadNo;
    staged.rows = writer.rowsWritten() - rowsBefore;
    staged.result =
        staged.rows > 0 ? StagedFile::Result::Stored : StagedFile::Result::NothingStored;
    return staged;
}

StagedFile notDrawn(const QString &why) {
    StagedFile staged;
    staged.result = StagedFile::Result::NotDrawn;
    staged.error = why;
    return staged;
}

// What a staged file is reported as: Empty where the reader says so.
StagedFile reported(StagedFile staged, bool reportedEmpty) {
    if (reportedEmpty && staged.result != StagedFile::Result::Refused &&
        staged.result != StagedFile::Result::NotDrawn)
        staged.result = StagedFile::Result::Empty;
    return staged;
}

} // namespace

StagedFile StagingReader::stage(const QByteArray &bytes, const QString &fileName) {
    return stageFiles({{bytes, fileName}}).front();
}

std::vector<StagedFile> StagingReader::stageFiles(const std::vector<BookingFile> &files) {
    std::vector<StagedFile> staged(files.size());
    std::vector<ReadFile> read;
    std::vector<size_t> toStage;
    read.reserve(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        read.push_back(this->read(files[i].bytes));
        if (read.back().outcome)
            staged[i] = *read.back().outcome;
        else
            toStage.push_back(i);
    }
    if (toStage.size() > 1 && stageTogether(read, files, toStage, staged))
        return staged;
    for (const size_t i : toStage)
        staged[i] = stageAlone(read[i], files[i].name);
    return staged;
}

StagedFile StagingReader::stageAlone(const ReadFile &file, const QString &fileName) {
    std::unique_ptr<FileRows> rows;
    try {
        return reported(stageInOneTransaction(
                            writer_, file.records, uploadNumbers_,
                            [&](qint64 uploadNo) { rows = rowsOf(writer_, uploadNo, fileName); },
                            [&](const Record &r) { rows->stageRecord(r); },
                            [&] { rows->finish(); }),
                        file.reportedEmpty);
    } catch (const platform::UserError &e) {
        // A row the database refuses is reported as the file's; this is the upload number's.
        return notDrawn(e.message());
    }
}

bool StagingReader::stageTogether(const std::vector<ReadFile> &read,
                                  const std::vector<BookingFile> &files,
                                  const std::vector<size_t> &which,
                                  std::vector<StagedFile> &staged) {
    WriterReset reset{writer_};
    std::vector<qint64> numbers;
    std::vector<qint64> rowsOfFile;
    const auto stageEach = [&](const std::function<qint64(size_t place)> &uploadNo) {
        for (size_t place = 0; place < which.size(); ++place) {
            const qint64 before = writer_.rowsTaken();
            numbers.push_back(uploadNo(place));
            const std::unique_ptr<FileRows> rows =
                rowsOf(writer_, numbers.back(), files[which[place]].name);
            for (const Record &record : read[which[place]].records)
                if (!record.text.isEmpty())
                    rows->stageRecord(record);
            rows->finish();
            rowsOfFile.push_back(writer_.rowsTaken() - before);
        }
    };
    try {
        if (const auto drawn = uploadNumbers_.withRows ? uploadNumbers_.withRows(int(which.size()))
                                                       : std::nullopt) {
            // A file's rows hold its place among the files: its number is the first drawn plus
            // that.
            stageEach([](size_t place) { return qint64(place); });
            const qint64 first = writer_.flushDrawing(*drawn);
            for (qint64 &number : numbers)
                number += first;
        } else {
            platform::Transaction tx(writer_.db(), platform::Transaction::Begin::WithNextStatement);
            stageEach([&](size_t) { return uploadNumbers_.draw(); });
            writer_.flush();
            tx.commit();
        }
    } catch (const platform::UserError &) {
        // Each file again alone: a refused one names its line, the others go in; a number
        // that cannot be drawn is reported for each.
        return false;
    }
    for (size_t place = 0; place < which.size(); ++place) {
        StagedFile &file = staged[which[place]];
        file.uploadNumbers = {numbers[place]};
        file.rows = int(rowsOfFile[place]);
        file.result =
            file.rows > 0 ? StagedFile::Result::Stored : StagedFile::Result::NothingStored;
        file = reported(file, read[which[place]].reportedEmpty);
    }
    return true;
}

} // namespace tarvik::travel::import
