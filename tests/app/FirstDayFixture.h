#pragma once

// The fixture of the first day's walks: a fresh installation as the set-up companion makes it,
// start-up run with the administrator's login and the demo company open, on either back end;
// with the steps the walks share (a party through its record form, a pick-list's choice, the
// ledger balances, a booked ticket and hotel) and the mouse and keys a person uses.
#include "accounts/masters/forms/FRecord.h"
#include "core/session/CompanyContext.h"
#include "core/session/Login.h"
#include "core/session/StartUp.h"
#include "core/session/TextFormat.h"
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/PickListRows.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "reports/engine/ReportControl.h"
#include "reports/engine/ReportPreview.h"
#include "setup/Installer.h"
#include "support/TestDatabase.h"
#include "support/TestPaths.h"
#include "support/ui/CellClick.h"
#include "support/ui/CompanyFormFixture.h"
#include "trading/stock/forms/FInvRecord.h"
#include "trading/stock/forms/ProductEntry.h"
#include "travel/folder/FolderColumns.h"
#include "travel/folder/FolderWindow.h"
#include "travel/folder/forms/FFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>

namespace tarvik::test {

using core::rt;
using platform::Db;
using platform::Money;

inline const QString kAdmin = QStringLiteral("Chief");
inline const QString kPassword = QStringLiteral("first day 1");

// Start-up as the program runs it, the login window answered with the administrator's login.
class DayHost : public core::StartUpHost {
public:
    void startSetupCompanion() override {}
    std::optional<QString> pickFromList(const QString &, const QStringList &lines) override {
        return lines.value(0);
    }
    bool silentLogin(const QString &user, const QString &password) override {
        return core::SilentLogin(user, password);
    }
    void showLoginWindow() override { core::SilentLogin(kAdmin, kPassword); }
    QString shortDateText(const QDate &date) override { return platform::dates::toDisplay(date); }
    void setShortDateFormat() override {}
    void showNormalStart(bool) override { core::OpenCompany(rt().vsCOCODE); }
    bool openFolder(const QString &) override { return false; }
    void launchAlerts() override {}
};

class FirstDayTest : public ::testing::Test {
protected:
    void SetUp() override {
        TARVIK_REQUIRE_DATABASE();
        ASSERT_TRUE(home.isValid());
        qputenv("MORVANE_HOME", home.path().toUtf8());
        setup::InstallOptions o;
        o.adminUser = kAdmin;
        o.adminPassword = kPassword;
        if (test::TestDatabase::wantsPostgres()) {
            o.backend = platform::Backend::Postgres;
            o.pg = platform::PgParams::fromConnectionString(qEnvironmentVariable("TARVIK_TEST_PG"));
            pgSchema = QStringLiteral("day_") +
                       QUuid::createUuid().toString(QUuid::Id128).left(10).toLower();
            o.pgSchema = pgSchema;
        }
        setup::install(o);
        // The delivered templates, where the program looks for them (as scripts/run puts them).
        const QDir reports(test::sourcePath(QStringLiteral("Reports/SQL")));
        const QString target = QDir(home.path()).filePath(QStringLiteral("Reports/SQL"));
        QDir().mkpath(target);
        for (const QString &f : reports.entryList(QDir::Files))
            QFile::copy(reports.filePath(f), QDir(target).filePath(f));
        reports::engine::reportControl().reset();

        core::resetRunTimeState();
        test::wireCompanyForms({}, {}, {}, &main);
        DayHost host;
        core::StartUp start(rt(), host, QString());
        ASSERT_EQ(start.run(), core::StartUp::Result::Running)
            << responder.texts().join('|').toStdString();
        ASSERT_TRUE(rt().voConData.isOpen());
        year = core::YearContext::fromRunTime();
        today = rt().vdProgramDate;
    }
    void TearDown() override {
        delete reports::engine::reportControl().lastPreview();
        for (const char *f : {"FInvoice", "FCustCard", "FFolder", "FRecord", "FInvRecord", "FPurch",
                              "FSales", "FNetVat"})
            core::FormRegistry::instance().unloadForm(f);
        QApplication::processEvents();
        core::resetRunTimeState();
        if (!pgSchema.isEmpty()) {
            Db admin = Db::openPostgres(
                platform::PgParams::fromConnectionString(qEnvironmentVariable("TARVIK_TEST_PG")),
                QStringLiteral("dropday"));
            for (const auto &r : admin.rows(QStringLiteral("SELECT schema_name FROM "
                                                           "information_schema.schemata WHERE "
                                                           "schema_name LIKE ?"),
                                            {pgSchema + QLatin1Char('%')}))
                admin.exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(r.text("schema_name")));
        }
        qunsetenv("MORVANE_HOME");
    }

