#pragma once

#include "core/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"

#include <QList>
#include <QString>
#include <QVariant>

class QWidget;

namespace tarvik::core {

// Window placement and shape.
// The form's top comes just under the main window's toolbar, centred in the main window's width.
void PlaceUnderToolbar(QWidget *form);
// Rounded corners (10 x 10 pixel ellipses) on the form's window.
void RoundFormCorners(QWidget *form);

// Topmost switch: flag -1 places the window above all others, any other value removes it from
// the topmost band; position and size are kept. Gives back 1 in flag when it was done, 0 when not.
void SetWindowTopmost(QWidget *form, short &flag);
// The "Always on top" command added to a window's own menu; it switches the easy menu.
void AddAlwaysOnTopMenu(QWidget *window);
void RestoreWindowProc(QWidget *window);

// Web pages: the address completed with a scheme and opened by the desktop's opener; only http
// and https addresses are opened. True when the opener took it.
bool OpenUrl(const QString &address);
// The text as it is when it begins with "https://" or "http://" (any case), else "http://" + text.
QString AddWebScheme(const QString &text);

// Moving files into and out of long text and long binary column values, in pieces of 16384.
enum class FieldKind { LongText, LongBinary };
inline constexpr qint64 FieldPieceSize = 16384;
// The pieces a transfer of `length` characters or bytes is made of: one piece when length is not
// greater than limit (limit < 0: always in pieces), else pieces of 16384 with the rest last.
QList<qint64> fieldPieces(qint64 length, qint64 limit);
// A file's content as a column value: text (UTF-8) or bytes. Throws UserError on a file error.
QVariant FileToField(const QString &path, FieldKind kind, qint64 limit);
// Writes a column value to a file: size -1 writes it all piece by piece, a size greater than
// limit writes that many characters or bytes in pieces, else the whole value at once.
void FieldToFile(const QVariant &value, FieldKind kind, const QString &path, qint64 size,
                 qint64 limit);

// Closes the program's top-level window whose title is exactly `title`; nothing when none is.
void CloseWindowByTitle(const QString &title);

// A signed total of an account: code 1 (the cash account) gives its debit total for side 1 and
// minus its credit total for side 2; any other code gives minus its credit total for side 1, its
// debit total for side 2; any other side gives 0 for code 1 and debit minus credit otherwise.
platform::Money SignedAccountTotal(const platform::Db &db, const YearContext &year, qint64 code,
                                   const QString &ledgerKind, int side);

} // namespace tarvik::core
