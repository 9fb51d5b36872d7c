/*
 * Shows the activity of one account or party in two steps, and opens the voucher the user picks.
 * buildSummary lists totals per voucher type and remembers the kind and code; choosing a row makes
 * showVoucherList read that type's vouchers into a frame laid over the summary; choosing a voucher
 * there makes openVoucher find and prepare the window that shows it. The steps are linked by a
 * hidden type column in the summary and by vouchers_, whose order matches the rows of the voucher
 * list. The owner given at construction selects column widths and a few display details.
 */
#include "accounts/masters/forms/AccountActivityPanel.h"

#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/Commands.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/ReportList.h"
#include "core/ui/TravelBillOpener.h"
#include "platform/Dates.h"
#include "platform/Log.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvik::accounts::masters::forms {

using core::rt;
using platform::Money;

namespace {

// One list column with a width in twips for each kind of owner. A width of 0 keeps the column in
// the table but hides it, which is how the lists carry values the user does not see.
struct Column {
    const char *caption;
    int nominalWidth;
    int partyWidth;
    Qt::Alignment align;
};

void setColumns(QTableWidget *t, const std::vector<Column> &columns, bool party) {
    // The count is set outright, so any further column has to be added after this call or it would
    // be dropped again.
    t->setColumnCount(int(columns.size()));
    for (int i = 0; i < int(columns.size()); ++i) {
        auto *h = new QTableWidgetItem(QString::fromLatin1(columns[size_t(i)].caption));
        h->setTextAlignment(columns[size_t(i)].align | Qt::AlignVCenter);
        t->setHorizontalHeaderItem(i, h);
        const int width = party ? columns[size_t(i)].partyWidth : columns[size_t(i)].nominalWidth;
        t->setColumnWidth(i, core::twipsToPixels(width));
        t->setColumnHidden(i, width == 0);
    }
}

// An amount cell: "0.00", or a single blank when it is not above 0.
QString amountCell(const Money &m) {
    // Negative amounts are blanked as well: 75 gives "75.00", while 0 and -75 both give a blank.
    return m > Money() ? m.toString(2) : QStringLiteral(" ");
}

} // namespace

AccountActivityPanel::AccountActivityPanel(Owner owner, QWidget *parent)
    : QWidget(parent), owner_(owner) {
    setObjectName(QStringLiteral("AccountActivityPanel"));
    ListVActivity = core::reportList(this, QStringLiteral("ListVActivity"));
    ListVActivity->setGeometry(core::twipsToPixels(120), core::twipsToPixels(120),
                               core::twipsToPixels(9600), core::twipsToPixels(3000));
    chkOpBalance = core::namedChildAt<QCheckBox>(this, QStringLiteral("chkOpBalance"), 120, 3200,
                                                 2400, 285, QStringLiteral("Include Opp.Balance"));
    lblOpBalance =
        core::namedChildAt<QLabel>(this, QStringLiteral("lblOpBalance"), 2700, 3200, 2400, 285);
    labDrTotal =
        core::namedChildAt<QLabel>(this, QStringLiteral("labDrTotal"), 6600, 3200, 1450, 285);
    labCrTotal =
        core::namedChildAt<QLabel>(this, QStringLiteral("labCrTotal"), 8100, 3200, 1450, 285);
    labBalanceTitle = core::namedChildAt<QLabel>(this, QStringLiteral("labBalanceTitle"), 5000,
                                                 3560, 1500, 285, QStringLiteral("Balance"));
    lblBalance =
        core::namedChildAt<QLabel>(this, QStringLiteral("lblBalance"), 6600, 3560, 1450, 285);
    for (QLabel *l : {labDrTotal, labCrTotal, lblBalance})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The frame is a child of the panel and not part of a layout, so it can float over the summary
    // and be moved next to the chosen row.
    fmeVou = core::namedChildAt<QGroupBox>(this, QStringLiteral("fmeVou"), 1200, 600, 6000, 2600,
                                           QStringLiteral("Voucher Details"));
    auto *frame = new QVBoxLayout(fmeVou);
    lstVouCher = core::reportList(fmeVou, QStringLiteral("lstVouCher"));
    if (owner_ == Owner::PartyRecord)
        lstVouCher->setStyleSheet(
            QStringLiteral("QTableWidget { background: rgb(255, 250, 255); }"));
    frame->addWidget(lstVouCher);
    fmeVou->hide();

    // Uses clicked and not toggled, so setting the box from code does not send the signal. The
    // panel just reports the click; the summary changes when buildSummary is called again.
    connect(chkOpBalance, &QCheckBox::clicked, this, [this] { emit openingToggled(); });
    core::onRowChosen(ListVActivity, [this](int row) { showVoucherList(row); });
    core::onRowChosen(lstVouCher, [this](int row) { openVoucher(row); });
}

