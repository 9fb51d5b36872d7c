/*
 * Turns an explorer list's saved search into a bound SQL condition, and the dialog's choices back
 * into a stored row. fieldsOf fixes the columns a list may use, and an unknown list has none,
 * which makes savedFilter, toStore and write do nothing. Reading runs from read through filterOf,
 * which matches the stored names against known columns and operators. Storing runs from toStore to
 * write, and choiceOf turns a row into what the dialog shows. moduleId picks the Criteria row for
 * both directions.
 */
#include "core/ui/SearchCriteria.h"

#include "core/ui/CallerKeyedReturn.h"

namespace tarvik::core::inline ui {

namespace {

// The order matters: index 0 is the name and index 1 the code, and toStore picks by that index.
// The expressions are written to Criteria and later put into statements, so changing one here
// makes rows stored with the old text stop matching in filterOf.
std::vector<SearchField> fieldsOf(const QString &list, bool extCustomer) {
    auto pair = [](const char *nameCaption, const char *nameExpr, const char *codeCaption,
                   const char *codeExpr) {
        return std::vector<SearchField>{
            {QString::fromLatin1(nameCaption), QString::fromLatin1(nameExpr)},
            {QString::fromLatin1(codeCaption), QString::fromLatin1(codeExpr)}};
    };
    // With the switch on, the same customer columns are addressed under the table name CQEL0002
    // instead of QEL0002; moduleId changes with it, so the two settings use separate Criteria
    // rows.
    if (list == QLatin1String("Customer"))
        return extCustomer ? pair("Customer Name", "CQEL0002.PRTYNAME", "Customer Code",
                                  "CQEL0002.PRTYUSRCODE")
                           : pair("Customer Name", "QEL0002.PRTYNAME", "Customer Code",
                                  "QEL0002.PRTYUSRCODE");
    if (list == QLatin1String("Supplier"))
        return pair("Supplier Name", "QEL0002.PRTYNAME", "Supplier Code", "QEL0002.PRTYUSRCODE");
    if (list == QLatin1String("Nominal"))
        return pair("Nominal Name", "qel0011.NANAME", "Nominal Code", "qel0011.NACCUSRCODE");
    if (list == QLatin1String("Bank"))
        return pair("Bank Name", "qel0011.NANAME", "Bank Code", "qel0011.NACCUSRCODE");
    if (list == QLatin1String("Product"))
        return pair("Product Name", "QEL0004.PMNAME", "Product Code", "QEL0004.PMUSERCODE");
    if (list == QLatin1String("SOP"))
        return pair("Customer Name", "PRTYNAME", "SOP No", "BNO");
    if (list == QLatin1String("POP"))
        return pair("Supplier Name", "PRTYNAME", "POP No", "BNO");
    if (list == QLatin1String("CityCodes"))
        return pair("City Name", "CityCodes.CITYNAME", "City Id", "CityCodes.CITYID");
    return {};
}

// A list whose stored row may name any column of its table (the travel explorer's city filter):
// the column as "Table.COLUMN", or none for a name outside the table.
std::optional<SearchField> tableColumn(const QString &list, const QString &stored) {
    if (list != QLatin1String("CityCodes"))
        return std::nullopt;
    static const QStringList columns{QStringLiteral("CITYCODE"),     QStringLiteral("CITYID"),
                                     QStringLiteral("CITYNAME"),     QStringLiteral("CITYID1"),
                                     QStringLiteral("CITYNAME1"),    QStringLiteral("COUNTRY"),
                                     QStringLiteral("GLOBALREGION"), QStringLiteral("REGIONNAME"),
                                     QStringLiteral("DESCRIPTION1"), QStringLiteral("DESCRIPTION2"),
                                     QStringLiteral("DESCRIPTION3"), QStringLiteral("DESCRIPTION4"),
                                     QStringLiteral("DESCRIPTION5"), QStringLiteral("URL")};
    QString name = stored.trimmed();
    // The prefix "CityCodes." is 10 characters long. With or without it, "citycodes.url" and "URL"
    // both give the column URL.
    if (name.startsWith(QLatin1String("CityCodes."), Qt::CaseInsensitive))
        name = name.mid(10);
    for (const QString &c : columns)
        if (c.compare(name, Qt::CaseInsensitive) == 0)
            return SearchField{c, QStringLiteral("CityCodes.") + c};
    return std::nullopt;
}

// The city list stores its value bare; the others between apostrophes.
bool storesBare(const QString &list) {
    return list == QLatin1String("CityCodes");
}

// The stored value without the apostrophes around it (the inner ones are kept single).
QString unquoted(const QString &value) {
    const QString v = value.trimmed();
    // At least two characters are needed, so a lone apostrophe is not taken for both ends.
    // "'SMI%'" becomes "SMI%", while a bare "1200" comes back as it is.
    if (v.size() >= 2 && v.startsWith(u'\'') && v.endsWith(u'\''))
        return v.mid(1, v.size() - 2);
    return v;
}

} // namespace

bool StoredCriteria::complete() const {
    return !field.trimmed().isEmpty() && !condition.trimmed().isEmpty() &&
           !value.trimmed().isEmpty();
}

SearchCriteria::SearchCriteria(const QString &list, bool extCustomer)
    : list_(list), extCustomer_(extCustomer), fields_(fieldsOf(list, extCustomer)) {}

QString SearchCriteria::moduleId() const {
    // Only customers have a second row; for the other lists the switch changes nothing.
    if (list_ == QLatin1String("Customer") && extCustomer_)
        return list_ + QStringLiteral("DOTNET");
    return list_;
}

std::optional<StoredCriteria> SearchCriteria::read(const platform::Db &db) const {
    const auto row = db.row(
        QStringLiteral("SELECT cField, cCondition, cValue FROM Criteria WHERE cmoduleId = ?"),
        {moduleId()});
    if (!row)
        return std::nullopt;
    return StoredCriteria{row->text(QStringLiteral("cField")),
                          row->text(QStringLiteral("cCondition")),
                          row->text(QStringLiteral("cValue"))};
}

SearchFilter SearchCriteria::savedFilter(const platform::Db &db) const {
    if (!isKnown())
        return {};
    const auto stored = read(db);
    return stored ? filterOf(*stored) : SearchFilter{};
}

// Builds the condition from known parts and hands the value over as a parameter. An incomplete
// row, an unknown column or an unknown operator gives an empty filter, which means the list is
// shown unfiltered. For Supplier, the row "QEL0002.PRTYNAME", "Like", "'SMI%'" gives
// "UPPER(QEL0002.PRTYNAME) LIKE UPPER(?)" with the value "SMI%".
SearchFilter SearchCriteria::filterOf(const StoredCriteria &stored) const {
    if (!stored.complete())
        return {};
    const SearchField *field = nullptr;
    for (const SearchField &f : fields_)
        if (f.expression.compare(stored.field.trimmed(), Qt::CaseInsensitive) == 0)
            field = &f;
    // Kept in a variable of the whole function because field may point into it until the condition
    // is built.
    const std::optional<SearchField> column =
        field ? std::nullopt : tableColumn(list_, stored.field);
    if (column)
        field = &*column;
    if (!field)
        return {};
    const QString op = stored.condition.trimmed();
    const QString value = storesBare(list_) ? stored.value.trimmed() : unquoted(stored.value);
    // Both sides go through UPPER, so the match does not depend on how the back end's LIKE treats
    // letter case. The two operators below compare the value as it is.
    if (op.compare(QLatin1String("Like"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("UPPER(%1) LIKE UPPER(?)").arg(field->expression), {value}};
    if (op == QLatin1String("="))
        return {field->expression + QStringLiteral(" = ?"), {value}};
    if (op == QLatin1String("<>"))
        return {field->expression + QStringLiteral(" <> ?"), {value}};
    return {};
}

StoredCriteria SearchCriteria::toStore(int fieldChoice, int conditionChoice,
                                       const QString &text) const {
    StoredCriteria out;
    if (!isKnown())
        return out;
    // Any choice but 0 counts as the code, so a dialog with nothing chosen (-1) still gives a
    // valid index.
    const int field = fieldChoice == 0 ? 0 : 1;
    out.field = fields_[size_t(field)].expression;
    const QString typed = text.trimmed();
    const bool bare = storesBare(list_);
    if (conditionChoice == 0) {
        out.condition = QStringLiteral("Like");
        // Like stores a starts-with pattern: "SMI" becomes "'SMI%'", or "SMI%" for the city list.
        // Empty text gives "'%'", which still counts as a complete row.
        out.value = bare ? typed + u'%' : u'\'' + typed + QStringLiteral("%'");
        return out;
    }
    out.condition = QStringLiteral("=");
    // The code field of these two lists is stored as plain number text without apostrophes, so
    // "1200" stays "1200", while a supplier code "S01" is stored as "'S01'". filterOf reads both
    // forms, since unquoted leaves a bare value alone.
    const bool numericCode =
        field == 1 && (list_ == QLatin1String("Nominal") || list_ == QLatin1String("Bank"));
    if (numericCode)
        out.value = valueText(typed);
    else
        out.value = bare ? typed : u'\'' + typed + u'\'';
    return out;
}

bool SearchCriteria::write(const platform::Db &db, const StoredCriteria &stored) const {
    if (!isKnown())
        return false;
    // This is an update and adds no row: the list's row must already be in Criteria for the values
    // to be kept.
    db.exec(QStringLiteral("UPDATE Criteria SET cField = ?, cCondition = ?, cValue = ? "
                           "WHERE cmoduleId = ?"),
            {stored.field, stored.condition, stored.value, moduleId()});
    return true;
}

CriteriaChoice SearchCriteria::choiceOf(const StoredCriteria &stored) {
    CriteriaChoice c;
    // Works from the spelling of the column: in fieldsOf the name expressions end in "NAME" and
    // the code expressions do not. The test respects letter case, unlike the one in filterOf.
    c.field = stored.field.endsWith(QLatin1String("NAME")) ? 0 : 1;
    c.condition = stored.condition == QLatin1String("Like") ? 0 : 1;
    QString value = stored.value;
    // Undoes the decoration toStore adds, so "'SMI%'" is shown as "SMI".
    value.remove(u'\'');
    value.remove(u'%');
    c.value = value;
    return c;
}

} // namespace tarvik::core::inline ui
