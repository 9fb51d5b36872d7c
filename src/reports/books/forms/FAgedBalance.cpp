/*
 * Shows a party's open invoices with totals and, on a double-click, the allocations of one invoice
 * in a frame laid over the list. Construction, the Refresh button and an opener's request all end
 * in ShowAgedBalance, which turns the account kind text into a side and calls build(). The party
 * code, year and program date are read from the run-time state at each build, so they must be set
 * before the window is created. The double-click stores the invoice's TRANID in that state and
 * passes it to CollectionAged.
 */
#include "reports/books/forms/FAgedBalance.h"

#include "reports/books/forms/BookWindowParts.h"

#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/UserRights.h"
#include "platform/Messages.h"
#include "reports/books/VoucherDrillDown.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace tarvik::reports::books::forms {

using core::namedChild;
using core::namedChildAt;
using core::rt;

namespace {

constexpr int KindPanel = 4;

QString kindRegister() {
    // Without a main window the text is empty, so callers need no null check of their own.
    return rt().mainWindow ? rt().mainWindow->panelText(KindPanel) : QString();
}

} // namespace

FAgedBalance::FAgedBalance(QWidget *parent) : engine::ReportGridWindow(parent) {
    nameWindow(this, QStringLiteral("FAgedBalance"), QStringLiteral("Ageing Balance"));
    sTab = namedChildAt<QTabWidget>(this, QStringLiteral("sTab"), 100, 100, 11600, 7000);
    // Made without a parent because addTab hands the page to the tab widget, which then owns it.
    auto *page = new QWidget;
    sTab->addTab(page, QStringLiteral("Ageing"));
    Picture2 = namedChildAt<QLabel>(page, QStringLiteral("Picture2"), 0, 0, 11400, 500);
    Image1 = namedChildAt<QLabel>(page, QStringLiteral("Image1"), 100, 50, 400, 400);
    lblAcBalance = namedChildAt<QLabel>(page, QStringLiteral("lblAcBalance"), 7000, 100, 4000, 300);
    LBLHEAD = namedChildAt<QLabel>(page, QStringLiteral("LBLHEAD"), 600, 100, 6000, 300);
    aged_ = new engine::ReportGridModel(this);
    GrdAged = addGrid(QStringLiteral("GrdAged"), aged_);
    // addGrid is a member of the window, so the grid is moved onto the tab page afterwards. The
    // geometry is set after the move because it is relative to the new parent.
    GrdAged->setParent(page);
    GrdAged->setGeometry(core::twipsToPixels(100), core::twipsToPixels(550),
                         core::twipsToPixels(11200), core::twipsToPixels(4900));
    lab3 = namedChildAt<QLabel>(page, QStringLiteral("lab3"), 4200, 5550, 800, 300,
                                QStringLiteral("Total"));
    NetGt = namedChildAt<QLineEdit>(page, QStringLiteral("NetGt"), 5100, 5500, 1900, 330);
    BalGt = namedChildAt<QLineEdit>(page, QStringLiteral("BalGt"), 7050, 5500, 1900, 330);
    RecGt = namedChildAt<QLineEdit>(page, QStringLiteral("RecGt"), 9000, 5500, 1900, 330);
    for (QLineEdit *e : {NetGt, BalGt, RecGt}) {
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
    }
    CmdSave = namedChildAt<QPushButton>(page, QStringLiteral("CmdSave"), 7800, 6000, 1500, 400,
                                        QStringLiteral("Refresh"));
    CmdCancel = namedChildAt<QPushButton>(page, QStringLiteral("CmdCancel"), 9400, 6000, 1500, 400,
                                          QStringLiteral("Cancel"));

    FrameCollection =
        namedChildAt<QFrame>(page, QStringLiteral("FrameCollection"), 1500, 1200, 8000, 3500);
    FrameCollection->setFrameShape(QFrame::Box);
    FrameCollection->setAutoFillBackground(true);
    lblFrameCollection = namedChildAt<QLabel>(FrameCollection, QStringLiteral("lblFrameCollection"),
                                              100, 50, 7800, 300);
    collection_ = new engine::ReportGridModel(this);
    GrdColl = addGrid(QStringLiteral("GrdColl"), collection_);
    // Moved into the frame, so hiding or raising the frame takes the allocations grid with it.
    GrdColl->setParent(FrameCollection);
    GrdColl->setGeometry(core::twipsToPixels(100), core::twipsToPixels(400),
                         core::twipsToPixels(7800), core::twipsToPixels(3000));
    FrameCollection->hide();

    connect(CmdSave, &QPushButton::clicked, this, &FAgedBalance::CmdSave_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(GrdAged, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) { GrdAged_DblClick(index.row()); });
    resize(core::twipsToPixels(11900), core::twipsToPixels(7500));
    previewKeys();
    // Last in the constructor, because build() writes to the labels, totals and grid created
    // above.
    ShowAgedBalance();
}

