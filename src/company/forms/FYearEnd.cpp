/*
 * Closes the open financial year and reopens the company in the next one. cmdOk_Click() first
 * checks the user's right, asks for confirmation and makes sure the year is not closed yet; a stop
 * at any of these leaves the dialog open and starts no work. The work then runs on the window's
 * own thread in a YearEnd object, which reports through two callbacks, one for progress and one
 * for the computed lines. It returns the next year, whose id is put into rt() before the company
 * is opened again.
 */
#include "company/forms/FYearEnd.h"

#include "company/YearEnd.h"
#include "core/posting/BalanceCarryForward.h"
#include "core/session/CompanyContext.h"
#include "core/session/ProgramTitle.h"
#include "core/session/Rights.h"
#include "core/session/RunTimeState.h"
#include "platform/Dates.h"
#include "platform/Errors.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvik::company::forms {

using core::rt;
using platform::Messages;

namespace {
// Serves as the window title and also as the value that progress captions are compared with.
const QString kCaption = QStringLiteral("Year End");
constexpr int kProgressPanel = 2;
} // namespace

// The two dates are read from rt() once, so they show the state at the time the dialog was built.
FYearEnd::FYearEnd(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FYearEnd"));
    setWindowTitle(kCaption);
    auto &s = rt();
    lblYearEndDate = new QLabel(platform::dates::toDisplay(s.vdEDATE));
    lblYearEndDate->setObjectName(QStringLiteral("lblYearEndDate"));
    lblCurrentDate = new QLabel(platform::dates::toDisplay(s.vdProgramDate));
    lblCurrentDate->setObjectName(QStringLiteral("lblCurrentDate"));
    auto *warning = new QGroupBox(QStringLiteral("WARNING"));
    auto *w = new QVBoxLayout(warning);
    for (const char *text :
         {"You Should ensure you have taken at least two Backup Copies of your data prior to "
          "Running this routine",
          "This option will chage your financial Year and the Closing Balance Will be Transfered "
          "to the new financial Year"}) {
        auto *label = new QLabel(QString::fromLatin1(text));
        label->setWordWrap(true);
        w->addWidget(label);
    }
    cmdOk = new QPushButton(QStringLiteral("OK"));
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    pBr1 = new QProgressBar;
    pBr1->setObjectName(QStringLiteral("pBr1"));
    LBuP = new QLabel;
    LBuP->setObjectName(QStringLiteral("LBuP"));
    // Ten columns are needed because the line callback writes the table name to column 9; columns
    // 3, 4, 7 and 8 get no text there.
    GrdFYEnd = new QTableWidget(0, 10);
    GrdFYEnd->setObjectName(QStringLiteral("GrdFYEnd"));
    GrdFYEnd->setVisible(false);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Year End Date")), 0, 0);
    grid->addWidget(lblYearEndDate, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Current Date")), 1, 0);
    grid->addWidget(lblCurrentDate, 1, 1);
    grid->addWidget(warning, 2, 0, 1, 3);
    grid->addWidget(pBr1, 3, 0, 1, 3);
    grid->addWidget(LBuP, 4, 0, 1, 3);
    grid->addWidget(cmdOk, 5, 1);
    grid->addWidget(cmdCancel, 5, 2);
    grid->addWidget(GrdFYEnd, 6, 0, 1, 3);

    connect(cmdOk, &QPushButton::clicked, this, &FYearEnd::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// A UserError from any step, the checks included, ends in the handler at the bottom, which shows
// its message and keeps the dialog open.
void FYearEnd::cmdOk_Click() {
    auto &s = rt();
    const QString title = core::programTitle();
    try {
        // Tested before the question, so a user without the right is never asked to confirm.
        if (!core::evaluateUserRights(s.voConSystem, s.viUID, YearEndModuleId).allowed) {
            Messages::inform(QStringLiteral("Permission Restricted!"), title, this);
            return;
        }
        if (!Messages::yes(QStringLiteral("Do you Want to Continue the Year Ending Process"),
                           core::familyTitle(), this))
            return;
        // Keeps a year from being carried forward a second time.
        if (core::isYearClosed(s.voConData, s.vsYEARID)) {
            Messages::inform(QStringLiteral("Year Ending Process Already Done"), title, this);
            return;
        }

        // Does nothing when there is no main window, so the steps below can call it freely.
        auto panel = [&](const QString &text) {
            if (s.mainWindow)
                s.mainWindow->setPanelText(kProgressPanel, text);
        };
        panel(QString());
        pBr1->setRange(0, 100);
        pBr1->setValue(0);
        LBuP->setText(QStringLiteral("Updating.........") + s.vsCompanyDatabase);

        // Declared after the things its callbacks capture by reference, so it is destroyed before
        // them.
        YearEnd yearEnd(s.voConData, s.voConSystem, s.vsCOCODE);
        yearEnd.setProgress([&](const YearEndProgress &p) {
            // A maximum of 0 would turn the bar into Qt's busy display, so it is at least 1. The
            // value is capped because QProgressBar ignores one outside its range: 12 of 10 is
            // shown as 10.
            pBr1->setMaximum(qMax(1, p.maximum));
            pBr1->setValue(qMin(p.value, pBr1->maximum()));
            // The plain caption is skipped, so the title keeps the last step name until it is
            // reset after the run.
            if (p.caption != kCaption)
                setWindowTitle(p.caption);
            // Only reports marked as a tick lengthen the row of bars; the others just move the
            // progress bar.
            if (p.barTick && s.mainWindow)
                panel(s.mainWindow->panelText(kProgressPanel) + QLatin1Char('|'));
            // run() holds the thread, so the window repaints only here. Input is excluded so that
            // neither Cancel nor a second OK can act halfway through.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        // Each call resizes the grid to the new lines and overwrites the cells, replacing the
        // lines shown before.
        yearEnd.setLinesCallback([&](const std::vector<YearEndLine> &lines) {
            GrdFYEnd->setRowCount(int(lines.size()));
            int row = 0;
            for (const YearEndLine &l : lines) {
                const auto cell = [&](int column, const QString &text) {
                    GrdFYEnd->setItem(row, column, new QTableWidgetItem(text));
                };
                cell(0, QString::number(l.code));
                // Products show quantities and other lines show amounts in the same columns: an
                // account with debit 500 and credit 200 gets 500 in column 1 and 200 in column 2.
                // Columns 5 and 6 do the same for the closing figures.
                cell(1, l.isProduct() ? l.quantityIn.toString() : l.debit.toString());
                cell(2, l.isProduct() ? l.quantityOut.toString() : l.credit.toString());
                cell(5, l.isProduct() ? l.closingIn.toString() : l.closingDebit.toString());
                cell(6, l.isProduct() ? l.closingOut.toString() : l.closingCredit.toString());
                cell(9, l.table);
                ++row;
            }
        });
        // Running rows hold the whole year, whatever report period a report dialog set.
        const core::YearContext year{s.vsYEARID, s.vdSDATE, s.vdEDATE, s.vdEDATE};
        // If this throws, the assignment to vsYEARID further down is not reached and the session
        // stays on the old year.
        const core::YearContext next = yearEnd.run(year);

        GrdFYEnd->setRowCount(0);
        panel(QString());
        LBuP->clear();
        pBr1->setValue(pBr1->maximum());
        setWindowTitle(kCaption);
        // OpenCompany() is passed only the company code, so the new year id has to be in rt()
        // first. The dialog is accepted last, and so stays open if the reopening throws a
        // UserError.
        s.vsYEARID = next.yearId;
        core::OpenCompany(s.vsCOCODE);
        accept();
    } catch (const platform::UserError &e) {
        // The grid, the text line and the title are put back before the message, so the dialog
        // behind it no longer names a running step.
        GrdFYEnd->setRowCount(0);
        LBuP->clear();
        setWindowTitle(kCaption);
        Messages::inform(e.message(), title, this);
    }
}

} // namespace tarvik::company::forms
