#pragma once

#include "reports/engine/FormulaText.h"
#include "reports/engine/TemplatePrint.h"
#include "reports/travel/TravelChoice.h"

#include <QDate>
#include <QString>
#include <utility>
#include <vector>

namespace tarvik::reports::travel {

// What the panels of the second travel report window share: a pick box keeps the code its pick
// left in its Tag (as text), a date pair may have only its From filled, and every report takes
// its parameter fields in rising index.

// A date pair where each box counts on its own: a date is valid only when its box holds one.
struct DatePair {
    QString fromText, toText;
    QDate from, to;
    bool both() const { return from.isValid() && to.isValid(); }
};

// Date range when both boxes hold dates; with `fromOnly`, "{f} >= Date(..)" when only From does.
void addDatePiece(engine::FormulaText &f, const QString &field, const DatePair &d, bool fromOnly);
// Code range "{f} in a to b" when both boxes are named and tagged; "{f} = a" when only From is
// named (and tagged) and To is empty. `quoted` writes the codes as texts ('a').
void addTaggedPiece(engine::FormulaText &f, const QString &field, const TaggedBox &from,
                    const TaggedBox &to, bool quoted);
// Folder range "{f} in 'a' to 'b'" when both boxes are filled, "{f} = 'a'" when only From is.
void addFolderPiece(engine::FormulaText &f, const QString &field, const QString &from,
                    const QString &to);

// Parameter fields " name; value ;true" numbered from `first` in the order given.
void addParameters(engine::TemplatePrint &p, int first,
                   const std::vector<std::pair<QString, QString>> &fields);

} // namespace tarvik::reports::travel
