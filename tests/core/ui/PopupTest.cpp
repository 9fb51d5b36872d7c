/*
 * Checks the pop-up calculator and calendar, from the key engine up to the text that arrives in
 * the caller's box. The caller is named by two registers, vsPopupForm and vsPopupControl, which
 * must be set before a pop-up returns its value; the return rows then map that pair to a box on
 * the open form. Calendar dates may first be held against the financial year, depending on the
 * same pair. The last tests cover ClassFormSeting, a shared object that opens the calendar, fills
 * list headers and restores form layouts.
 */
#include "support/ui/PopupCallerForm.h"

#include "app/Subsystems.h"
#include "core/forms/Calculator.h"
#include "core/forms/ClassFormSeting.h"
#include "core/forms/MonthView.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CalculatorEngine.h"
#include "core/ui/PopupReturns.h"
#include "platform/Messages.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tarvik;
using core::CalculatorEngine;
using test::PopupCallerForm;

namespace {

// Presses the calculator keys written as one text: digits, ".", "+-*/=", "%", "C", "E" (CE).
QString press(CalculatorEngine &calc, const QString &keys, QStringList *messages = nullptr) {
    for (const QChar k : keys) {
        QString message;
        if (k.isDigit())
            calc.digit(k.digitValue());
        else if (k == u'.')
            calc.decimalPoint();
        else if (k == u'%')
            message = calc.percent();
        else if (k == u'C')
            calc.clear();
        else if (k == u'E')
            calc.clearEntry();
        else
            message = calc.operatorKey(QString(k));
        if (messages && !message.isEmpty())
            *messages << message;
    }
    return calc.display();
}

TEST(CalculatorEngineTest, KeySequencesGiveTheDisplayAndReturn) {
    // Each row gives the keys, the display and the text handed back with two decimals. A typed
    // number keeps its point ("12." gives 12.00) and a leading minus is a sign. In 200+10%= the
    // percent key turns 10 into 20, 10% of 200, and = leaves 20, not 220. In 9+E2= the E drops
    // only the entry, so 9+ still waits and 2 makes 11.
    struct Case {
        const char *keys, *display, *returned;
    } cases[] = {
        {"12.5", "12.5", "12.50"},     {"12.", "12.", "12.00"},  {"7*6=", "42", "42.00"},
        {"200+10%=", "20", "20.00"},   {"-5", "-5.", "-5.00"},   {"3+4=", "7", "7.00"},
        {"9/0=", "9.", "9.00"},        {"5+3=C", "0.", "0.00"},  {"8-2=*3=", "18", "18.00"},
        {"1.5+1.25=", "2.75", "2.75"}, {"9+E2=", "11", "11.00"}, {"10/4=", "2.5", "2.50"},
    };
    for (const Case &c : cases) {
        CalculatorEngine calc;
        EXPECT_EQ(press(calc, QString::fromLatin1(c.keys)), QString::fromLatin1(c.display))
            << c.keys;
        EXPECT_EQ(CalculatorEngine::returnText(calc.display()), QString::fromLatin1(c.returned))
            << c.keys;
    }
}

TEST(CalculatorEngineTest, DivisionByZeroKeepsTheFirstOperand) {
    CalculatorEngine calc;
    QStringList messages;
    EXPECT_EQ(press(calc, QStringLiteral("9/0="), &messages), QStringLiteral("9."));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Can't divide by zero")});
    // The 9 is still the operand after the refusal, so adding 1 gives 10.
    EXPECT_EQ(press(calc, QStringLiteral("+1=")), QStringLiteral("10"));
}

TEST(CalculatorEngineTest, PercentOfASignAloneIsRefused) {
    CalculatorEngine calc;
    // After 5+ a minus is taken as the sign of the next number, so the display holds no number for
    // percent to work on.
    press(calc, QStringLiteral("5+-")); // display "-" awaiting the second number
    EXPECT_EQ(calc.display(), QStringLiteral("-"));
    EXPECT_EQ(calc.percent(), QStringLiteral("Type mismatch"));
    EXPECT_EQ(calc.display(), QStringLiteral("-"));
}

struct PopupFixture : ::testing::Test {
    platform::ScriptedResponder responder;
    void SetUp() override {
        // The return rows must be in place before a pop-up looks up its caller.
        app::registerSubsystemReturnRows();
        core::resetRunTimeState();
    }
    void TearDown() override { core::resetRunTimeState(); }
};

TEST_F(PopupFixture, CalculatorWritesEveryDisplayChangeIntoTheCallersBox) {
    PopupCallerForm caller(QStringLiteral("FTran"), {QStringLiteral("txtAmount")});
    caller.show();
    QStringList written;
    QObject::connect(caller.box(QStringLiteral("txtAmount")), &QLineEdit::textChanged,
                     [&](const QString &t) { written << t; });
    core::rt().vsPopupForm = QStringLiteral("FTran");
    core::rt().vsPopupControl = QStringLiteral("txtAmount");
    core::forms::Calculator calc;
    calc.show();
    QTest::keyClick(&calc, Qt::Key_1);
    QTest::keyClick(&calc, Qt::Key_2);
    // The point changes the display to "12." but its return text is still 12.00, so the box sees
    // no change and written gets three entries for four keys.
    calc.Decimal->click();
    QTest::keyClick(&calc, Qt::Key_5, Qt::KeypadModifier);
    EXPECT_EQ(written, (QStringList{"1.00", "12.00", "12.50"}));
    EXPECT_EQ(calc.Readout->text(), QStringLiteral("12.5"));

    // Clearing counts as a display change too, so the box goes to 0.00 at once.
    calc.Cancel->click();
    EXPECT_EQ(written.last(), QStringLiteral("0.00"));
    QTest::keyClick(&calc, Qt::Key_9);
    calc.Operator[0]->click();
    QTest::keyClick(&calc, Qt::Key_0);
    // Completes 9 divided by 0. The engine's message now comes out through the message responder,
    // under the calculator's title.
    calc.Operator[4]->click();
    ASSERT_EQ(responder.records().size(), 1u);
    EXPECT_EQ(responder.lastText(), QStringLiteral("Can't divide by zero"));
    EXPECT_EQ(responder.lastTitle(), QStringLiteral("Calculator"));
    EXPECT_EQ(calc.Readout->text(), QStringLiteral("9."));

    calc.Cancel->click();
    QTest::keyClick(&calc, Qt::Key_3);
    calc.Operator[1]->click();
    QTest::keyClick(&calc, Qt::Key_4);
    // Return completes 3+4, leaves 7.00 in the box and closes the calculator.
    QTest::keyClick(&calc, Qt::Key_Return);
    EXPECT_EQ(caller.box(QStringLiteral("txtAmount"))->text(), QStringLiteral("7.00"));
    EXPECT_FALSE(calc.isVisible());
}

TEST_F(PopupFixture, CalculatorWritesNothingForAnUnknownPair) {
    PopupCallerForm caller(QStringLiteral("FTran"), {QStringLiteral("txtAmount")});
    caller.show();
    core::rt().vsPopupForm = QStringLiteral("FTran");
    // Differs from the box's name only in the case of one letter, which is enough for the pair not
    // to match.
    core::rt().vsPopupControl = QStringLiteral("txtamount");
    core::forms::Calculator calc;
    QTest::keyClick(&calc, Qt::Key_8);
    EXPECT_TRUE(caller.box(QStringLiteral("txtAmount"))->text().isEmpty());
}

TEST(PopupReturnsTest, FinancialYearTestByCallerAndKey) {
    // The answer depends on form and key together: for FSales, DtpBDate is exempt from the
    // financial year test while BtnHDate is held to it.
    struct Case {
        const char *form, *key;
        bool financial;
    } cases[] = {
        {"FTran", "dtpTransDate", true},
        {"FFolder", "InsDate", false},
        {"FInvTravelRPt", "FolderDateFrom", false},
        {"FSales", "DtpBDate", false},
        {"FSales", "BtnHDate", true},
        {"FAgeIng", "dtpChkDate", false},
        {"FAgeIng", "DtpDate", true},
        {"FBSPReconcile", "txtIDATE", true},
        {"FBSPReconcile", "txtGrid", false},
        {"FCreditRecon", "txtDate", true},
        {"FCreditRecon", "txtDateTo", false},
        {"FChequePayinslip", "txtDateBanked", true},
        {"FChequePayinslip", "txtDateFrom", false},
        {"FTran", "dtpbdate", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(core::fnIsFinancial(QString::fromLatin1(c.form), QString::fromLatin1(c.key)),
                  c.financial)
            << c.form << " " << c.key;
}

// Sets a financial year from 1 April 2026 to 31 March 2027 and a working date of 15 September 2026
// inside it.
struct CalendarFixture : PopupFixture {
    void SetUp() override {
        PopupFixture::SetUp();
        core::rt().vdSDATE = QDate(2026, 4, 1);
        core::rt().vdEDATE = QDate(2027, 3, 31);
        core::rt().vdProgramDate = QDate(2026, 9, 15);
    }
    // Plays one visit to the calendar for a caller. The result is false when the date is refused;
    // true means only that it was accepted, not that a box was written.
    bool pickFor(const QString &form, const QString &key, const QDate &date) {
        core::rt().vsPopupForm = form;
        core::rt().vsPopupControl = key;
        core::forms::MonthView calendar;
        calendar.show();
        return calendar.pick(date);
    }
};

TEST_F(CalendarFixture, OpensOnTheWorkingDateMonth) {
    core::forms::MonthView calendar;
    calendar.show();
    EXPECT_EQ(calendar.MonthView1->selectedDate(), QDate(2026, 9, 15));
    EXPECT_EQ(calendar.MonthView1->monthShown(), 9);
}

TEST_F(CalendarFixture, DateOutsideTheYearIsRefusedOnlyWhereTheCallerNeedsIt) {
    PopupCallerForm tran(QStringLiteral("FTran"), {QStringLiteral("dtpTransDate")});
    PopupCallerForm report(QStringLiteral("FInvTravelRPt"), {QStringLiteral("txtDateFrom")});
    tran.show();
    report.show();
    EXPECT_FALSE(
        pickFor(QStringLiteral("FTran"), QStringLiteral("dtpTransDate"), QDate(2027, 5, 5)));
    EXPECT_EQ(responder.lastText(), QStringLiteral("Date should be within the Financial Year."));
    EXPECT_TRUE(tran.box(QStringLiteral("dtpTransDate"))->text().isEmpty());

    // The last day of the year still counts as inside it.
    EXPECT_TRUE(
        pickFor(QStringLiteral("FTran"), QStringLiteral("dtpTransDate"), QDate(2027, 3, 31)));
    EXPECT_EQ(tran.box(QStringLiteral("dtpTransDate"))->text(), QStringLiteral("31/Mar/2027"));

    // The key is not the name of the box: FolderDateFrom is written into txtDateFrom. This pair is
    // exempt from the year test, so the date refused above passes.
    EXPECT_TRUE(pickFor(QStringLiteral("FInvTravelRPt"), QStringLiteral("FolderDateFrom"),
                        QDate(2027, 5, 5)));
    EXPECT_EQ(report.box(QStringLiteral("txtDateFrom"))->text(), QStringLiteral("05/May/2027"));
}

TEST_F(CalendarFixture, GridEditorDateMovesTheCommissionGridOn) {
    PopupCallerForm agent(QStringLiteral("FAgentCommission"));
    agent.show();
    agent.GrdTrans->setCurrentCell(2, 4); // the last column of the last row
    // The date goes into the grid's editor, whatever the key. Leaving the last cell, 2,4, adds a
    // row and moves to column 1 of it, so three rows become four.
    EXPECT_TRUE(
        pickFor(QStringLiteral("FAgentCommission"), QStringLiteral("anything"), QDate(2026, 6, 1)));
    EXPECT_EQ(agent.txtGrid->text(), QStringLiteral("01/Jun/2026"));
    EXPECT_EQ(agent.GrdTrans->rowCount(), 4);
    EXPECT_EQ(agent.calls, (QStringList{"Leave 2,4", "Enter 3,1"}));

    // Drops the calls of the first pick. In the middle of a row the move is just one column to the
    // right, from 0,2 to 0,3.
    agent.calls.clear();
    agent.GrdTrans->setCurrentCell(0, 2);
    pickFor(QStringLiteral("FAgentCommission"), QStringLiteral("x"), QDate(2026, 6, 2));
    EXPECT_EQ(agent.calls, (QStringList{"Leave 0,2", "Enter 0,3"}));
}

TEST_F(CalendarFixture, UnknownPairOrKeyInOtherCaseWritesNothing) {
    PopupCallerForm tran(QStringLiteral("FTran"), {QStringLiteral("dtpTransDate")});
    tran.show();
    // The date lies inside the financial year, so it is accepted either way, and the empty box
    // shows that the pair was not found.
    EXPECT_TRUE(
        pickFor(QStringLiteral("FTran"), QStringLiteral("DTPTRANSDATE"), QDate(2026, 5, 5)));
    EXPECT_TRUE(tran.box(QStringLiteral("dtpTransDate"))->text().isEmpty());
}

TEST_F(CalendarFixture, SetMonthViewSetsTheRegistersAndReturnsAfterThePick) {
    PopupCallerForm sales(QStringLiteral("FSales"), {QStringLiteral("DtpBDate")});
    sales.show();
    // SetMonthView does not return until the calendar is done, so the pick has to be queued
    // beforehand; the timer fires inside the calendar's own event loop.
    QTimer::singleShot(0, [] {
        auto *calendar = qobject_cast<core::forms::MonthView *>(QApplication::activeModalWidget());
        if (calendar)
            calendar->pick(QDate(2026, 10, 2));
    });
    core::forms::ClassFormSeting::shared().SetMonthView(3000, 500, &sales,
                                                        QStringLiteral("BtnHDate"));
    // The form's name and the key have landed in the registers. The date then went to DtpBDate,
    // the box that the pair FSales and BtnHDate leads to.
    EXPECT_EQ(core::rt().vsPopupForm, QStringLiteral("FSales"));
    EXPECT_EQ(core::rt().vsPopupControl, QStringLiteral("BtnHDate"));
    EXPECT_EQ(sales.box(QStringLiteral("DtpBDate"))->text(), QStringLiteral("02/Oct/2026"));
}

// A main window that does nothing but remember its panel texts, which SetFormDetails reads to
// learn the kind of list. Panel numbers index the array directly, so they must be 0 to 6.
class PanelPort : public core::MainWindowPort {
public:
    QString panels[7];
    QWidget window;
    void setMainCaption(const QString &) override {}
    void setToolbarEnabled(bool) override {}
    void setCompanyMenusEnabled(bool) override {}
    void setPanelText(int panel, const QString &text) override { panels[panel] = text; }
    QString panelText(int panel) const override { return panels[panel]; }
    QWidget *widget() override { return &window; }
};

TEST_F(PopupFixture, SetFormDetailsSelectsTheKindOfThePanel) {
    PanelPort port;
    core::rt().mainWindow = &port;
    // The header offers four kinds; Customer is item 0 and Bank item 3. Folder is not among them,
    // so nothing is selected, yet the window title still names it.
    for (const auto &[panel, item] : {std::pair{"Bank", 3}, {"Folder", -1}, {"Customer", 0}}) {
        QWidget list;
        auto *combo = new QComboBox(&list);
        combo->setObjectName(QStringLiteral("lblHead"));
        port.panels[4] = QString::fromLatin1(panel);
        core::forms::ClassFormSeting::shared().SetFormDetails(&list, 4);
        EXPECT_EQ(combo->count(), 4);
        EXPECT_EQ(combo->currentIndex(), item) << panel;
        EXPECT_EQ(list.windowTitle(), QStringLiteral("Exploring - %1 . . .").arg(panel));
    }
    // The port is a local variable, so the register must let go of it before the test returns; the
    // reset in TearDown would come too late.
    core::rt().mainWindow = nullptr;
}

TEST(ClassFormSetingTest, LayoutRecorderRestoresTheDesign) {
    QWidget form;
    form.resize(400, 300);
    auto *label = new QLabel(QStringLiteral("x"), &form);
    label->setGeometry(10, 20, 100, 30);
    QFont f = label->font();
    f.setPointSize(9);
    label->setFont(f);
    auto &settings = core::forms::ClassFormSeting::shared();
    settings.Init(&form);
    // The mark tells the next FormResize to do nothing except clear it.
    EXPECT_TRUE(settings.skipMark());

    label->setGeometry(50, 50, 10, 10);
    settings.FormResize(&form); // the resize Init caused: moves nothing
    EXPECT_FALSE(settings.skipMark());
    EXPECT_EQ(label->geometry(), QRect(50, 50, 10, 10));
    EXPECT_TRUE(form.property("AutoRedraw").toBool());

    // The form is held at half its design size, 200 by 150 from 400 by 300. The label goes back to
    // its recorded place, undoing the move above, and its font comes out at 10 points from a
    // design size of 9.
    form.resize(100, 100);
    settings.FormResize(&form);
    EXPECT_EQ(form.size(), QSize(200, 150));
    EXPECT_EQ(label->geometry(), QRect(10, 20, 100, 30));
    EXPECT_EQ(label->font().pointSize(), 10);
}

} // namespace
