/*
 * Keeps the user's extra account rows in a grid of their own, matched by account code with the
 * account grid that shows them. An entry goes from the boxes into the extras grid, and extraLines
 * turns that grid into lines for the account-grid builder. The caller holds nextRow, the first
 * free row, and passes the same counter to each change. Row 0 is left alone throughout.
 */
#include "trading/common/ExtraAccountRows.h"

#include "core/session/TextFormat.h"
#include "platform/Messages.h"
#include "trading/common/DocumentMoney.h"

namespace tarvik::trading::common {

using platform::Money;

namespace {

const char *const kEntryBoxes[] = {"txtAccCode", "txtAccountName", "txtNarration", "txtDebit",
                                   "txtCredit"};

} // namespace

void putExtraRow(core::GridCells &extras, int &nextRow, const QStringList &values) {
    if (values.isEmpty() || core::leadingWhole(values.first()) == 0)
        return;
    bool replaced = false;
    // The code is compared as text and the loop does not stop at a match, so duplicate rows of one
    // account all take the new values.
    for (int r = 1; r < extras.Rows(); ++r)
        if (extras.text(r, 0) == values.first()) {
            for (int c = 0; c < values.size(); ++c)
                extras.setText(r, c, values.at(c));
            replaced = true;
        }
    if (replaced)
        return;
    // With 5 rows and nextRow 5, rows 1 to 4 are full; the appended row gets index 5, just where
    // the values go.
    if (nextRow >= extras.Rows())
        extras.appendRow();
    for (int c = 0; c < values.size(); ++c)
        extras.setText(nextRow, c, values.at(c));
    ++nextRow;
}

void takeExtraRowEntry(QMap<QString, QString> &boxes, core::GridCells &extras, int &nextRow) {
    QStringList values;
    for (const char *box : kEntryBoxes)
        values << boxes.value(QString::fromLatin1(box));
    putExtraRow(extras, nextRow, values);
    // The boxes are emptied even when the entry had no account code and was not put in.
    for (const char *box : kEntryBoxes)
        boxes[QString::fromLatin1(box)].clear();
}

ExtraRowDeletion deleteExtraRow(core::GridCells &accounts, core::GridCells &extras, int accountRow,
                                int &nextRow) {
    using platform::Messages;
    const QString title = QStringLiteral("Morvane");
    if (accountRow < 1 || core::leadingWhole(accounts.text(accountRow, 0)) == 0)
        return ExtraRowDeletion::NotAsked;
    if (!Messages::yes(QStringLiteral("Do you want To Delete the Current Row"), title, nullptr,
                       platform::Icon::None))
        return ExtraRowDeletion::Declined;
    // The code is read before any row is removed, since removal would put another row's text at
    // this index.
    const QString code = accounts.text(accountRow, 0);
    for (int r = 1; r < extras.Rows(); ++r) {
        if (extras.text(r, 0) != code)
            continue;
        accounts.removeRowAt(accountRow);
        accounts.appendRow();
        extras.removeRowAt(r);
        extras.appendRow();
        // The rows below moved up by one: with rows 1 to 3 in use, deleting row 2 brings row 3 to
        // 2 and nextRow from 4 to 3.
        --nextRow;
        return ExtraRowDeletion::Removed;
    }
    Messages::inform(QStringLiteral("Deletion is Not Possiable"), title);
    return ExtraRowDeletion::Refused;
}

std::vector<AccountLine> extraLines(const core::GridCells &extras) {
    std::vector<AccountLine> lines;
    for (int r = 1; r < extras.Rows(); ++r) {
        const qint64 code = core::leadingWhole(extras.text(r, 0));
        if (code == 0)
            continue;
        const auto side = [&](int c) -> std::optional<Money> {
            const QString t = extras.text(r, c).trimmed();
            return t.isEmpty() ? std::nullopt : std::optional<Money>(core::leadingAmount(t));
        };
        lines.push_back({code, extras.text(r, 1), extras.text(r, 2), side(3), side(4)});
    }
    return lines;
}

} // namespace tarvik::trading::common
