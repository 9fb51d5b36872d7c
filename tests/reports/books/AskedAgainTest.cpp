/*
 * Checks that a report window asked for a second time shows the second request and not what it
 * held before. One test goes through the ledger's selection dialog, the other shows windows by
 * name. Both take the window's texts, change the request, ask again, and compare the result with
 * the earlier texts and with a new window built from the same request. Equality with the new
 * window proves the rebuild, and the difference from the earlier texts proves that the two
 * requests can be told apart.
 */
#include "reports/books/forms/FRptLedger.h"
#include "reports/books/forms/FSubLedger.h"

#include "BooksFixture.h"
#include "core/ui/Commands.h"
#include "core/ui/FormContracts.h"
#include "core/ui/FormRegistry.h"
#include "platform/Dates.h"
#include "reports/books/Registers.h"
#include "support/ui/RecordingMainWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>

using namespace tarvik;
using namespace tarvik::reports::books;
using core::rt;

namespace {

// What a window shows: the texts of its labels and of every cell of its grids, in child order.
QStringList shownTexts(QWidget *window) {
    QStringList out;
    for (const QLabel *label : window->findChildren<QLabel *>())
        out << label->objectName() + QLatin1Char('=') + label->text();
    for (const QTableView *grid : window->findChildren<QTableView *>()) {
        const QAbstractItemModel *m = grid->model();
        if (!m)
            continue;
        // Takes the rows the model holds now without fetching more, so two windows compare equal
        // only if they have loaded equally far.
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < m->columnCount(); ++c)
                row << m->index(r, c).data().toString();
            out << grid->objectName() + QLatin1Char(':') + row.join(QLatin1Char('|'));
        }
    }
    return out;
}

class AskedAgainTest : public test::BookFormsTest {
protected:
    void SetUp() override {
        BookFormsTest::SetUp();
        if (IsSkipped())
            return;
        // Rent: an opening of 10, a journal in May and in June; Alba owes 20 from last year and an
        // invoice of April.
        addNominalRow(50, year.start, "10", "0");
        // Each voucher is a pair of lines that balance, here 100 debit on account 50 against 100
        // credit on account 1. The two journals lie on either side of 31 May, so a later end date
        // changes what a book holds.
        line({1, 5, d(5, 2), 50, "100", "0", 1, "May"});
        line({1, 5, d(5, 2), 1, "0", "100", 2});
        line({2, 5, d(6, 2), 50, "40", "0", 1, "June"});
        line({2, 5, d(6, 2), 1, "0", "40", 2});
        addParty(1001, "C1", "Alba", 0, 2);
        addPartyRow(1001, year.start, "20", "0");
        addPartyRow(1001, year.end, "20", "0");
        // The debit goes to account 2, the debtors, and the open item below ties it to Alba, so
        // one voucher feeds both the general ledger and the customer ledger.
        line({7, 10, d(4, 20), 2, "70", "0", 1, "tickets", 70});
        line({7, 10, d(4, 20), 40, "0", "70", 2, "tickets", 70});
        openItem(QStringLiteral("TACR"), 7, 10, 1001);
        // Two customers' open credit invoices, for the aged list.
        addParty(1002, "C2", "Brio", 0, 2);
        // The amount open equals the net and MODE is 1, so each customer has one row to list, 70
        // for Alba and 90 for Brio, and a change of party shows.
        for (const auto &[tranId, party, amount] :
             {std::tuple{7, 1001, "70"}, std::tuple{31, 1002, "90"}})
            company().exec(QStringLiteral("INSERT INTO QEL0008SA_2026 (TRANID, VRTYPE, BNO, BDATE, "
                                          "PRTYCODE, PRTYNAME, MODE, NETAMT, SRECURING) VALUES "
                                          "(?, 10, ?, ?, ?, 'x', 1, ?, ?)"),
                           {tranId, QString::number(tranId), d(4, 20), party, m(amount).toVariant(),
                            m(amount).toVariant()});
    }
    void TearDown() override {
        auto &forms = core::FormRegistry::instance();
        // A closed window stays loaded, so each is unloaded by name; otherwise the next test could
        // be handed one already built.
        for (const QString &name : forms.registeredNames())
            forms.unloadForm(name);
        BookFormsTest::TearDown();
    }
    forms::FRptLedger *ledger() {
        return qobject_cast<forms::FRptLedger *>(
            core::FormRegistry::instance().loadedForm(QStringLiteral("FRptLedger")));
    }
    // The selection dialog as the ledger menus open it, filled and confirmed by keys and a click.
    void askForLedger(const QString &mode, qint64 from, qint64 to, const QString &endDate,
                      bool withOpening) {
        auto &forms = core::FormRegistry::instance();
        // Each request starts on a new dialog, not on one still holding the choices of the request
        // before.
        forms.unloadForm(QStringLiteral("FSubLedger"));
        auto &r = rt().registers<Registers>();
        r.vsLedgerMode = mode;
        // The range the account pick list writes back.
        r.vnLedgerFromCode = r.viLedgerFromParty = from;
        // The account range and the party range get the same bounds, so one helper serves both the
        // general and the customer ledger.
        r.vnLedgerToCode = r.viLedgerToParty = to;
        auto *dialog = qobject_cast<forms::FSubLedger *>(forms.form(QStringLiteral("FSubLedger")));
        // A failed ASSERT leaves this helper but not the test that called it, so the test checks
        // the ledger for null again.
        ASSERT_NE(dialog, nullptr);
        dialog->ClearSubLedger();
        dialog->show();
        QTest::keyClicks(dialog->txtDateTo, endDate);
        // The dialog starts on the choice with an opening, and one step down takes the one
        // without.
        if (!withOpening)
            QTest::keyClick(dialog->cmbBalance, Qt::Key_Down);
        QTest::mouseClick(dialog->cmdLedger, Qt::LeftButton);
    }
    // A ledger built afresh from the same request, as a new window would show it.
    QStringList freshLedger(const QDate &end, bool withOpening) {
        // The end date and the opening flag are shared state that the test still checks
        // afterwards, so they are kept and put back. The mode and the range are not passed in:
        // they are those the last askForLedger left.
        const QDate keptTo = rt().vdReportTo;
        const bool keptOpening = rt().vbWithOpening;
        rt().vdReportTo = end;
        rt().vbWithOpening = withOpening;
        // The true asks for a separate window beside the loaded one; it is owned here and deleted
        // on return.
        std::unique_ptr<QWidget> fresh(
            core::FormRegistry::instance().form(QStringLiteral("FRptLedger"), true));
        // The window has read its request by the time form() returns, so the state can be put back
        // before the texts are taken.
        rt().vdReportTo = keptTo;
        rt().vbWithOpening = keptOpening;
        return shownTexts(fresh.get());
    }
};

