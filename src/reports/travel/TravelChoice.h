#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace tarvik::reports::travel {

// One pick box of a travel panel: the name it shows and the code its pick left beside it.
struct CodedBox {
    QString text;
    qint64 code = 0;
    bool named() const { return !text.isEmpty(); }
};

// A panel's date pair: the boxes as shown (parameters) and the dates they hold (invalid when a
// box is empty). A filled box that is not a date never gets this far.
struct DateBoxes {
    QString fromText, toText;
    QDate from, to;
    bool both() const { return from.isValid() && to.isValid(); }
};

// The number a typed folder box begins with ("12A" is 12, "" and "A1" are 0).
qint64 leadingNumber(const QString &text);
// A text as the old queries pasted it between quotes: apostrophes doubled.
QString legacyQuoted(const QString &text);
// "MM/dd/yyyy", the date form of the old queries over folder dates.
QString usDate(const QDate &d);

// A pick box that keeps its code in its Tag (a petty cash PID, a party, product, hotel, project
// or airline code): the name it shows and the Tag as text.
struct TaggedBox {
    QString text;
    QString tag;
    bool named() const { return !text.isEmpty(); }
    bool tagged() const { return !tag.trimmed().isEmpty(); }
    // The Tag's number ("" and text without one are 0).
    qint64 code() const { return leadingNumber(tag); }
};

// A condition built piece by piece for a bound statement, with the text the panel once pasted
// into the query kept beside it for comparison.
struct BoundCondition {
    QStringList pieces, legacyPieces;
    QVariantList values;

    void add(const QString &piece, const QVariantList &pieceValues, const QString &legacyPiece) {
        pieces << piece;
        values += pieceValues;
        legacyPieces << legacyPiece;
    }
    bool isEmpty() const { return pieces.isEmpty(); }
    QString sql() const { return pieces.join(QStringLiteral(" AND ")); }
    QString legacy() const { return legacyPieces.join(QStringLiteral(" AND ")); }
};

// Messages of the statement and folder panels (an information box titled "Travel Report").
inline const QString TravelReportTitle = QStringLiteral("Travel Report");
inline const QString EnterCriteria = QStringLiteral("Please Enter Criteria.....");
inline const QString EnterAgeingDate = QStringLiteral("Please Enter Date for Ageing.....");

} // namespace tarvik::reports::travel