void FAgedBalance::buildFromRequest() {
    ShowAgedBalance();
}

void FAgedBalance::ShowAgedBalance() {
    build(agedSideOf(kindRegister()));
}

void FAgedBalance::build(AgedSide side) {
    // A kind with no side leaves the window as it is, including a list built earlier.
    if (side == AgedSide::None)
        return;
    // Allocations left open from a customer's invoice would otherwise stay over the supplier list.
    if (side == AgedSide::Supplier)
        FrameCollection->hide();
    try {
        // The whole list is ready before a control is touched, so a UserError thrown here leaves
        // the previous list and totals on show.
        AgedList list = buildAgedList(rt().voConData, rt().vsYEARID, side, rt().vnRecordCode,
                                      rt().vdProgramDate);
        setWindowTitle(list.caption);
        // An empty head keeps the text already in the label.
        if (!list.partyHead.isEmpty())
            LBLHEAD->setText(list.partyHead);
        aged_->setGrid(std::move(list.grid));
        NetGt->setText(list.netTotal);
        BalGt->setText(list.balanceTotal);
        RecGt->setText(list.receivedTotal);
        // Row 0 is passed over, so a grid of one row has nothing to select and the current cell is
        // set only from two rows up.
        if (aged_->grid().rows() > 1)
            GrdAged->setCurrentIndex(aged_->index(1, 6));
    } catch (const platform::UserError &e) {
        platform::Messages::show(e.message(), core::programTitle(), platform::Buttons::Ok,
                                 platform::Icon::Critical, this);
    }
}

void FAgedBalance::CmdSave_Click() {
    // The extra right applies to customers only; for other kinds the refresh goes straight to the
    // build. The test is made here and not in ShowAgedBalance, so loading the window or a direct
    // call does not ask for it.
    if (kindRegister() == QLatin1String("Customer") &&
        !core::CheckUserRights(QStringLiteral("02.05.01"), 0))
        return;
    ShowAgedBalance();
}

void FAgedBalance::GrdAged_DblClick(int row) {
    // The TRANID is taken from the third column from the end, so columns added or removed after it
    // would break this. In a grid of ten columns it is column 7.
    const QString id = aged_->grid().text(row, aged_->grid().cols() - 3);
    rt().vnSelectedTRANID = cellValue(id);
    CollectionAged(double(rt().vnSelectedTRANID));
}

void FAgedBalance::CollectionAged(double mTransCode) {
    // Hidden before the lookup, so after a fault or an invoice without allocations the frame does
    // not go on showing those of the invoice before.
    FrameCollection->hide();
    try {
        // The side is worked out again from the register's present text and is not remembered from
        // the list's build. The code arrives as a double and is cut to a whole number, which is
        // exact up to 2^53.
        AgedCollection c =
            buildAgedCollection(rt().voConData, agedSideOf(kindRegister()), qint64(mTransCode));
        collection_->setGrid(std::move(c.grid));
        if (c.found) {
            lblFrameCollection->setText(c.caption);
            FrameCollection->show();
            // Raised because the frame shares the page with the aged grid and covers part of it.
            FrameCollection->raise();
        }
    } catch (const platform::UserError &e) {
        platform::Messages::show(e.message(), core::programTitle(), platform::Buttons::Ok,
                                 platform::Icon::Critical, this);
    }
}

// With the allocations open, the first Esc returns to the list and a second one closes the window.
void FAgedBalance::escape() {
    if (FrameCollection->isVisible())
        FrameCollection->hide();
    else
        close();
}

} // namespace tarvik::reports::books::forms
