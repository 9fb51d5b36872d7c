/*
 * Turns a code, name or key typed by the user into a database row and hands its fields back
 * through targets. The lookups that accept a choice of field pass through keyOf, which yields a
 * column name from a fixed list and a value to bind, then run a query for one row and write the
 * targets according to whether it was found. Functions that take a free column name check it with
 * tableColumn first, since a column name cannot be bound as a parameter. The rest read one value
 * by key and turn a missing row into empty text, 0 or false. No state is kept between calls.
 */
#include "core/lookups/CodeLookups.h"

#include "core/session/ProgramTitle.h"
#include "platform/Dialect.h"
#include "platform/Messages.h"

#include <initializer_list>
#include <optional>

namespace tarvik::core::inline lookups {

using platform::Db;
using platform::Money;
using platform::Row;
using platform::UserError;

namespace {

// A field a lookup accepts; numeric means the typed text must parse as a whole number before it is
// bound.
struct KeyField {
    const char *name;
    bool numeric;
};

// The bound value of a key field, or no value when the typed text cannot be such a key.
struct Key {
    // The spelling from the fixed list, not the caller's, so it can go into the statement text.
    QString column;
    // No value means that no row can match and the query is to be skipped. An empty string is
    // different: for a text field it is a real value to search for.
    std::optional<QVariant> value;
};

// Field names match without regard to case or surrounding spaces. For a party, " prtycode " with
// "12" gives PRTYCODE and the integer 12, while "12A" gives PRTYCODE and no value.
Key keyOf(std::initializer_list<KeyField> fields, const QString &table, const QString &field,
          const QString &value) {
    for (const KeyField &f : fields) {
        if (field.trimmed().compare(QLatin1String(f.name), Qt::CaseInsensitive) != 0)
            continue;
        Key key{QString::fromLatin1(f.name), std::nullopt};
        if (!f.numeric) {
            // Text is bound exactly as typed, with any surrounding spaces; only numeric keys are
            // trimmed.
            key.value = QVariant(value);
        } else {
            bool ok = false;
            // Empty text, "1.5" and numbers beyond 64 bits all leave ok false, so the key stays
            // without a value.
            const qint64 n = value.trimmed().toLongLong(&ok);
            if (ok)
                key.value = QVariant(n);
        }
        return key;
    }
    // An unknown field name throws, whereas an unusable value only gives an empty key.
    throw UserError(QStringLiteral("\"%1\" is not a field to look %2 up by.").arg(field, table));
}

} // namespace

// The table name goes into the statement text too, so it must pass isIdentifier before the query
// is built.
QString tableColumn(const Db &db, const QString &table, const QString &column) {
    if (!platform::dialect::isIdentifier(table))
        throw UserError(QStringLiteral("Invalid table name: %1").arg(table));
    // The condition is false for every row, so the query yields column names without fetching
    // data.
    for (const QString &name :
         db.columnNames(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table)))
        if (name.compare(column.trimmed(), Qt::CaseInsensitive) == 0)
            return name;
    throw UserError(QStringLiteral("%1 has no column \"%2\".").arg(table, column));
}

