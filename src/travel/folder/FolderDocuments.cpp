/*
 * Loads and saves a folder's documents in two forms: a numbered list with one row per document,
 * and a single row holding four path lists. In the numbered list, SOURCEDOC holds the folder
 * number, and a row that was loaded carries it back to the save, which is how stored rows are told
 * from new ones. Both saves make their checks before opening a transaction, so a refused save
 * leaves the tables as they were.
 */
#include "travel/folder/FolderDocuments.h"
#include "platform/RowWriter.h"

#include <QSet>

namespace tarvik::travel::folder {

std::vector<FolderDocumentRow> folderDocuments(const platform::Db &db, const QString &folderNo) {
    std::vector<FolderDocumentRow> out;
    for (const auto &row : db.rows(QStringLiteral("SELECT DOCNO, DESCRIPTION, PATH, SOURCEDOC "
                                                  "FROM FolderDocuments WHERE SOURCEDOC = ? "
                                                  "ORDER BY DOCNO"),
                                   {folderNo}))
        out.push_back({row.text(QStringLiteral("DOCNO")), row.text(QStringLiteral("DESCRIPTION")),
                       row.text(QStringLiteral("PATH")), row.text(QStringLiteral("SOURCEDOC"))});
    return out;
}

std::optional<DocumentRefusal> saveFolderDocuments(const platform::Db &db, const QString &folderNo,
                                                   const std::vector<FolderDocumentRow> &rows) {
    // Numbers accepted so far from this list. The query below sees just what is already stored, so
    // two new rows that both say 7 are caught here: the first passes and the second is refused
    // with its own index.
    QSet<qint64> taken;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].isNew())
            continue;
        bool number = false;
        // Numbers are compared after conversion, so "07" and " 7 " clash with 7, while "7a" or
        // "7.5" is refused as not a number.
        const qint64 docNo = rows[i].docNo.trimmed().toLongLong(&number);
        if (!number)
            return DocumentRefusal{QStringLiteral("Document no must be a number."), i};
        if (taken.contains(docNo) ||
            db.row(QStringLiteral("SELECT 1 FROM FolderDocuments WHERE DOCNO = ? AND "
                                  "SOURCEDOC = ?"),
                   {docNo, folderNo}))
            return DocumentRefusal{QStringLiteral("Document no already exists.Please try another."),
                                   i};
        taken.insert(docNo);
    }
    platform::Transaction tx(db);
    // Goes over the whole list again, now that every new number has passed. A row without a path
    // is neither new nor stored and is left alone, so emptying a path does not delete the
    // document.
    for (const FolderDocumentRow &row : rows) {
        if (row.isNew())
            platform::insertRow(db, QStringLiteral("FolderDocuments"),
                                {{QStringLiteral("DOCNO"), row.docNo.trimmed().toLongLong()},
                                 {QStringLiteral("DESCRIPTION"), row.description},
                                 {QStringLiteral("PATH"), row.path},
                                 {QStringLiteral("SOURCEDOC"), folderNo}});
        else if (row.isStored())
            db.exec(QStringLiteral("UPDATE FolderDocuments SET DESCRIPTION = ?, PATH = ? WHERE "
                                   "DOCNO = ? AND SOURCEDOC = ?"),
                    {row.description, row.path, row.docNo.trimmed().toLongLong(), row.sourceDoc});
    }
    tx.commit();
    return std::nullopt;
}

// Blanks and line breaks alone count as empty, since trimming removes CR and LF too.
bool DocumentPaths::allEmpty() const {
    return ticket.trimmed().isEmpty() && car.trimmed().isEmpty() && hotel.trimmed().isEmpty() &&
           insurance.trimmed().isEmpty();
}

std::optional<DocumentPaths> documentDetails(const platform::Db &db, const QString &folderNo) {
    const auto row = db.row(QStringLiteral("SELECT TicketDet, CarDet, HotelDet, InsuranceDet FROM "
                                           "DocumentDetails WHERE FolderNo = ?"),
                            {folderNo});
    // A folder without a row gives nullopt, which differs from a row whose four lists are empty.
    if (!row)
        return std::nullopt;
    return DocumentPaths{row->text(QStringLiteral("TicketDet")),
                         row->text(QStringLiteral("CarDet")), row->text(QStringLiteral("HotelDet")),
                         row->text(QStringLiteral("InsuranceDet"))};
}

bool saveDocumentDetails(const platform::Db &db, const QString &folderNo,
                         const DocumentPaths &paths) {
    // Leaves before the delete, so saving four empty lists keeps the row already stored.
    if (paths.allEmpty())
        return false;
    platform::Transaction tx(db);
    // Delete and insert share the transaction, so a failed insert does not cost the folder its old
    // row. Trimming takes the CR LF after the last path but keeps those between paths.
    db.exec(QStringLiteral("DELETE FROM DocumentDetails WHERE FolderNo = ?"), {folderNo});
    platform::insertRow(db, QStringLiteral("DocumentDetails"),
                        {{QStringLiteral("FolderNo"), folderNo.trimmed()},
                         {QStringLiteral("TicketDet"), paths.ticket.trimmed()},
                         {QStringLiteral("CarDet"), paths.car.trimmed()},
                         {QStringLiteral("HotelDet"), paths.hotel.trimmed()},
                         {QStringLiteral("InsuranceDet"), paths.insurance.trimmed()}});
    tx.commit();
    return true;
}

} // namespace tarvik::travel::folder
