/*
 * Reads message texts from QMES100 joined to Languages and writes an edited text back to its row.
 * The reads share one SELECT and one conversion and differ only in the condition they add. An
 * editor takes a catalogueCopy before it reads the text, runs checkCatalogueEdit on the input, and
 * then calls saveCatalogueText. Callers name a language by its LNAME while the row is keyed by ID
 * and LID, so the name-based copy and the save look up the LID first.
 */
#include "company/MessageSettings.h"

#include "company/UserAccounts.h"
#include "platform/Dates.h"
#include "platform/Errors.h"
#include "platform/RowWriter.h"

namespace tarvik::company {

using platform::Db;

namespace {

// Ends in an open WHERE and a blank so that callers can append "AND ..."; the ID is the first
// parameter. The outer join keeps a message whose LID has no row in Languages, but a condition on
// LNAME drops it again.
const QString catalogueSelect = QStringLiteral(
    "SELECT QMES100.ID, QMES100.LID, QMES100.DESCRIPTION, QMES100.DISPLAY, QMES100.HELPID, "
    "QMES100.MSGTYPE, QMES100.SYSMSG, Languages.LNAME FROM QMES100 LEFT OUTER JOIN Languages "
    "ON QMES100.LID = Languages.LID WHERE QMES100.ID = ? ");

CatalogueText catalogueTextOf(const platform::Row &r) {
    CatalogueText t;
    t.description = r.text(QStringLiteral("DESCRIPTION"));
    t.display = r.text(QStringLiteral("DISPLAY"));
    t.helpId = r.text(QStringLiteral("HELPID"));
    t.msgType = r.text(QStringLiteral("MSGTYPE"));
    if (t.msgType.trimmed().isEmpty())
        t.msgType = QStringLiteral("Information");
    t.languageName = r.text(QStringLiteral("LNAME"));
    if (t.languageName.trimmed().isEmpty())
        t.languageName = QStringLiteral("English");
    // Just "Y", after trimming, marks a system message; an empty value or a lower-case "y" does
    // not.
    t.systemMessage = r.text(QStringLiteral("SYSMSG")).trimmed() == u"Y";
    return t;
}

std::optional<CatalogueText> firstCatalogueText(const std::optional<platform::Row> &row) {
    if (!row)
        return std::nullopt;
    return catalogueTextOf(*row);
}

} // namespace

QStringList catalogueLanguages(const Db &system) {
    QStringList names;
    for (const platform::Row &r :
         system.rows(QStringLiteral("SELECT LNAME FROM Languages ORDER BY LID")))
        names << r.text(QStringLiteral("LNAME"));
    return names;
}

std::optional<CatalogueText> readCatalogueText(const Db &system, qint64 id) {
    // Filtering by the fixed LID needs no row in Languages: without one the text is still found
    // and gets the default language name.
    return firstCatalogueText(
        system.row(catalogueSelect + QStringLiteral("AND QMES100.LID = 'EN'"), {id}));
}

std::optional<CatalogueText> readCatalogueText(const Db &system, qint64 id,
                                               const QString &languageName,
                                               const QString &msgType) {
    // A blank type adds no condition, because comparing with an empty string would shut out the
    // rows that have a type.
    if (msgType.trimmed().isEmpty())
        return firstCatalogueText(
            system.row(catalogueSelect + QStringLiteral("AND Languages.LNAME = ?"),
                       {id, languageName.trimmed()}));
    return firstCatalogueText(system.row(
        catalogueSelect + QStringLiteral("AND Languages.LNAME = ? AND QMES100.MSGTYPE = ?"),
        {id, languageName.trimmed(), msgType.trimmed()}));
}

namespace {
platform::StoredCopy catalogueRowCopy(const Db &system, qint64 id, const QVariant &lid) {
    // ID and LID together are the key that saveCatalogueText updates by, so the copy covers the
    // same row as the save.
    return platform::StoredCopy::read(
        system,
        {{QStringLiteral("QMES100"), {{QStringLiteral("ID"), id}, {QStringLiteral("LID"), lid}}}});
}
} // namespace

platform::StoredCopy catalogueCopy(const Db &system, qint64 id) {
    return catalogueRowCopy(system, id, QStringLiteral("EN"));
}

platform::StoredCopy catalogueCopy(const Db &system, qint64 id, const QString &languageName) {
    // A name no language holds keys no row: the save refuses it as a message without that text.
    const QVariant lid = system.scalar(QStringLiteral("SELECT LID FROM Languages WHERE LNAME = ?"),
                                       {languageName.trimmed()});
    return catalogueRowCopy(system, id, lid.isValid() ? lid.toString() : QString());
}

std::optional<CompanyCheck> checkCatalogueEdit(const CatalogueEdit &edit) {
    if (edit.id.trimmed().isEmpty())
        return familyRefusal(QStringLiteral("Please Specify Message ID"),
                             QStringLiteral("txtMsgID"));
    if (edit.display.trimmed().isEmpty())
        return familyRefusal(QStringLiteral("Please Specify Description"),
                             QStringLiteral("txtDisplay"));
    return std::nullopt;
}

void saveCatalogueText(const Db &system, const CatalogueEdit &edit, qint64 uid,
                       const QDate &today) {
    const qint64 id = typedId(edit.id);
    // Read for its LID: the UPDATE works on QMES100 alone and cannot filter by the language name.
    const auto row = system.row(catalogueSelect + QStringLiteral("AND Languages.LNAME = ?"),
                                {id, edit.languageName.trimmed()});
    const QString missing = QStringLiteral("Message %1 has no text in %2: nothing was saved.")
                                .arg(edit.id.trimmed(), edit.languageName.trimmed());
    if (!row)
        throw platform::UserError(missing);
    const int changed = platform::updateRow(
        system, QStringLiteral("QMES100"),
        {{QStringLiteral("DESCRIPTION"), edit.description.trimmed()},
         {QStringLiteral("DISPLAY"), edit.display.trimmed()},
         {QStringLiteral("HELPID"), edit.helpId.trimmed()},
         {QStringLiteral("MSGTYPE"), edit.msgType.trimmed()},
         {QStringLiteral("LUPDATE"), platform::dates::toVariant(today)},
         {QStringLiteral("UID"), uid}},
        {{QStringLiteral("ID"), id}, {QStringLiteral("LID"), row->text(QStringLiteral("LID"))}});
    // The row can disappear between the read and the update; zero changed rows then gives the same
    // refusal instead of passing as a save.
    if (changed == 0)
        throw platform::UserError(missing);
}

} // namespace tarvik::company