// The first request: the customer ledger of Alba to the end of May. Then the window is closed with
// Esc, another invoice is saved, and the ledger is asked for again.
TEST_F(AskedAgainTest, ALedgerAskedForAgainShowsTheSecondRequest) {
    struct Case {
        const char *name;
        const char *mode;
        qint64 from, to;
        const char *endDate;
        bool withOpening;
        const char *title;
        const char *firstAccount;
    };
    // Each case departs from the first request in its own way: the end date, the opening, or the
    // mode with its accounts. In the second, the July invoice falls after 31 May, so the texts can
    // differ only through the opening of 20 left out.
    const Case cases[] = {
        {"another end date", "CustLedger", 1001, 1001, "31/Jul/2026", true, "Customer Ledger ",
         "Alba"},
        {"no opening", "CustLedger", 1001, 1001, "31/May/2026", false, "Customer Ledger ", "Alba"},
        {"general ledger of the debtors", "General", 2, 2, "31/Jul/2026", true, "General Ledger ",
         "Sundry Debtors"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        askForLedger(QStringLiteral("CustLedger"), 1001, 1001, QStringLiteral("31/May/2026"), true);
        ASSERT_NE(ledger(), nullptr);
        EXPECT_EQ(ledger()->lblRptMainHead->text(), "Customer Ledger ");
        const QStringList first = shownTexts(ledger());
        QTest::keyClick(ledger(), Qt::Key_Escape);
        ASSERT_NE(ledger(), nullptr) << "closed, the window stays loaded";
        EXPECT_TRUE(ledger()->isHidden());

        // Alba's invoice of July.
        const qint64 vrno = 20 + (&c - cases);
        // The number follows the case's place in the table, 20, 21 and 22, because the lines of
        // one pass stay in the book for the next.
        line({vrno, 10, d(7, 3), 2, "55", "0", 1, "hotel", vrno});
        line({vrno, 10, d(7, 3), 40, "0", "55", 2, "hotel", vrno});
        openItem(QStringLiteral("TACR"), vrno, 10, 1001);

        askForLedger(QString::fromLatin1(c.mode), c.from, c.to, QString::fromLatin1(c.endDate),
                     c.withOpening);
        forms::FRptLedger *again = ledger();
        ASSERT_NE(again, nullptr);
        EXPECT_FALSE(again->isHidden());
        EXPECT_EQ(again->lblRptMainHead->text(), c.title);
        // Only the end date was typed, so the period still starts on 1 April.
        EXPECT_EQ(again->lblAsOn->text(),
                  " As on 01/Apr/2026 To " + QString::fromLatin1(c.endDate));
        EXPECT_EQ(again->grid().text(1, 3), c.firstAccount);
        EXPECT_NE(shownTexts(again), first);
        EXPECT_EQ(shownTexts(again),
                  freshLedger(platform::dates::parseDisplay(c.endDate), c.withOpening));
        // The dialog put the report period back.
        EXPECT_EQ(rt().vdReportTo, year.end);
        // Unloaded so that the next case opens its first ledger as a new window.
        core::FormRegistry::instance().unloadForm(QStringLiteral("FRptLedger"));
    }
}

// Every window that builds from its opener's request, asked for again by name (open, or closed
// and kept loaded), shows what a new window built from the second request shows.
TEST_F(AskedAgainTest, EveryRequestBuiltWindowShownAgainByNameBuildsTheNewRequest) {
    struct Case {
        const char *form;
        // Sets the request: the first or the second.
        std::function<void(bool second)> request;
    };
    const auto period = [this](bool second) {
        // The first request ends on 31 May; the second ends on 31 July and adds a July voucher of
        // 25. A window that kept either its old end date or its old rows would then differ from a
        // new one.
        rt().vdReportTo = second ? d(7, 31) : d(5, 31);
        if (second) {
            line({30, 5, d(7, 4), 50, "25", "0", 1, "July"});
            line({30, 5, d(7, 4), 1, "0", "25", 2});
        }
    };
    const Case cases[] = {
        {"FRptLedger",
         [&](bool second) {
             auto &r = rt().registers<Registers>();
             r.vsLedgerMode = QStringLiteral("General");
             r.vnLedgerFromCode = r.vnLedgerToCode = 50;
             period(second);
         }},
        {"FDayBook", period},
        {"FRecPay",
         [&](bool second) {
             // The kind is the same in both requests, so the period alone makes the difference.
             rt().registers<Registers>().viDayBookKind = 3;
             period(second);
         }},
        {"FCashSummary", period},
        {"FCashBook", period},
        {"FScheduleRegister", period},
        {"FSchedule",
         [&](bool second) {
             rt().registers<Registers>().viScheduleGroup = 3;
             period(second);
         }},
        {"FStatists", period},
        {"FAgedBalance",
         [&](bool second) {
             main.setPanelText(4, QStringLiteral("Customer"));
             // Here the party changes and not the period: the listed invoice goes from Alba's 70
             // to Brio's 90.
             rt().vnRecordCode = second ? 1002 : 1001;
         }},
    };
    // A window left open and one closed but still loaded must both rebuild, so the whole table is
    // run for each.
    for (const bool closedBetween : {true, false}) {
        for (const Case &c : cases) {
            const QString name = QString::fromLatin1(c.form);
            SCOPED_TRACE(c.form);
            SCOPED_TRACE(closedBetween ? "closed between" : "open between");
            auto &forms = core::FormRegistry::instance();
            forms.unloadForm(name);
            const QDate keptTo = rt().vdReportTo;
            c.request(false);
            QWidget *window = core::showRegisteredForm(name);
            ASSERT_NE(window, nullptr);
            ASSERT_NE(qobject_cast<core::RequestBuiltWindow *>(window), nullptr);
            const QStringList first = shownTexts(window);
            if (closedBetween)
                QTest::keyClick(window, Qt::Key_Escape);

            c.request(true);
            // The same window must come back; a newly made one would pass the text checks without
            // showing that a loaded window rebuilds.
            EXPECT_EQ(core::showRegisteredForm(name), window);
            const QStringList again = shownTexts(window);
            // Built while the second request is still set, so it is the measure for the window
            // shown again.
            std::unique_ptr<QWidget> fresh(forms.form(name, true));
            EXPECT_EQ(again, shownTexts(fresh.get()));
            EXPECT_NE(again, first);
            forms.unloadForm(name);
            // Each second request that moves the period writes voucher 30 anew, so it is removed
            // before the next window or its lines would pile up. After the aged list there is none
            // to delete.
            company().exec("DELETE FROM QEL0013_2026 WHERE VRNO = 30");
            rt().vdReportTo = keptTo;
        }
    }
}

} // namespace