QString LookupParty(const Db &db, bool extCustomer, const QString &field, const QString &value,
                    const LookupTarget &codeTarget, const LookupTarget &nameTarget,
                    const QString &kind) {
    const Key key = keyOf({{"PRTYCODE", true}, {"PRTYUSRCODE", false}, {"PRTYNAME", false}},
                          QStringLiteral("a party"), field, value);
    // Stays empty both for an unusable key and for a missing row, so the two share the not-found
    // path below.
    std::optional<Row> found;
    if (key.value) {
        QString table = QStringLiteral("QEL0002");
        QString suffix;
        // extCustomer counts only for kind "C"; suppliers and unrestricted searches read QEL0002
        // whatever it says.
        if (kind == QLatin1String("C")) {
            suffix = QStringLiteral(" AND PRTYCUSTORSUPP = 0");
            if (extCustomer)
                table = QStringLiteral("CQEL0002");
        } else if (kind == QLatin1String("S")) {
            suffix = QStringLiteral(" AND PRTYCUSTORSUPP = 1");
        }
        found = db.row(QStringLiteral("SELECT PRTYCODE, PRTYUSRCODE, PRTYNAME FROM %1 WHERE %2 = ?")
                               .arg(table, key.column) +
                           suffix,
                       {*key.value});
    }
    if (!found) {
        // The code target is left alone, so what it held before the call stays there.
        nameTarget.setText(QString());
        return {};
    }
    // The user code is written even when the search was by name or PRTYCODE; the returned key is
    // PRTYCODE, a different column.
    codeTarget.setText(found->text(QStringLiteral("PRTYUSRCODE")));
    nameTarget.setText(found->text(QStringLiteral("PRTYNAME")));
    return found->text(QStringLiteral("PRTYCODE"));
}

QString LookupNominal(const Db &db, const QString &field, const QString &value,
                      const LookupTarget &codeTarget, const LookupTarget &nameTarget,
                      const LookupTarget &groupTarget, const QString &kind) {
    // Resolved outside the try block, so an unknown field name still reaches the caller as a
    // UserError; only database errors are shown here.
    const Key key = keyOf({{"NACCODE", true}, {"NACCUSRCODE", false}, {"NANAME", false}},
                          QStringLiteral("an account"), field, value);
    std::optional<Row> found;
    if (key.value) {
        try {
            QString sql = QStringLiteral("SELECT NACCODE, NACCUSRCODE, NANAME, ACGRPCODE FROM "
                                         "QEL0011 WHERE %1 = ?")
                              .arg(key.column);
            if (kind == QLatin1String("B"))
                sql += QStringLiteral(" AND NATYPE = 'B'");
            found = db.row(sql, {*key.value});
        } catch (const platform::DbError &e) {
            platform::Messages::show(e.message(), programTitle());
            // Returns before any target is touched, unlike the not-found case, which clears the
            // name and the group tag.
            return {};
        }
    }
    if (!found) {
        nameTarget.setText(QString());
        groupTarget.setTag(QString());
        return {};
    }
    codeTarget.setText(found->text(QStringLiteral("NACCUSRCODE")));
    nameTarget.setText(found->text(QStringLiteral("NANAME")));
    groupTarget.setTag(found->text(QStringLiteral("ACGRPCODE")));
    return found->text(QStringLiteral("NACCODE"));
}

namespace {
// Both fields are text, so keyOf always supplies a value and it is dereferenced unchecked; a
// numeric field here would need a test first. The table name doubles as the label in keyOf's error
// message.
QString lookupIdName(const Db &db, const QString &table, const char *id, const char *name,
                     const QString &field, const QString &value, const LookupTarget &nameBox,
                     const LookupTarget &idBox) {
    const Key key = keyOf({{id, false}, {name, false}}, table, field, value);
    const auto found = db.row(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                                  .arg(QLatin1String(id), QLatin1String(name), table, key.column),
                              {*key.value});
    if (!found) {
        // Here the id is cleared and the name box keeps its text, the reverse of the party and
        // nominal lookups.
        idBox.setText(QString());
        return {};
    }
    nameBox.setText(found->text(QLatin1String(name)));
    idBox.setText(found->text(QLatin1String(id)));
    return found->text(QLatin1String(name));
}
} // namespace

QString LookupProfitCentre(const Db &systemDb, const QString &field, const QString &value,
                           const LookupTarget &nameBox, const LookupTarget &idBox) {
    return lookupIdName(systemDb, QStringLiteral("PROFITCENTRE"), "PCID", "PCNAME", field, value,
                        nameBox, idBox);
}

QString LookupBranch(const Db &systemDb, const QString &field, const QString &value,
                     const LookupTarget &nameBox, const LookupTarget &idBox) {
    return lookupIdName(systemDb, QStringLiteral("BRANCH"), "BRID", "BRNAME", field, value, nameBox,
                        idBox);
}

