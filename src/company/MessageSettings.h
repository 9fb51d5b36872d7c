#pragma once

#include "company/CompanyStore.h"
#include "platform/Db.h"
#include "platform/StoredCopy.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace tarvik::company {

// Editing the texts of the message catalogue QMES100 on the system connection: one message
// number in one language at a time. Rows are never added or deleted here; a number without a
// row in the chosen language is refused and nothing is written.

struct CatalogueText {
    QString description;
    QString display;
    QString helpId;
    QString msgType;      // "Information" when the row holds none
    QString languageName; // "English" when the row's language has no name
    bool systemMessage = false;
};

// The language names the editor offers, by LID.
QStringList catalogueLanguages(const platform::Db &system);
// The English text of a message; nothing for a number without one.
std::optional<CatalogueText> readCatalogueText(const platform::Db &system, qint64 id);
// The message in the language of that name (and of that type, when given).
std::optional<CatalogueText> readCatalogueText(const platform::Db &system, qint64 id,
                                               const QString &languageName,
                                               const QString &msgType = {});

// The row of the message in one language (English, or the language of that name), read before
// its text: the editor's save writes only while it is unchanged (StoredCopy).
platform::StoredCopy catalogueCopy(const platform::Db &system, qint64 id);
platform::StoredCopy catalogueCopy(const platform::Db &system, qint64 id,
                                   const QString &languageName);

struct CatalogueEdit {
    QString id; // as typed
    QString languageName;
    QString description;
    QString display;
    QString helpId;
    QString msgType;
};

// The editor's checks (title "Morvane"): a number and a display text are needed.
std::optional<CompanyCheck> checkCatalogueEdit(const CatalogueEdit &edit);
// Writes the texts of the message in that language, stamped with the user and the day. Throws
// UserError, writing nothing, when the number has no row in that language.
void saveCatalogueText(const platform::Db &system, const CatalogueEdit &edit, qint64 uid,
                       const QDate &today);

} // namespace tarvik::company