void AccountActivityPanel::addSummaryColumns() {
    const bool party = owner_ == Owner::PartyRecord;
    // The last column has no caption and zero width: it holds the voucher type number that
    // showVoucherList needs to read the details.
    setColumns(ListVActivity,
               {{"Type Of Voucher", 3270, 3300, Qt::AlignLeft},
                {"From - To", 2300, 2100, Qt::AlignHCenter},
                {"Count", 900, 1200, Qt::AlignHCenter},
                {"Debit", 1450, 1400, Qt::AlignRight},
                {"Credit", 1450, 1400, Qt::AlignRight},
                {"", 0, 0, Qt::AlignRight}},
               party);
    if (party) {
        // Has to follow setColumns, which resets the count to six.
        ListVActivity->setColumnCount(7);
        ListVActivity->setColumnHidden(6, true);
    }
}

// The two hidden columns at the end take the voucher's type and its transaction id.
void AccountActivityPanel::addVoucherColumns() {
    setColumns(lstVouCher,
               {{"Vou.No", 1250, 1350, Qt::AlignLeft},
                {"Vou.Date", 1250, 1250, Qt::AlignLeft},
                {"Debit", 1600, 1600, Qt::AlignRight},
                {"Credit", 1600, 1600, Qt::AlignRight},
                {"", 0, 0, Qt::AlignHCenter},
                {"", 0, 0, Qt::AlignHCenter}},
               owner_ == Owner::PartyRecord);
}

void AccountActivityPanel::blankTotals() {
    for (QLabel *l : {lblBalance, labDrTotal, labCrTotal, lblOpBalance})
        l->clear();
}

// Brings the panel back to its empty state. The voucher list and vouchers_ are emptied together
// because a row number in one is an index into the other.
void AccountActivityPanel::clear() {
    hideVoucherFrame();
    for (QTableWidget *t : {ListVActivity, lstVouCher}) {
        t->setRowCount(0);
        t->setColumnCount(0);
    }
    blankTotals();
    labBalanceTitle->setText(QStringLiteral("Balance"));
    vouchers_.clear();
}

void AccountActivityPanel::showError(const QString &message) {
    // The message belongs to the top-level window, so it blocks the whole form and not just this
    // panel.
    platform::Messages::show(message, core::programTitle(), platform::Buttons::Ok,
                             platform::Icon::Critical, window());
}

