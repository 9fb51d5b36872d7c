#include "travel/import/SabreReader.h"

#include <QStringList>
#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

namespace tarvik::travel::import {

using namespace Qt::Literals::StringLiterals;

namespace {

// An "M1" or "M2" row that the untagged lines after it fill, one continuation column a line,
// until each of its columns has had its line.
struct ContinuedRow {
    std::optional<StagedRow> row;
    int linesTaken = 0;
};

// The one character of the line at `position` (from 1) with spaces removed, as a digit; -1 for
// anything else (a space, a letter, past the end).
int digitAt(const QString &line, int position) {
    const QString c = trimSpaces(fnMidValue(line, position, 1));
    return c.size() == 1 && c.at(0) >= u'0' && c.at(0) <= u'9' ? c.at(0).digitValue() : -1;
}

// An "AA" line is a header only with its fixed fields: the day (01 to 31) and the month (JAN to
// DEC, any case) of the booking at 3 and 5. Any other line beginning "AA" is text.
bool isHeaderLine(const QString &line) {
    if (!line.startsWith(QLatin1String("AA")))
        return false;
    bool isNumber = false;
    const QString dayText = fnMidValue(line, 3, 2);
    const int day = dayText.size() == 2 && dayText.at(0).isDigit() && dayText.at(1).isDigit()
                        ? dayText.toInt(&isNumber)
                        : 0;
    static const QStringList months{u"JAN"_s, u"FEB"_s, u"MAR"_s, u"APR"_s, u"MAY"_s, u"JUN"_s,
                                    u"JUL"_s, u"AUG"_s, u"SEP"_s, u"OCT"_s, u"NOV"_s, u"DEC"_s};
    return isNumber && day >= 1 && day <= 31 && months.contains(fnMidValue(line, 5, 3).toUpper());
}

// The staging widths of the back-office columns of SabreM9: ac, FD, PO, BR, CC.
constexpr int kBackOfficeWidths[] = {20, 50, 50, 20, 20};

// An "M9" row, with its back-office fields when the remark is one.
StagedRow remarkRow(const Record &line, qint64 uploadNo, const QString &fileName) {
    StagedRow row(sabre::SabreM9, line, uploadNo, fileName);
    const auto remark = backOfficeRemark(trimSpaces(fnMidValue(line.text, 5, ToEnd)));
    const QVariant none;
    row.setValue("Qel", remark ? QVariant(u"QEL"_s) : none);
    row.setValue("ac", remark ? QVariant(remark->customer) : none);
    row.setValue("FD", remark ? QVariant(remark->arrivalPoint) : none);
    row.setValue("PO", remark ? QVariant(remark->reference) : none);
    row.setValue("BR", remark ? QVariant(remark->branch) : none);
    row.setValue("CC", remark ? QVariant(remark->costCentre) : none);
    return row;
}

// Layout 3 is the hotel layout; its "HHT" lines carry their details in the other layout's place.
const RecordLayout &hotelLayout(const QString &line) {
    return trimSpaces(fnMidValue(line, 15, 3)) == QLatin1String("HHT") ? sabre::SabreM3HotelDetails
                                                                       : sabre::SabreM3Layout3;
}

class SabreFile : public FileRows {
public:
    SabreFile(StagingWriter &writer, qint64 uploadNo, const QString &fileName)
        : writer_(writer), uploadNo_(uploadNo), fileName_(fileName) {}

    void stageRecord(const Record &line) override {
        const QString tag = line.text.left(2);
        if (isHeaderLine(line.text)) {
            insert(sabre::SabreHeader, line);
            // A type character that is no digit gives the full layout.
            insert(digitAt(line.text, 14) == 5 ? sabre::SabreM0Short : sabre::SabreM0Full, line);
        } else if (tag == QLatin1String("M1")) {
            start(m1_, sabre::SabreM1, line);
        } else if (tag == QLatin1String("M2")) {
            start(m2_, sabre::SabreM2, line);
        } else if (tag == QLatin1String("M3")) {
            const int layout = digitAt(line.text, 5);
            insert(layout == 1   ? sabre::SabreM3Layout1
                   : layout == 3 ? hotelLayout(line.text)
                                 : sabre::SabreM3Other,
                   line);
        } else if (tag == QLatin1String("M9")) {
            writer_.insert(remarkRow(line, uploadNo_, fileName_));
        } else if (const RecordLayout *plain = plainLayout(tag)) {
            insert(*plain, line);
        } else {
            continueWith(m1_, line);
            continueWith(m2_, line);
        }
    }

