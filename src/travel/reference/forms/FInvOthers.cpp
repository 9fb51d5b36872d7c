/*
 * Sets up the products explorer on a shared explorer base. A profile describes the views, the
 * toolbar and how rows are read, and the overrides respond when a list is shown or emptied, a row
 * is opened or deleted, or a button is pressed. The product code and the choice between editing
 * and adding reach the record form through the run-time state, so they are set before that form is
 * shown. Other forms are opened by their registered names, and the toolbar commands handled here
 * check the user's rights first.
 */
#include "travel/reference/forms/FInvOthers.h"

#include "core/session/RunTimeState.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/UserRights.h"
#include "platform/Dates.h"
#include "trading/stock/ProductStore.h"
#include "travel/reference/forms/ExplorerForms.h"

#include <QComboBox>
#include <QPushButton>

namespace tarvik::travel::reference::forms {

using core::rt;

namespace {

core::ExplorerButton othersButton(const char *key, const char *caption) {
    return {QString::fromLatin1(key), QString::fromLatin1(caption), {}, {}};
}

// The constructor calls this before its base class exists, so self may only be stored here. The
// row readers use it later, when a list is read.
core::ExplorerProfile othersProfile(const FInvOthers *self) {
    core::ExplorerProfile p;
    p.formName = QStringLiteral("FInvOthers");
    p.mirroredPanel = 6;
    p.keyColumn = 5;
    p.comboViews = {ProductView};
    p.comboImages = {11};
    for (const QString &name :
         {ProductView, QStringLiteral("CityCodes"), QStringLiteral("Airways")}) {
        core::ExplorerView v = explorerView(name, true);
        // A company's products run to many thousands: each list is read as it shows.
        readViewRows(v, true, [self, name](const core::ExplorerFill &fill) {
            // This runs at each read, so the flag is the current one and onlyKey belongs to that
            // fill. The name is captured as a copy because the loop's own list is gone by then.
            TravelListRequest r;
            r.view = name;
            r.filtered = self->mFlag();
            r.others = true;
            r.onlyKey = fill.onlyKey;
            return r;
        });
        p.views.push_back(std::move(v));
    }
    // The View entry gives its menu as two lists, keys and captions, that belong together by
    // position: smallIcon is second in one and Small Icon second in the other. Change both
    // together.
    p.toolbar = {othersButton("New", "New"),
                 othersButton("Enter", "Enter"),
                 othersButton("Record", "Record"),
                 othersButton("PriceList", "Price List"),
                 othersButton("Activity", "Activity"),
                 othersButton("In", "In"),
                 othersButton("Out", "Out"),
                 othersButton("Transfer", "Transfer"),
                 othersButton("StkTake", "Stk Take"),
                 othersButton("Boom", "Boom"),
                 othersButton("Reports", "Reports"),
                 {QStringLiteral("View"),
                  QStringLiteral("View"),
                  {QStringLiteral("LargeIcon"), QStringLiteral("smallIcon"), QStringLiteral("List"),
                   QStringLiteral("Detail")},
                  {QStringLiteral("Large Icon"), QStringLiteral("Small Icon"),
                   QStringLiteral("List "), QStringLiteral("Details")}}};
    p.popupMenu = listPopupMenu;
    return p;
}

} // namespace

// The profile is passed to the base constructor, so the view box and the controller already exist
// when the body uses them.
FInvOthers::FInvOthers(QWidget *parent)
    : ExploringForm(QStringLiteral("FInvOthers"), othersProfile(this), parent) {
    lblHead->setCurrentIndex(0);
    setWindowTitle(core::ExploringController::caption(ProductView));
    rt().vbListFullWidth = false;
    rt().vbEditRecord = false;
    setMFlag(true);
}

void FInvOthers::activated() {
    // Whatever was typed into the view box, the window stands on its products again.
    setHeading(ProductView);
    ExploringForm::activated();
}

void FInvOthers::afterListing(const QString &view) {
    BtnDelete->hide(); // Alt+D deletes a product
    // A new product saved elsewhere is added to this list while it shows the products.
    rt().vbProductListOpen = view == ProductView;
}

// With the code at 0, the Record button opens a new record instead of the selected row.
void FInvOthers::listCleared() {
    rt().vnPMCODE = 0;
}

// Goes by the view that was listed, not by the heading, which may have been retyped since. A row
// without openable text does nothing.
void FInvOthers::openRow(int row) {
    const core::TextTableModel &m = controller().model();
    const QString text = openableRowText(m, row);
    if (text.isEmpty())
        return;
    const QString view = controller().listedView();
    if (view == ProductView) {
        auto &forms = core::FormRegistry::instance();
        if (!forms.isRegistered(QStringLiteral("FInvRecord")))
            return;
        // The old record window is unloaded first, and the code and edit flag are set before the
        // new one is shown. Column 5 is the profile's key column; a cell holding 1042 with
        // trailing blanks gives 1042.
        forms.unloadForm(QStringLiteral("FInvRecord"));
        rt().vnPMCODE = m.cell(row, 5).trimmed().toLongLong();
        rt().vbEditProduct = true;
        core::selectTab(showRegisteredForm(QStringLiteral("FInvRecord"), false),
                        QStringLiteral("STab"), 0);
    } else if (view == u"CityCodes" || view == u"Airways") {
        openCityOrAirline(view, text, QString());
    }
}

// Works only under the products heading. An empty list, no selected row, or a code cell that is
// not a number, which reads as 0, ends the method before the user is asked anything.
void FInvOthers::deleteRow() {
    if (heading() != ProductView)
        return;
    const core::TextTableModel &m = controller().model();
    const int row = selectedRow();
    if (m.rowCount() == 0 || row < 0)
        return;
    // The selected row's own product (its code column), not the one opened last.
    const qint64 code = m.cell(row, 5).trimmed().toLongLong();
    if (code == 0)
        return;
    trading::stock::askAndDeleteProduct(rt().voConData, rt().vsYEARID, code, rt().vvDEL_D != 0,
                                        mirroredPanelText(), this);
}

// The caption is in the run-time state before the statement form is shown, and is written to the
// form's heading afterwards. Callers must test the returned window for null before running a
// report on it.
QWidget *FInvOthers::showStatement(const QString &caption) {
    rt().vsStatementCaption = caption;
    QWidget *f = showRegisteredForm(QStringLiteral("FRptStock"), false);
    core::writeText(f, QStringLiteral("lblRptMainHead"), caption);
    return f;
}

void FInvOthers::toolbarCommand(const QString &key) {
    const auto allowed = [](const char *moduleId) {
        return core::CheckUserRights(QString::fromLatin1(moduleId));
    };
    auto &forms = core::FormRegistry::instance();
    if (key == u"New") {
        if (allowed("07.01"))
            showRegisteredForm(QStringLiteral("FInvWizard"), true);
    } else if (key == u"Record") {
        if (!allowed("07.02"))
            return;
        // The stored code only decides between editing and adding. With 1042 stored and another
        // row selected, the selected row's product opens, and openRow then stores that row's code.
        if (rt().vnPMCODE > 0) {
            openRow(selectedRow());
            return;
        }
        if (!forms.isRegistered(QStringLiteral("FInvRecord")))
            return;
        forms.unloadForm(QStringLiteral("FInvRecord"));
        rt().vbEditProduct = false;
        showRegisteredForm(QStringLiteral("FInvRecord"), false);
    } else if (key == u"PriceList") {
        if (!allowed("07.03"))
            return;
        if (QWidget *f = showStatement(QStringLiteral("Price List")))
            core::callMember(f, QStringLiteral("PriceList"));
    } else if (key == u"In" || key == u"Out") {
        if (!allowed(key == u"In" ? "07.04" : "07.05"))
            return;
        if (!forms.isRegistered(QStringLiteral("FStockTransfer")))
            return;
        // The direction is set as a property before the form is shown: 31 for In, 41 for Out.
        forms.form(QStringLiteral("FStockTransfer"))
            ->setProperty("mTransferType", key == u"In" ? 31 : 41);
        showRegisteredForm(QStringLiteral("FStockTransfer"), false);
    } else if (key == u"Boom") {
        if (!allowed("07.06"))
            return;
        QWidget *f = showStatement(QStringLiteral("Product Boom"));
        if (!f)
            return;
        core::writeText(f, QStringLiteral("lblAsOn"),
                        QStringLiteral(" From ") + platform::dates::toDisplay(rt().vdReportFrom) +
                            QStringLiteral(" To ") + platform::dates::toDisplay(rt().vdReportTo));
        // The grouping flag lives in the shared state and could still be on from elsewhere, so it
        // is turned off before ProductBoom runs.
        rt().vbGroupWise = false;
        core::focusControl(f, QStringLiteral("GridTrial"));
        core::callMember(f, QStringLiteral("ProductBoom"), {-1});
    } else if (key == u"Reports") {
        if (!allowed("07.07"))
            return;
        QWidget *f = showRegisteredForm(QStringLiteral("FInventoryRpt"), false);
        core::writeText(f, QStringLiteral("lblSub(0)"), QStringLiteral("Inventory"));
        core::focusControl(f, QStringLiteral("TreeM"));
    }
}

} // namespace tarvik::travel::reference::forms