void AccountActivityPanel::buildSummary(ActivityKind kind, qint64 code, bool openingAllowed) {
    // Kept for the later steps: showVoucherList and openVoucher take no account of their own and
    // use the one shown last.
    kind_ = kind;
    code_ = code;
    // Old figures go before the read, so a failed or empty read leaves a blank panel and not the
    // totals of the previous account.
    blankTotals();
    ListVActivity->setRowCount(0);
    addSummaryColumns();
    const core::RunTimeState &s = rt();
    ActivitySummary summary;
    try {
        // The opening is asked for when the caller allows it and the box is ticked; a tick alone
        // has no effect.
        summary = readActivitySummary(s.voConData, core::YearContext::fromRunTime(), kind, code,
                                      openingAllowed && chkOpBalance->isChecked());
    } catch (const platform::UserError &e) {
        showError(e.message());
        return;
    }
    // With no rows the labels stay blank and the focus stays where it was.
    if (summary.rows.empty())
        return;
    const QString period = platform::dates::toDisplay(s.vdReportFrom) + QStringLiteral(" - ") +
                           platform::dates::toDisplay(s.vdReportTo);
    Money dr, cr;
    ListVActivity->setRowCount(int(summary.rows.size()));
    for (int i = 0; i < int(summary.rows.size()); ++i) {
        const ActivityRow &r = summary.rows[size_t(i)];
        core::setReportCell(ListVActivity, i, 0, r.name, Qt::AlignLeft);
        core::setReportCell(ListVActivity, i, 1, period, Qt::AlignHCenter);
        core::setReportCell(ListVActivity, i, 2, QString::number(r.count), Qt::AlignHCenter);
        core::setReportCell(ListVActivity, i, 3, amountCell(r.debit), Qt::AlignRight);
        core::setReportCell(ListVActivity, i, 4, amountCell(r.credit), Qt::AlignRight);
        core::setReportCell(ListVActivity, i, 5, QString::number(r.type), Qt::AlignRight);
        dr += r.debit;
        cr += r.credit;
        // Rewritten after each row with the running sum, so the last pass leaves the full total:
        // debits of 100 and 50 end as "150.00" and two spaces.
        labDrTotal->setText(dr.toString(2) + QStringLiteral("  "));
        labCrTotal->setText(cr.toString(2) + QStringLiteral("  "));
    }
    // With an opening shown, the total on its side is replaced by the summary's own figure, while
    // the other side keeps the sum of the rows. An opening with no side is printed without a
    // suffix and changes neither total.
    if (summary.openingShown) {
        QString text = summary.opening.toString(2);
        if (summary.openingSide == BalanceSide::Debit) {
            labDrTotal->setText(summary.debitTotal.toString(2));
            text += QStringLiteral(" [Dr.]");
        } else if (summary.openingSide == BalanceSide::Credit) {
            labCrTotal->setText(summary.creditTotal.toString(2));
            text += QStringLiteral(" [Cr.]");
        }
        lblOpBalance->setText(text);
    }
    const QString trailing = owner_ == Owner::PartyRecord ? QStringLiteral(" ") : QString();
    if (summary.balanceSide != BalanceSide::None) {
        const bool debit = summary.balanceSide == BalanceSide::Debit;
        labBalanceTitle->setText(debit ? QStringLiteral("Balance (Dr). ")
                                       : QStringLiteral("Balance (Cr). "));
        lblBalance->setText(summary.balance.toString(2) + trailing);
        const QLabel *under = debit ? labDrTotal : labCrTotal;
        // Moves the balance sideways under the total of its own side and keeps its height. The
        // positions come from the constructor: 6600 twips for a debit balance, 8100 for a credit
        // one.
        lblBalance->move(under->x(), lblBalance->y());
    }
    // Selecting the first row and taking the focus lets the user go on from the keyboard.
    ListVActivity->setCurrentCell(0, 0);
    ListVActivity->setFocus();
}

bool AccountActivityPanel::voucherFrameVisible() const {
    // The frame's own flag, whether or not its window is on screen.
    return !fmeVou->isHidden();
}

void AccountActivityPanel::hideVoucherFrame() {
    fmeVou->hide();
}

