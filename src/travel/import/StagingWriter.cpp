#include "travel/import/StagingWriter.h"

#include <QSqlError>
#include <QStringList>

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

StagingWriter::StagingWriter(const platform::Db &db) : db_(db) {}

StagingWriter::~StagingWriter() = default;

namespace {

QString insertStatement(const RecordLayout &layout) {
    QStringList columns;
    for (const Field &field : layout.fields)
        columns << QLatin1String(field.column);
    for (const Field &field : layout.continuation)
        columns << QLatin1String(field.column);
    QStringList marks;
    marks.fill(QStringLiteral("?"), columns.size());
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(QLatin1String(layout.table), columns.join(QStringLiteral(", ")),
             marks.join(QStringLiteral(", ")));
}

[[noreturn]] void refuse(const QSqlQuery &query, const QString &sql) {
    const QSqlError error = query.lastError();
    const QString message = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    throw platform::DbError(message.trimmed(), sql);
}

} // namespace

QSqlQuery &StagingWriter::statement(const RecordLayout &layout) {
    auto found = statements_.find(&layout);
    if (found != statements_.end())
        return *found->second;
    auto query = std::make_unique<QSqlQuery>(db_.database());
    const QString sql = insertStatement(layout);
    if (!query->prepare(sql))
        refuse(*query, sql);
    return *statements_.emplace(&layout, std::move(query)).first->second;
}

void StagingWriter::insert(const StagedRow &row) {
    try {
        QSqlQuery &query = statement(row.layout());
        const QVariantList &values = row.values();
        for (qsizetype i = 0; i < values.size(); ++i)
            query.bindValue(int(i), values[i]);
        if (!query.exec())
            refuse(query, query.lastQuery());
    } catch (const platform::DbError &e) {
        throw RefusedRow(e, row.line());
    }
    ++rowsWritten_;
}

StagedFile stageInOneTransaction(StagingWriter &writer, const std::vector<Record> &records,
                                 qint64 uploadNo,
                                 const std::function<void(const Record &)> &stageRecord,
                                 const std::function<void()> &finish) {
    StagedFile staged;
    staged.uploadNumbers << uploadNo;
    const int rowsBefore = writer.rowsWritten();
    int line = 0;
    try {
        platform::Transaction tx(writer.db());
        for (const Record &record : records) {
            line = record.line;
            if (!record.text.isEmpty())
                stageRecord(record);
        }
        finish();
        tx.commit();
    } catch (const RefusedRow &e) {
        staged.result = StagedFile::Result::Refused;
        staged.failedLine = e.line();
        staged.error = e.message();
        return staged;
    } catch (const platform::DbError &e) {
        // The transaction itself failed (to open or to commit).
        staged.result = StagedFile::Result::Refused;
        staged.failedLine = line;
        staged.error = e.message();
        return staged;
    }
    staged.rows = writer.rowsWritten() - rowsBefore;
    staged.result =
        staged.rows > 0 ? StagedFile::Result::Stored : StagedFile::Result::NothingStored;
    return staged;
}

} // namespace tarvik::travel::import
