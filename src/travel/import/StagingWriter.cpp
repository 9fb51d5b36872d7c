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

QString insertText(const RecordLayout &layout, size_t rows) {
    QStringList columns;
    for (const Field &field : layout.fields)
        columns << QLatin1String(field.column);
    for (const Field &field : layout.continuation)
        columns << QLatin1String(field.column);
    if (keepsRowOrder(layout.table))
        columns << QStringLiteral("SEQNO");
    QStringList marks;
    marks.fill(QStringLiteral("?"), columns.size());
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

const QString &StagingWriter::insertStatement(const RecordLayout &layout, size_t rows) {
    QString &text = statements_[{&layout, rows}];
    if (text.isEmpty())
        text = insertText(layout, rows);
    return text;
}

platform::BoundStatement StagingWriter::statement(const RecordLayout &layout,
                                                  const std::vector<StagedRow> &rows, size_t first,
                                                  size_t count) {
    QVariantList values;
    const bool ordered = keepsRowOrder(layout.table);
    values.reserve(qsizetype(count * (layout.fields.size() + layout.continuation.size() + 1)));
    for (size_t i = first; i < first + count; ++i) {
        values << rows[i].values();
        if (ordered)
            values << rows[i].seqNo();
    }
    return {insertStatement(layout, count), std::move(values)};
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

void StagingWriter::flush() {
    // Cleared first: a refused statement leaves nothing waiting for the next file.
    auto tables = std::move(waiting_);
    waiting_.clear();
    std::vector<platform::BoundStatement> inserts;
    int count = 0;
    for (const auto &[layout, rows] : tables) {
        const size_t columns = layout->fields.size() + layout->continuation.size() + 1;
        for (size_t done = 0; done < rows.size();) {
            const size_t n = chunkSize(rows.size() - done, columns);
            inserts.push_back(statement(*layout, rows, done, n));
            done += n;
        }
        count += int(rows.size());
    }
    db_.execAll(inserts);
    rowsWritten_ += count;
}

namespace {

// One attempt at a file, in its own transaction; returns the upload number drawn.
qint64 stageAll(StagingWriter &writer, const std::vector<Record> &records,
                const std::function<qint64()> &start,
                const std::function<void(const Record &)> &stageRecord,
                const std::function<void()> &finish, int &line) {
    // A file whose connection was lost is read again whole (below), so its BEGIN can wait for the
    // upload number's draw and go with it.
    platform::Transaction tx(writer.db(), platform::Transaction::Begin::WithNextStatement);
    const qint64 uploadNo = start();
    for (const Record &record : records) {
        line = record.line;
        if (!record.text.isEmpty())
            stageRecord(record);
    }
    finish();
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

} // namespace

StagedFile stageInOneTransaction(StagingWriter &writer, const std::vector<Record> &records,
                                 const std::function<qint64()> &start,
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
        uploadNo = stageAll(writer, records, start, stageRecord, finish, line);
    } catch (const platform::DbError &) {
        // A multi-row statement does not say which of its rows was refused: the file is read
        // again row by row, which names the line (or the transaction's own failure).
        writer.discard();
        writer.setRowByRow(true);
        rowsBefore = writer.rowsWritten();
        try {
            uploadNo = stageAll(writer, records, start, stageRecord, finish, line);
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

} // namespace tarvik::travel::import