void AccountActivityPanel::showVoucherList(int summaryRow) {
    if (summaryRow < 0 || summaryRow >= ListVActivity->rowCount())
        return;
    // The hidden sixth cell holds the type as text; buildSummary fills it for each row it adds, so
    // the item exists for a row within range.
    const int type = ListVActivity->item(summaryRow, 5)->text().toInt();
    std::vector<VoucherLine> lines;
    try {
        lines =
            readVoucherList(rt().voConData, core::YearContext::fromRunTime(), kind_, code_, type);
    } catch (const platform::UserError &e) {
        showError(e.message());
        return;
    }
    if (lines.empty())
        return;
    // Replaced only after a successful read that found something. On an error or an empty result
    // the frame and vouchers_ both keep their earlier contents and still match.
    vouchers_ = lines;
    lstVouCher->setRowCount(0);
    addVoucherColumns();
    fmeVou->setTitle(ListVActivity->item(summaryRow, 0)->text());
    // Below the chosen row for the first nine rows, above it from the tenth on.
    const int index = summaryRow + 1;
    const int offset = core::twipsToPixels(300) * index;
    const int top = ListVActivity->y() + (index < 10 ? offset : -offset);
    // Clamped so the frame does not leave the panel at the top. From the tenth row on the offset
    // is at least 3000 twips, far more than the list's own 120, so the frame lands at 0.
    fmeVou->move(fmeVou->x(), std::max(0, top));
    lstVouCher->setRowCount(int(lines.size()));
    const bool party = owner_ == Owner::PartyRecord;
    for (int i = 0; i < int(lines.size()); ++i) {
        const VoucherLine &v = lines[size_t(i)];
        core::setReportCell(lstVouCher, i, 0, QString::number(v.number), Qt::AlignLeft);
        core::setReportCell(lstVouCher, i, 1, platform::dates::toDisplay(v.date), Qt::AlignLeft);
        core::setReportCell(lstVouCher, i, 2, amountCell(v.debit), Qt::AlignRight);
        core::setReportCell(lstVouCher, i, 3, amountCell(v.credit), Qt::AlignRight);
        core::setReportCell(lstVouCher, i, 4, QString::number(v.type), Qt::AlignHCenter);
        // A party's list fills in the transaction id just for types 10 to 14, a nominal account's
        // list for all types. The cell is for the list alone: openVoucher takes the id from
        // vouchers_.
        const bool withTran = !party || (v.type >= 10 && v.type <= 14);
        core::setReportCell(lstVouCher, i, 5, withTran ? QString::number(v.tranId) : QString(),
                            Qt::AlignHCenter);
    }
    fmeVou->show();
    fmeVou->raise();
    lstVouCher->setCurrentCell(0, 0);
    lstVouCher->setFocus();
}

void AccountActivityPanel::openVoucher(int voucherRow) {
    // Checked against vouchers_ and not the table, since that is what gets indexed below.
    if (voucherRow < 0 || voucherRow >= int(vouchers_.size()))
        return;
    DrillDown d;
    try {
        // Decides the target without opening anything: the result names the form, the values to
        // write, the member to call and the box to focus, and the rest of this method carries that
        // out in order.
        d = drillDownTarget(rt().voConData, core::YearContext::fromRunTime(), kind_,
                            vouchers_[size_t(voucherRow)]);
    } catch (const platform::UserError &e) {
        showError(e.message());
        return;
    }
    // A message means there is nothing to open, so it is shown and the drill-down ends here.
    if (!d.message.isEmpty()) {
        platform::Messages::show(d.message, core::programTitle(), platform::Buttons::Ok,
                                 platform::Icon::Critical, window());
        return;
    }
    // Travel invoicing's own bills open in the travel invoice window, never in the sales window.
    if (d.salesBill &&
        core::openTravelBill(d.arguments.at(1).toInt(), d.arguments.at(0).toString()))
        return;
    auto &forms = core::FormRegistry::instance();
    if (d.form.isEmpty() || !forms.isRegistered(d.form))
        return;
    QWidget *f = forms.form(d.form);
    if (!f)
        return;
    for (const DrillDown::Write &w : d.writes) {
        // A name that matches a widget on the form is written as its text; any other name becomes
        // a property of the form itself. This comes before the member call so that the member
        // finds the values in place.
        if (f->findChild<QWidget *>(w.control))
            core::writeText(f, w.control, w.value.toString());
        else
            f->setProperty(w.control.toLatin1().constData(), w.value);
    }
    if (!d.member.isEmpty())
        core::callMember(f, d.member, d.arguments);
    // Read after the member has run, because txtFind then tells whether it found the voucher.
    // Anything but "True" leaves the form unshown.
    if (d.showWhenFound && core::readText(f, QStringLiteral("txtFind")) != QLatin1String("True"))
        return;
    if (d.enterInFocus) {
        if (QWidget *box = f->findChild<QWidget *>(d.focus)) {
            box->setFocus();
            // Stands in for the user pressing Enter in the box, so the form's own key handling
            // does the loading. sendEvent delivers at once and does not take ownership, which is
            // why the event can live on the stack.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(box, &press);
        }
    }
    core::showRegisteredForm(d.form);
    // Done after the form is shown, so that showing it cannot move the focus away from the
    // requested box.
    if (!d.focus.isEmpty())
        core::focusControl(f, d.focus);
}

} // namespace tarvik::accounts::masters::forms
