#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <vector>

namespace tarvik::travel::import {

// Records and fields of the reservation-system booking files. A file is Latin-1 text, so a
// character is a byte and the positions of the field tables are byte positions.
//
// A record ends at CR, CR LF or a lone LF; text after the last line end is the last record too
// (the readers refuse such a file: see unfinishedFileReason).
// Empty records are kept (the readers skip them) so that line numbers count every line.

struct Record {
    int line = 0; // from 1
    QString text; // without its line end
};

std::vector<Record> splitRecords(const QByteArray &bytes);

// The file as its reservation system wrote it: a transfer may end a copy with end-of-file bytes
// (0x1A) or further line ends after the last record's own. Those are dropped and the last
// record's own line end kept, so that neither a size nor a last record is read from them. A last
// record with no line end of its own stays without one.
QByteArray withoutTransferTail(const QByteArray &bytes);

// What every booking file of either system must be to be read, whatever its own checks: its last
// record closed by a line end (a file copied while it was written, or cut, ends mid-record) and a
// record of `passengerTag` in it (without one no list shows the booking). The reason it is not,
// "" when it is or when it holds no record at all.
QString unfinishedFileReason(const QByteArray &bytes, const std::vector<Record> &records,
                             QLatin1StringView passengerTag);

// Two-digit years below this one are of the 2000s, the others of the 1900s ("29" 2029, "30" 1930).
inline constexpr int TwoDigitYearPivot = 30;

// What a staging column takes from its record.
enum class FieldKind {
    Text,     // the characters at the field, spaces trimmed at both ends
    Number,   // the leading number of those characters
    Date,     // DDMMMYY as "dd/Mmm/yyyy", or the joined text when it is no date
    Blank,    // always empty text
    Zero,     // always 0
    UploadNo, // the upload number of the file
    FileName  // the booking file's name, without its directory
};

// Length of a field that runs to the end of the record.
inline constexpr int ToEnd = -1;

struct Field {
    const char *column;
    int start;  // from 1
    int length; // or ToEnd
    FieldKind kind;
};

// The characters from `start` (from 1) for `length` (ToEnd: to the end), fewer at the end of the
// text, none past it; untrimmed.
QString fnMidValue(const QString &text, int start, int length);
// The same characters as "dd/mmm/yy": characters 1-2, "/", 3-5, "/", 6-7.
QString fnMidDate(const QString &text, int start, int length);
// Leading and trailing spaces removed (only spaces: a tab stays).
QString trimSpaces(const QString &text);
// The number the text begins with, spaces skipped anywhere: an optional sign, digits and one
// decimal point. "12AB" 12, "AB12" 0, " 1 2" 12, "" 0. A whole number comes as qint64,
// one with a fraction as double.
QVariant leadingNumber(const QString &text);
// DDMMMYY with an English month name (any letter case): "05JUN07" -> "05/Jun/2007"; anything
// else comes back as fnMidDate joined it ("  /   /  ", "//").
QString galileoDate(const QString &sevenCharacters);

// The value a field takes from a record; the upload number and file name come from the caller.
QVariant fieldValue(const Field &field, const QString &record, qint64 uploadNo,
                    const QString &fileName);

} // namespace tarvik::travel::import
