#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <algorithm>
#include <utility>
#include <vector>

// Booking files made for the tests and the benchmark: records with their fields placed at the
// positions of the field tables, padded with spaces, joined by the line end of choice.
namespace tarvik::test::booking {

// One record: `fields` are (position from 1, text) pairs; the record is at least `width` bytes,
// spaces wherever no field stands.
inline QByteArray record(const std::vector<std::pair<int, QByteArray>> &fields, int width = 0) {
    QByteArray out(width, ' ');
    for (const auto &[start, text] : fields) {
        const int end = start - 1 + int(text.size());
        if (out.size() < end)
            out.append(QByteArray(end - out.size(), ' '));
        out.replace(start - 1, text.size(), text);
    }
    return out;
}

// The records, each followed by `lineEnd` ("\r" as Galileo writes them, "\r\n", "\n").
inline QByteArray file(const QList<QByteArray> &records, const QByteArray &lineEnd = "\r") {
    QByteArray out;
    for (const QByteArray &r : records)
        out += r + lineEnd;
    return out;
}

// The records without the last that begins with `tag`: a file cut at a record boundary.
inline QList<QByteArray> withoutLast(QList<QByteArray> records, const QByteArray &tag) {
    for (qsizetype i = records.size() - 1; i >= 0; --i)
        if (records[i].startsWith(tag)) {
            records.removeAt(i);
            break;
        }
    return records;
}

// The header record a Galileo file opens with, declaring `size` bytes (0: any size).
inline QByteArray galileoHeader(int size = 0) {
    return record({{1, "T5"}, {11, QByteArray::number(size).rightJustified(5, '0')}});
}

// A Galileo file of the records after its header record; a booking has a passenger, so one is
// added at the end when the records hold none.
inline QByteArray galileoFile(QList<QByteArray> records, const QByteArray &lineEnd = "\r") {
    records.prepend(galileoHeader());
    if (std::none_of(records.begin(), records.end(),
                     [](const QByteArray &r) { return r.startsWith("A02"); }))
        records.append(record({{1, "A02"}, {4, "PAX/ONE MR"}}));
    return file(records, lineEnd);
}

// The records with their header record declaring the size of the file they make with CR line
// ends, as the reservation system writes it.
inline QList<QByteArray> galileoSized(QList<QByteArray> records) {
    records[0].replace(10, 5, QByteArray::number(file(records).size()).rightJustified(5, '0'));
    return records;
}

// A typical Galileo booking: header records 1 to 5, two passengers (the first with a
// continuation record), two air segments, a fare with its additional taxes, fare basis, fare
// construction with its continuation, a phone number, a remark and a segment remark: 18 records.
// `locator` goes into T50RCL.
inline QList<QByteArray> galileoBooking(const QByteArray &locator = "ABC123") {
    return {
        record({{1, "T5"},
                {3, "A1"},
                {5, "0001"},
                {9, "12"},
                {11, "01234"},
                {16, "00042"},
                {21, "05JUN07"},
                {28, "1030"},
                {33, "LN"},
                {35, "123"},
                {38, "LONDON TRAVEL LTD"},
                {62, "06JUN07"},
                {69, "IN1234"},
                {75, "OUT123"}},
               80),
        record({{1, "ABCD"},
                {5, "WXYZ"},
                {9, "123456789"},
                {18, locator},
                {24, "ORL123"},
                {30, "1G"},
                {32, "Y"},
                {33, "AGS123"},
                {39, "S"},
                {40, "JD"},
                {42, "PN"},
                {44, "01JUN07"},
                {51, "005"},
                {54, "02JUN07"},
                {61, "002"}},
               63),
        record({{1, "GBP"},
                {4, "      123.45"},
                {16, "2"},
                {17, "USD"},
                {20, "   12.50"},
                {28, "GB"},
                {30, "    3.10"},
                {38, "UB"},
                {70, "   10.00"},
                {78, "1000"},
                {82, "ITCODE12345"}},
               96),
        record({{1, "YNYNY1YNYNYN2YNYN"},
                {18, "GBR"},
                {21, "GBP"},
                {24, "MI"},
                {26, "D"},
                {27, "DPC1"},
                {31, "00007"},
                {36, "DLN123"},
                {42, "SM"},
                {44, "SPC1"},
                {48, "SHP1"}},
               51),
        record({{1, "002002002001001000000001001001001001001001001001"}}, 48),
        record({{1, "A02"},
                {4, "SMITH/JOHN MR"},
                {37, "12345678901"},
                {48, "1"},
                {49, "1234567890"},
                {59, "01"},
                {61, "INV000001"},
                {70, "ADT   "},
                {76, "01"},
                {78, "01"}},
               79),
        record({{1, "A03"},
                {4, "SMITH/JOHN MR"},
                {37, "PT"},
                {39, "0207 123 4567"},
                {52, "PA"},
                {54, "030"},
                {57, "PG"},
                {59, "M"},
                {114, "07"},
                {116, "98765432101"}},
               126),
        record({{1, "A02"},
                {4, "SMITH/JANE MRS"},
                {37, "12345678902"},
                {48, "1"},
                {49, "1234567891"},
                {59, "01"},
                {61, "INV000002"},
                {70, "ADT   "},
                {76, "01"},
                {78, "01"}},
               79),
        record({{1, "A04"},       {4, "01"},  {6, "BA"},   {8, "125"},     {11, "BRITISH AIRW"},
                {23, "0123"},     {27, "Y "}, {29, "HK"},  {31, "05JUN"},  {36, "1030 "},
                {41, "1300 "},    {46, "1"},  {47, "LHR"}, {50, "LONDON"}, {63, "JFK"},
                {66, "NEW YORK"}, {86, "0"},  {111, "7"},  {152, "E"},     {156, "00730"}},
               160),
        record({{1, "A04"},
                {4, "02"},
                {6, "BA"},
                {8, "125"},
                {11, "BRITISH AIRW"},
                {23, "0124"},
                {27, "Y "},
                {29, "HK"},
                {31, "20JUN"},
                {36, "1800 "},
                {41, "0600 "},
                {46, "1"},
                {47, "JFK"},
                {50, "NEW YORK"},
                {63, "LHR"},
                {66, "LONDON"}},
               160),
        record({{1, "A07"},
                {4, "01"},
                {6, "GBP"},
                {9, "      100.00"},
                {21, "GBP"},
                {24, "      150.00"},
                {36, "USD"},
                {39, "      190.00"},
                {51, "GBP"},
                {54, "TX1"},
                {57, "   20.00"},
                {65, "GB"},
                {67, "TX2"},
                {70, "   30.00"},
                {78, "UB"},
                {119, "XFI"},
                {122, "XFT TEXT"}},
               137),
        record({{1, "XT "},
                {4, "    5.00"},
                {12, "YQ"},
                {14, "    6.00"},
                {22, "YR"},
                {114, "   12.00"},
                {122, "ZZ"}},
               123),
        record({{1, "A08"},
                {4, "01"},
                {6, "01"},
                {8, "YLOW    "},
                {16, "VALID   "},
                {24, "05JUN07"},
                {31, "05JUN08"},
                {38, "TDGC12"},
                {44, "EN"},
                {46, "NON REFUNDABLE"}},
               105),
        record({{1, "A09"}, {4, "01"}, {6, "1"}, {7, "LON BA NYC 100.00 BA LON 50.00"}}, 67),
        record({{1, "A10"}, {4, "NUC150.00 END ROE1.0"}}, 61),
        record({{1, "A12"}, {4, "LON"}, {7, "B "}, {9, "0207 555 0100 AGENCY"}}, 69),
        record({{1, "A14"}, {4, "FT-PAYMENT BY CARD"}}, 67),
        record({{1, "A15"}, {4, "01"}, {6, "SEAT 12A REQUESTED"}}, 92),
    };
}

} // namespace tarvik::test::booking