QString LookupLanguage(const Db &db, const QString &field, const QString &value,
                       const LookupTarget &idBox, const LookupTarget &nameBox) {
    // Both keys are text, so the value is always present when it is dereferenced below.
    const Key key =
        keyOf({{"LID", false}, {"LNAME", false}}, QStringLiteral("a language"), field, value);
    const auto found =
        db.row(QStringLiteral("SELECT LID, LNAME FROM Languages WHERE %1 = ?").arg(key.column),
               {*key.value});
    if (!found) {
        nameBox.setText(QString());
        return {};
    }
    idBox.setText(found->text(QStringLiteral("LID")));
    nameBox.setText(found->text(QStringLiteral("LNAME")));
    return found->text(QStringLiteral("LID"));
}

Money LookupCurrency(const Db &db, const QString &currencyId, const LookupTarget &idTarget,
                     const LookupTarget &descTarget) {
    const auto found = db.row(
        QStringLiteral("SELECT CID, CDesc, ExRate FROM CURN100 WHERE CID = ?"), {currencyId});
    if (!found) {
        descTarget.setText(QString());
        // A default Money is returned, so the caller cannot tell an unknown currency from a stored
        // rate of 0 by the result alone.
        return {};
    }
    idTarget.setText(found->text(QStringLiteral("CID")));
    descTarget.setText(found->text(QStringLiteral("CDesc")));
    return found->money(QStringLiteral("ExRate"));
}

QString GetPartyField(const Db &db, const QString &userCode, const QString &field,
                      qint64 partyCode) {
    // Checked before the party is sought, so a wrong field name throws even if the party does not
    // exist.
    const QString column = tableColumn(db, QStringLiteral("QEL0002"), field);
    // A positive partyCode wins and userCode is ignored: 15 with "A1" searches for 15, while 0
    // with "A1" searches for "A1".
    const auto found =
        partyCode > 0
            ? db.row(QStringLiteral("SELECT %1 FROM QEL0002 WHERE PRTYCODE = ?").arg(column),
                     {partyCode})
            : db.row(QStringLiteral("SELECT %1 FROM QEL0002 WHERE PRTYUSRCODE = ?").arg(column),
                     {userCode});
    return found ? platform::toText(found->at(0)) : QString();
}

QString GetFileSetting(const Db &db, const QString &column) {
    const QString c = tableColumn(db, QStringLiteral("File"), column);
    // There is no WHERE clause, so this relies on File holding a single row.
    return platform::toText(db.scalar(QStringLiteral("SELECT %1 FROM File").arg(c)));
}

qint64 GetAccountGroup(const Db &db, qint64 naccode) {
    return platform::toInteger(
        db.scalar(QStringLiteral("SELECT ACGRPCODE FROM QEL0011 WHERE NACCODE = ?"), {naccode}));
}

qint64 GetControlAccountNominal(const Db &db, qint64 controlCode) {
    return platform::toInteger(
        db.scalar(QStringLiteral("SELECT CTRLNACCODE FROM ControlAccount WHERE CTRLCODE = ?"),
                  {controlCode}));
}

// A missing product, an unset account and an account of 0 or less all give false.
bool GetProductSalesAccount(const Db &db, qint64 product) {
    return platform::toInteger(db.scalar(
               QStringLiteral("SELECT PMNACCODE FROM QEL0004 WHERE PMCODE = ?"), {product})) > 0;
}

bool GetProductPurchaseAccount(const Db &db, qint64 product) {
    return platform::toInteger(db.scalar(
               QStringLiteral("SELECT PMPURAC FROM QEL0004 WHERE PMCODE = ?"), {product})) > 0;
}

QString GetVoucherFormat(const Db &db, int vrtype) {
    return platform::toText(
        db.scalar(QStringLiteral("SELECT Vrfstr FROM QEL1000 WHERE VRTYPE = ?"), {vrtype}));
}

} // namespace tarvik::core::inline lookups