    void finish() override {
        write(m1_);
        write(m2_);
    }

private:
    static const RecordLayout *plainLayout(const QString &tag) {
        if (tag == QLatin1String("M4"))
            return &sabre::SabreM4;
        if (tag == QLatin1String("M5"))
            return &sabre::SabreM5;
        if (tag == QLatin1String("M6"))
            return &sabre::SabreM6;
        if (tag == QLatin1String("M7"))
            return &sabre::SabreM7;
        return nullptr;
    }

    void insert(const RecordLayout &layout, const Record &line) {
        writer_.insert(StagedRow(layout, line, uploadNo_, fileName_));
    }

    void start(ContinuedRow &continued, const RecordLayout &layout, const Record &line) {
        write(continued);
        continued.row.emplace(layout, line, uploadNo_, fileName_);
        continued.linesTaken = 0;
    }

    void continueWith(ContinuedRow &continued, const Record &line) {
        if (!continued.row)
            return;
        continued.row->continueColumnWith(continued.linesTaken++, line);
        if (continued.linesTaken == int(continued.row->layout().continuation.size()))
            write(continued);
    }

    void write(ContinuedRow &continued) {
        if (!continued.row)
            return;
        const StagedRow row = std::move(*continued.row);
        continued.row.reset();
        writer_.insert(row);
    }

    StagingWriter &writer_;
    qint64 uploadNo_;
    QString fileName_;
    ContinuedRow m1_;
    ContinuedRow m2_;
};

// The header's record counts: three digits for each of M1 to M9 and MA, in that order, from
// character 187 of a full-layout "AA" line. A count left blank declares nothing.
constexpr int CountsStart = 187;
constexpr int CountLength = 3;
constexpr const char *countedTags[] = {"M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8", "M9", "MA"};

std::optional<int> declaredCount(const QString &header, int index) {
    const QString text =
        trimSpaces(fnMidValue(header, CountsStart + CountLength * index, CountLength));
    if (text.isEmpty())
        return std::nullopt;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return text.toInt();
}

QString sabreIncompleteReasonOf(const QByteArray &bytes, const std::vector<Record> &lines) {
    if (QString reason = unfinishedFileReason(bytes, lines, "M1"_L1); !reason.isEmpty())
        return reason;
    const auto first =
        std::find_if(lines.begin(), lines.end(), [](const Record &r) { return !r.text.isEmpty(); });
    if (first == lines.end())
        return {};
    if (!isHeaderLine(first->text))
        return QStringLiteral("its first line is not its header record (AA)");
    if (digitAt(first->text, 14) == 5)
        return {}; // the short layout declares no counts
    for (int i = 0; i < int(std::size(countedTags)); ++i) {
        const std::optional<int> declared = declaredCount(first->text, i);
        if (!declared)
            continue;
        const QLatin1StringView tag(countedTags[i]);
        const auto read = std::count_if(lines.begin(), lines.end(),
                                        [&](const Record &r) { return r.text.startsWith(tag); });
        if (read != *declared)
            return QStringLiteral("its header declares %1 %2 records, but %3 were read")
                .arg(*declared)
                .arg(tag)
                .arg(read);
    }
    return {};
}

} // namespace

std::optional<BackOfficeRemark> backOfficeRemark(const QString &remark) {
    if (!remark.startsWith(QLatin1String("QEL/")))
        return std::nullopt;
    const QStringList parts = remark.split(QLatin1Char('/'));
    QString fields[5];
    for (int i = 0; i < 5; ++i)
        fields[i] =
            i + 1 < parts.size() ? trimSpaces(parts[i + 1]).left(kBackOfficeWidths[i]) : QString();
    return BackOfficeRemark{fields[0], fields[1], fields[2], fields[3], fields[4]};
}

QString SabreReader::incompleteReason(const QByteArray &bytes) const {
    const QByteArray written = withoutTransferTail(bytes);
    return sabreIncompleteReasonOf(written, splitRecords(written));
}

StagingReader::ReadFile SabreReader::read(const QByteArray &file) const {
    const QByteArray bytes = withoutTransferTail(file);
    ReadFile read;
    read.records = splitRecords(bytes);
    if (QString reason = sabreIncompleteReasonOf(bytes, read.records); !reason.isEmpty()) {
        StagedFile incomplete;
        incomplete.result = StagedFile::Result::Incomplete;
        incomplete.error = std::move(reason);
        read.outcome = incomplete;
    }
    // One number a file, an empty one too.
    read.reportedEmpty = bytes.isEmpty();
    return read;
}

std::unique_ptr<FileRows> SabreReader::rowsOf(StagingWriter &writer, qint64 uploadNo,
                                              const QString &fileName) const {
    return std::make_unique<SabreFile>(writer, uploadNo, fileName);
}

} // namespace tarvik::travel::import
