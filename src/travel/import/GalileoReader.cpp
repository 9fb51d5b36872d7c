#include "travel/import/GalileoReader.h"

#include <array>
#include <optional>
#include <utility>

namespace tarvik::travel::import {

using namespace Qt::Literals::StringLiterals;

namespace {

// The three-character tags in the order they are tested ("T5" is tested first, on two).
const std::array<std::pair<const char *, const RecordLayout *>, 8> galileoTags = {{
    {"A02", &galileo::GalPassenger},
    {"A04", &galileo::GalA04},
    {"A07", &galileo::GalA07},
    {"A08", &galileo::GalA08},
    {"A09", &galileo::GalA09},
    {"A12", &galileo::GalA12},
    {"A14", &galileo::GalA14},
    {"A15", &galileo::GalA15},
}};

// The header rows that records 2 to 5 after "T5" make.
const std::array<const RecordLayout *, 4> headerContinuations = {
    &galileo::GalHeader2, &galileo::GalHeader3, &galileo::GalHeader4, &galileo::GalHeader5};

// The state of one file: its last tag, and the GalA07 or GalA09 row that its continuation
// records may still fill (written once the next tagged record comes, or at the end).
class GalileoFile : public FileRows {
public:
    GalileoFile(StagingWriter &writer, qint64 uploadNo, const QString &fileName)
        : writer_(writer), uploadNo_(uploadNo), fileName_(fileName) {}

    void stageRecord(const Record &record) override {
        if (record.text.startsWith(QLatin1String("T5"))) {
            tagged(QStringLiteral("T5"), galileo::GalHeader1, record);
            return;
        }
        for (const auto &[tag, layout] : galileoTags)
            if (record.text.startsWith(QLatin1String(tag))) {
                tagged(QString::fromLatin1(tag), *layout, record);
                return;
            }
        continuation(record);
    }

    void finish() override { writeWaiting(); }

private:
    void tagged(const QString &tag, const RecordLayout &layout, const Record &record) {
        writeWaiting();
        lastTag_ = tag;
        StagedRow row(layout, record, uploadNo_, fileName_);
        if (!layout.continuation.empty())
            waiting_ = std::move(row);
        else
            writer_.insert(row);
    }

    void continuation(const Record &record) {
        if (lastTag_ == QLatin1String("T5")) {
            // The record's number in the file decides the header row; others make none.
            if (record.line >= 2 && record.line <= 5)
                writer_.insert(StagedRow(*headerContinuations[size_t(record.line - 2)], record,
                                         uploadNo_, fileName_));
        } else if (lastTag_ == QLatin1String("A02")) {
            writer_.insert(StagedRow(galileo::GalPassenger1, record, uploadNo_, fileName_));
        } else if (waiting_) {
            // "A07" or "A09": the latest row of the tag takes the continuation columns.
            waiting_->continueWith(record);
        }
    }

    void writeWaiting() {
        if (!waiting_)
            return;
        const StagedRow row = std::move(*waiting_);
        waiting_.reset();
        writer_.insert(row);
    }

    StagingWriter &writer_;
    qint64 uploadNo_;
    QString fileName_;
    QString lastTag_;
    std::optional<StagedRow> waiting_;
};

bool hasRecords(const std::vector<Record> &records) {
    for (const Record &r : records)
        if (!r.text.isEmpty())
            return true;
    return false;
}

// The place of the declared size in the header record a booking file opens with.
constexpr int SizeStart = 11;
constexpr int SizeLength = 5;

QString incompleteReasonOf(const QByteArray &bytes, const std::vector<Record> &records) {
    if (!hasRecords(records))
        return {};
    const QString &first = records.front().text;
    const QString size = first.mid(SizeStart - 1, SizeLength);
    bool sized = size.size() == SizeLength;
    for (QChar c : size)
        sized = sized && c.isDigit();
    if (!first.startsWith(QLatin1String("T5")) || !sized)
        return QStringLiteral("its header record (T5, with the size of the file) is missing");
    // The reservation system ends each record with one CR and counts the file exactly; a copy
    // whose line ends became CR LF holds one byte more for each of them, counted exactly, so a
    // record missing anywhere refuses the file.
    const qint64 declared = size.toLongLong();
    const qint64 crlf = bytes.count("\r\n");
    const qint64 read = qint64(bytes.size()) - crlf;
    const QString counted =
        crlf > 0 ? QStringLiteral(" (each CR LF line end counted as one byte)") : QString();
    if (read < declared)
        return QStringLiteral("it declares %1 bytes, but only %2 were read%3")
            .arg(declared)
            .arg(read)
            .arg(counted);
    if (declared != 0 && read != declared)
        return QStringLiteral("it declares %1 bytes, but %2 were read%3")
            .arg(declared)
            .arg(read)
            .arg(counted);
    return unfinishedFileReason(bytes, records, "A02"_L1);
}

} // namespace

QString galileoIncompleteReason(const QByteArray &bytes) {
    const QByteArray written = withoutTransferTail(bytes);
    return incompleteReasonOf(written, splitRecords(written));
}

QString GalileoReader::incompleteReason(const QByteArray &bytes) const {
    return galileoIncompleteReason(bytes);
}

StagingReader::ReadFile GalileoReader::read(const QByteArray &file) const {
    const QByteArray bytes = withoutTransferTail(file);
    ReadFile read;
    read.records = splitRecords(bytes);
    if (const QString reason = incompleteReasonOf(bytes, read.records); !reason.isEmpty()) {
        StagedFile incomplete;
        incomplete.result = StagedFile::Result::Incomplete;
        incomplete.error = reason;
        read.outcome = incomplete;
    } else if (!hasRecords(read.records)) {
        StagedFile none;
        none.result =
            bytes.isEmpty() ? StagedFile::Result::Empty : StagedFile::Result::NothingStored;
        read.outcome = none;
    }
    return read;
}

std::unique_ptr<FileRows> GalileoReader::rowsOf(StagingWriter &writer, qint64 uploadNo,
                                                const QString &fileName) const {
    return std::make_unique<GalileoFile>(writer, uploadNo, fileName);
}

} // namespace tarvik::travel::import