    const Db &company() const { return rt().voConData; }
    template <typename F> F *form(const char *name) {
        return qobject_cast<F *>(core::FormRegistry::instance().form(QString::fromLatin1(name)));
    }
    // The party record form for a new customer or supplier, as the explorer opens it; gives the
    // party's code.
    qint64 newParty(const char *kind, const char *code, const char *name) {
        core::FormRegistry::instance().unloadForm(QStringLiteral("FRecord"));
        main.setPanelText(4, QString::fromLatin1(kind));
        rt().vnRecordCode = 0;
        rt().vbEditRecord = false;
        auto *f = form<accounts::masters::forms::FRecord>("FRecord");
        EXPECT_TRUE(f);
        if (!f)
            return 0;
        f->show();
        f->txtName->setText(QString::fromLatin1(name));
        f->TxtCode->setText(QString::fromLatin1(code));
        // The group comes with the focus on the account box.
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(f->txtAccountName, &in);
        f->BtnFinish_Click();
        EXPECT_EQ(responder.lastText(), "Added successfully") << kind;
        const auto row = company().row(QStringLiteral("SELECT PRTYCODE FROM QEL0002 WHERE "
                                                      "PRTYUSRCODE = ?"),
                                       {QString::fromLatin1(code)});
        return row ? row->integer("PRTYCODE") : 0;
    }
    // A pick-list's choice going back into its caller as the list returns it.
    void pick(const char *form, const char *key, const QStringList &cells) {
        core::ReturnContext ctx =
            core::makeReturnContext(QString::fromLatin1(form), QString::fromLatin1(key), nullptr);
        ctx.cells = cells;
        if (core::firstReturnTable().holds(ctx))
            core::firstReturnTable().run(ctx, core::FailurePolicy::StopAtFirstFailure);
        else
            core::secondReturnTable().run(ctx, core::FailurePolicy::StopAtFirstFailure);
    }
    // A party's balance, debit less credit, from its own ledger lines.
    Money partyBalance(qint64 party) {
        return Money::fromVariant(company().scalar(
            QStringLiteral("SELECT COALESCE(SUM(DRAMT - CRAMT), 0) FROM QEL0023_%1 WHERE "
                           "PRTYCODE = ?")
                .arg(year.yearId),
            {party}));
    }
    Money balance(const char *where, const QVariantList &values = {}) {
        return Money::fromVariant(company().scalar(
            QStringLiteral("SELECT COALESCE(SUM(DRAMT - CRAMT), 0) FROM QEL0013_%1 WHERE %2")
                .arg(year.yearId, QString::fromLatin1(where)),
            values));
    }

    // John Smith's ticket at 200 from Sky Consolidators and a Park Plaza room at 250, as the
    // reservation import brings them; the priced lines rebuilt from them.
    void bookTicketAndHotel(travel::folder::FolderWindow &w, qint64 airline, qint64 hotel) {
        namespace tc = travel::folder::ticketCol;
        namespace hc = travel::folder::hotelCol;
        core::STDGRID &t = w.GrdAirTickets;
        t.setGrd(1, tc::Pax, "John Smith");
        t.setGrd(1, tc::TicketNo, "1251234567890");
        t.setGrd(1, tc::Airline, "BA");
        t.setGrd(1, tc::From, "LON");
        t.setGrd(1, tc::To, "NYC");
        t.setGrd(1, tc::Vendor, "Sky Consolidators");
        t.setGrd(1, tc::SupplierCode, QString::number(airline));
        t.setGrd(1, 19, "200");
        w.moveToTicketCell(1, tc::Pax);
        w.txtGrdAirTick_DblClick();
        ASSERT_TRUE(w.cmdTickSave_Click()) << responder.texts().join('|').toStdString();
        w.setChkItinerary(0, true);
        core::STDGRID &h = w.GrdHotel;
        h.setGrd(1, hc::Supplier, "Park Hotels");
        h.setGrd(1, hc::HotelName, "Park Plaza");
        h.setGrd(1, hc::Payable, "250");
        h.setGrd(1, hc::SupplierCode, QString::number(hotel));
        w.setChkItinerary(1, true);
        w.rebuildNow();
    }

