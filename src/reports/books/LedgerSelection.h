#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace tarvik::reports::books {

// What the ledger and schedule selection dialog decides, without its window: the captions of a
// mode, the pick list of each end of the range, and what OK does with the two date boxes.

struct ModeCaptions {
    QString caption; // lblCaption
    QString prompt;  // lblLHead
};
// None for a mode other than "General", "CustLedger", "SuppLedger" and "Schedule".
std::optional<ModeCaptions> modeCaptions(const QString &mode);

struct RangeLookup {
    QString sql;
    QString heading;
    QString returnKey;
};
// The pick list of the first (index 0) or last (index 1) item of the range; none for another
// mode. Customers come from CQEL0002 when extCustomer is set; suppliers always from QEL0002.
std::optional<RangeLookup> rangeLookup(const QString &mode, int index, bool extCustomer);

// OK's reading of the date boxes: an empty box keeps the period's bound, a date replaces it.
// A box holding anything else is refused: message "Invalid Date." and nothing is built.
struct PeriodChoice {
    QDate from, to;
    QString error; // "" : the period holds
};
PeriodChoice choosePeriod(const QString &fromText, const QString &toText, const QDate &from,
                          const QDate &to);

inline const QString InvalidDateMessage = QStringLiteral("Invalid Date.");

// OK: vbWithOpening from the balance choice; the ledger modes then show the ledger with the
// period of the date boxes and put the period back afterwards; "Schedule" shows the register
// over the period as it stands; another mode does nothing. Returns the refusal ("" when none):
// a box that holds no date builds nothing.
struct LedgerOkActions {
    std::function<void()> showLedger;
    std::function<void()> showRegister;
};
QString ledgerOk(const QString &mode, bool withOpening, const QString &fromText,
                 const QString &toText, const LedgerOkActions &actions);

} // namespace tarvik::reports::books
