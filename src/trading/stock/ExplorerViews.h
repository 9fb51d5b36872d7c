#pragma once

#include "platform/Db.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <optional>
#include <vector>

namespace tarvik::trading::stock {

// What the inventory explorer (FInvList) and the document explorer (FInvoiceList) share without
// widgets: a view's columns, the request a listing runs with, and how a row or a toolbar button
// opens another subsystem's form (by name, through the registry, writing its boxes).

// The six shares (percent of the window's width) both explorers size their columns by.
namespace columnShare {
constexpr double share1 = 10, share2 = 25, share3 = 25, share4 = 20, share5 = 10, share6 = 10;
} // namespace columnShare

// A column: its heading and its width, a share of the window's width in percent plus a fixed
// part in twips (both 0: a hidden key column).
struct ViewColumn {
    QString caption;
    double percent = 0;
    int twips = 0;
};

// What a view is listed with.
struct ListRequest {
    QString view;
    QString yearId; // the open year, four digits
    QDate yearEnd;
    bool extCustomer = false;
    // The saved filter as a bound condition over the view's own columns; "" for none.
    QString filter;
    QVariantList filterValues;
    std::optional<qint64> onlyKey; // one record just saved
    // A view read in blocks: the rows stepped over and at most this many after them (-1: all the
    // rest), in the view's total order.
    int skip = 0;
    int limit = -1;
};

struct ViewStatement {
    QString sql;
    QVariantList values;
};

// One step on a form being opened: a box's text, a property, a member called, the focus, or an
// Enter key queued to a box (so the box's own handler loads what was written).
struct FormStep {
    enum class Kind { Write, Property, Member, Focus, Enter };
    Kind kind = Kind::Write;
    QString name;
    QVariant value;
    QVariantList args;

    static FormStep write(const QString &box, const QString &text) {
        return {Kind::Write, box, text, {}};
    }
    static FormStep property(const QString &name, const QVariant &value) {
        return {Kind::Property, name, value, {}};
    }
    static FormStep member(const QString &name, QVariantList args = {}) {
        return {Kind::Member, name, {}, std::move(args)};
    }
    static FormStep focus(const QString &control) { return {Kind::Focus, control, {}, {}}; }
    static FormStep enter(const QString &box) { return {Kind::Enter, box, {}, {}}; }
    friend bool operator==(const FormStep &, const FormStep &) = default;
};

// Opening a form: unloaded first when asked (so it starts fresh), the steps before it is shown,
// shown (modal or not), then the steps after. An empty form name opens nothing.
struct FormOpening {
    QString form;
    bool unloadFirst = false;
    bool modal = false;
    std::vector<FormStep> beforeShow;
    std::vector<FormStep> afterShow;
    bool isEmpty() const { return form.isEmpty(); }
};

// A toolbar button or drop-down entry: its key and caption, the rights it asks in turn (a refusal
// changes nothing), the view it lists (or only names, for the return menu) and the form it opens.
struct ExplorerCommand {
    QString key;
    QString caption;
    QStringList rights;
    QString heading;
    bool listHeading = true;
    FormOpening opening;
};

// An amount as "0.00"; "" for a null.
QString amountText(const QVariant &value);
// The number of a document of a year's header table by its TRANID; "" when there is none.
QString documentNumber(const platform::Db &db, const QString &headerBase, const QString &yearId,
                       qint64 tranId);
// An ORDER BY term that puts document numbers (text of digits) in numeric order, 10 after 9, on
// both back ends and without failing on a number that holds other characters.
QString numericOrder(const QString &column);
// The condition that a header H has lines in L (same TRANID and voucher type).
QString hasLines(const QString &lineTable, bool sameType = true);

} // namespace tarvik::trading::stock
