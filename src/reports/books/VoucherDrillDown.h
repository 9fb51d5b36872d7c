#pragma once

#include "core/posting/TravelSalesDocuments.h"
#include "core/session/YearContext.h"
#include "platform/Db.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <vector>

namespace tarvik::reports::books {

// Which source form a double-click on a report row opens, and how it is loaded, decided without
// windows. The four report grids read their rows differently (DrillDownVariant); the plan they
// get back names the form, the registers to write, and the steps on the form in order. A row
// that is no voucher, or a type the variant does not open, gives an empty plan.
//
//     DrillDownPlan plan = planDrillDown(DrillDownVariant::Ledger, rowCells, lookups);
//     performDrillDown(plan);   // forms/VoucherDrillDownPerformer.h
enum class DrillDownVariant { Ledger, CashBook, DayBook, RecPay };

// What the plan needs from the database: whether a cash receipt or payment was entered through
// the allocation form (a line with AGEINGTRAN 'T'), a purchase document's TRANID by its bill
// number (0 when none), and the travel invoice or credit note behind a sales bill (none for a
// stock document).
struct DrillDownLookups {
    std::function<bool(int type, qint64 number)> allocationVoucher;
    std::function<qint64(int type, const QString &billNo)> purchaseTranId;
    std::function<std::optional<core::TravelSalesDocument>(int type, const QString &billNo)>
        travelDocument;
};

// The lookups on the open company's year tables.
DrillDownLookups databaseLookups(const platform::Db &db, const core::YearContext &year);

struct DrillDownStep {
    enum class Kind {
        Write, // control's text = text
        Focus, // focus the control
        Enter, // the control's key handler with Enter
        Call,  // member(arguments)
    };
    Kind kind = Kind::Write;
    QString name; // control or member
    QString text;
    QVariantList arguments;
    bool wait = true; // Enter: processed before the next step

    friend bool operator==(const DrillDownStep &, const DrillDownStep &) = default;
};

struct DrillDownPlan {
    enum class Show { Never, Always, WhenFound, WhenTranId };

    QString form;  // "" : nothing to open
    QString right; // "" : no right asked before the form is touched
    // A travel invoice or credit note: shown through the travel invoice window's contract.
    std::optional<core::TravelSalesDocument> travelInvoice;
    bool unloadFirst = false; // the form is closed first when it is open
    bool refreshOff = false;  // vbRefreshOnActivate = False first
    QString accountKindPanel; // "" : not written
    QString transactionPanel; // "" : not written
    std::vector<DrillDownStep> steps;
    Show show = Show::Never;
    QString focusAfterShow;

    bool isEmpty() const { return form.isEmpty(); }
};

// The numeric value a grid cell holds (its leading number; 0 for an empty or non-numeric text).
qint64 cellValue(const QString &text);

// The document openers other reports share: the sales form set up as a sale (10) or a sales
// return (11) and loaded with a bill number (a bill that travel invoicing wrote, by the lookups,
// opens the travel invoice window instead); the purchase form set to a document's type and
// loaded by its TRANID. Each form is closed first when it is open, then shown.
DrillDownPlan salesDocumentOpener(int type, qint64 billNo, const DrillDownLookups &lookups = {});
DrillDownPlan purchaseDocumentOpener(int type, qint64 tranId);

// The plan for one row; cells are the grid row's texts, column by column.
DrillDownPlan planDrillDown(DrillDownVariant variant, const QStringList &cells,
                            const DrillDownLookups &lookups);

} // namespace tarvik::reports::books