    // A nominal account's code by its name.
    QString accountCode(const char *name) {
        return platform::toText(
            company().scalar(QStringLiteral("SELECT NACCODE FROM QEL0011 WHERE NANAME = ?"),
                             {QString::fromLatin1(name)}));
    }
    // The product GUIDE ("Guide book", units NOS, 20 % VAT, sold on "Goods Sales" and bought on
    // "Goods Purchases") typed into the product record form; gives its code, 0 when not saved.
    qint64 newGuideBook() {
        const auto group = company().row("SELECT PGRCODE, PGRROUP FROM QEL0016 WHERE PGRROUP = "
                                         "'General Goods'");
        EXPECT_TRUE(group);
        if (!group)
            return 0;
        main.setPanelText(6, "Product");
        auto *record = form<trading::stock::forms::FInvRecord>("FInvRecord");
        EXPECT_TRUE(record);
        if (!record)
            return 0;
        record->show();
        trading::stock::forms::ProductEntry *e = record->entry();
        QTest::keyClick(e->TxtCode, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(e->TxtCode, "GUIDE");
        QTest::keyClicks(e->txtName, "Guide book");
        // The boxes the group and account lists fill.
        e->txtGroupCode->setText(group->text("PGRCODE"));
        e->txtGroupName->setText(group->text("PGRROUP"));
        e->txtAccountCode->setText(accountCode("Goods Sales"));
        e->txtAccountName->setText("Goods Sales");
        e->txtPMPURACCode->setText(accountCode("Goods Purchases"));
        e->txtPMPURAC->setText("Goods Purchases");
        e->txtPMCOMMACCode->setText(accountCode("Commission Received"));
        e->txtPMCOMMAC->setText("Commission Received");
        // The tax number's Enter brings its rate.
        QTest::keyClicks(e->txttaxNo, "2");
        QTest::keyClick(e->txttaxNo, Qt::Key_Return);
        EXPECT_EQ(core::leadingAmount(e->txtTaxRate->text()).toString(2), "20.00");
        e->cmbUnit->setEditText("NOS");
        QTest::keyClicks(e->txtUnitValue, "1");
        QTest::mouseClick(e->cmdAdd, Qt::LeftButton);
        e->txtBaseUnit->setEditText("NOS");
        responder.clear();
        QTest::mouseClick(record->BtnFinish, Qt::LeftButton);
        const auto product = company().row("SELECT PMCODE FROM QEL0004 WHERE PMUSERCODE = 'GUIDE'");
        EXPECT_TRUE(product) << responder.texts().join('|').toStdString();
        core::FormRegistry::instance().unloadForm("FInvRecord");
        return product ? product->integer("PMCODE") : 0;
    }

    // The folder window shown and active, its customer ALBA and destination NYC typed into their
    // boxes and John Smith typed into the first passenger row; nullptr when it did not open.
    travel::folder::forms::FFolder *newFolderForJohnSmith() {
        namespace passCol = travel::folder::passCol;
        auto *f = form<travel::folder::forms::FFolder>("FFolder");
        EXPECT_TRUE(f);
        if (!f || !showActive(f))
            return nullptr;
        QTest::mouseClick(f->txtPartyUserCode, Qt::LeftButton);
        typeText("ALBA");
        QTest::mouseClick(f->txtDestination, Qt::LeftButton);
        typeText("NYC");
        clickTab(f->SSFolder, 1);
        clickTab(f->sstBuy, 0);
        for (const auto &[col, name] :
             {std::pair{passCol::Last, "Smith"}, std::pair{passCol::FirstName, "John"}}) {
            clickCell(f->GrdPass, 1, col);
            typeText(QString::fromLatin1(name));
            press(Qt::Key_Return);
        }
        return f;
    }

    // ---- The mouse and the keys ----
    // A window shown at a size that holds its grids and made the active one, so that the keys
    // reach it; false when it did not become active.
    static bool showActive(QWidget *window) {
        window->resize(1280, 900);
        window->show();
        QApplication::setActiveWindow(window);
        const bool active = QTest::qWaitForWindowActive(window);
        EXPECT_TRUE(active) << window->objectName().toStdString();
        return active;
    }
    // A trading line: GUIDE typed into the Code cell after a click, the unit taken with Enter and
    // each figure typed into its cell with Enter.
    static void typeGuideLine(QTableView *grid, QLineEdit *editor, QComboBox *units, int codeColumn,
                              const QStringList &figures) {
        const QRect cell = grid->visualRect(grid->model()->index(0, codeColumn));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        ASSERT_TRUE(editor->isVisible());
        QTest::keyClicks(editor, "GUIDE");
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_TRUE(units->isVisible());
        QTest::keyClick(units, Qt::Key_Return);
        for (const QString &figure : figures) {
            ASSERT_TRUE(editor->isVisible());
            QTest::keyClicks(editor, figure);
            QTest::keyClick(editor, Qt::Key_Return);
        }
    }
    static void clickCell(QTableView *grid, int row, int col) { test::clickCell(grid, row, col); }
    // The widget that has the keyboard: where the next typed text goes.
    static QWidget *typingInto() { return QApplication::focusWidget(); }
    // Each key to whichever widget has the keyboard when it is pressed, as typed keys go.
    static void typeText(const QString &text) {
        for (const QChar c : text) {
            QWidget *w = typingInto();
            ASSERT_TRUE(w);
            QTest::keyClick(w, c.toLatin1());
        }
    }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget *w = typingInto();
        ASSERT_TRUE(w);
        QTest::keyClick(w, key, modifiers);
    }
    // A check box ticked by a click on its box.
    static void clickBox(QWidget *box) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
    }
    static void clickTab(QTabWidget *tabs, int index) {
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {},
                          tabs->tabBar()->tabRect(index).center());
    }

    QTemporaryDir home;
    QString pgSchema;
    test::RecordingMainWindow main;
    platform::ScriptedResponder responder;
    core::YearContext year;
    QDate today;
};

} // namespace tarvik::test
