#pragma once

#include "platform/Dates.h"
#include "platform/Db.h"
#include "platform/Dialect.h"

#include <QDate>
#include <QString>

namespace tarvik::test::explorerRows {

// Documents and products as the two stock explorers read them (only the columns they list).

inline void addProduct(const platform::Db &db, qint64 code, const char *userCode, const char *name,
                       qint64 group = 0, qint64 brand = 0, const char *unit = "NOS") {
    db.exec("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, PGRCODE, PMBCODE, PMUNIT) VALUES "
            "(?, ?, ?, ?, ?, ?)",
            {code, userCode, name, group, brand, unit});
}

// A header of `base` + year (TRANID, VRTYPE, BNO, BDATE, PRTYNAME, NETAMT, MODE) and, when
// `lines` is not 0, that many lines in the line table.
struct Document {
    const char *header;
    const char *lineTable;
    qint64 tranId;
    int type;
    const char *number;
    int lines = 1;
    const char *party = "Party";
    const char *amount = "100";
    const char *mode = "1";
};

inline void addDocument(const platform::Db &db, const QString &yearId, const Document &d) {
    const QString header = platform::dialect::yearTable(QString::fromLatin1(d.header), yearId);
    db.exec(QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, BNO, BDATE, VRREF, PRTYNAME, NETAMT, "
                           "MODE) VALUES (?, ?, ?, ?, 'Ref', ?, ?, ?)")
                .arg(header),
            {d.tranId, d.type, d.number, platform::dates::toVariant(QDate(yearId.toInt(), 5, 4)),
             d.party, d.amount, d.mode});
    const QString lines = platform::dialect::yearTable(QString::fromLatin1(d.lineTable), yearId);
    for (int i = 0; i < d.lines; ++i)
        db.exec(
            QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, PMCODE) VALUES (?, ?, 1)").arg(lines),
            {d.tranId, d.type});
}

} // namespace tarvik::test::explorerRows
