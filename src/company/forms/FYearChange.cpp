/*
 * Lets the user pick another financial year and reopens the company in it. fillYears() builds two
 * lists side by side, a visible one with year spans and a hidden one with year ids, and the shared
 * index lets cmdOk_Click() turn the choice into an id. The flag vbYearChange in rt() is on from
 * the filling of the lists until the dialog finishes or is destroyed.
 */
#include "company/forms/FYearChange.h"

#include "core/session/CompanyContext.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CompanyFormUnload.h"
#include "core/ui/Guarded.h"
#include "platform/Dates.h"
#include "platform/Errors.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace tarvik::company::forms {

using core::rt;

FYearChange::FYearChange(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FYearChange"));
    setWindowTitle(QStringLiteral("Year Change"));
    cmbYear = new QComboBox;
    cmbYear->setObjectName(QStringLiteral("cmbYear"));
    cmYearID = new QComboBox(this);
    cmYearID->setObjectName(QStringLiteral("cmYearID"));
    cmYearID->setVisible(false);
    lblFinacialYear = new QLabel;
    lblFinacialYear->setObjectName(QStringLiteral("lblFinacialYear"));
    cmdOk = new QPushButton(QStringLiteral("OK"));
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(lblFinacialYear, 0, 0, 1, 3);
    grid->addWidget(
        new QLabel(QStringLiteral("Enter the date in which your financial is to start")), 1, 0, 1,
        3);
    grid->addWidget(new QLabel(QStringLiteral("Year")), 2, 0);
    grid->addWidget(cmbYear, 2, 1, 1, 2);
    grid->addWidget(cmdOk, 3, 1);
    grid->addWidget(cmdCancel, 3, 2);

    // Keeps the hidden id list on the same entry as the visible one.
    connect(cmbYear, &QComboBox::currentIndexChanged, cmYearID, &QComboBox::setCurrentIndex);
    connect(cmdOk, &QPushButton::clicked, this, &FYearChange::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    fillYears();
}

// Covers a dialog that is destroyed without having gone through done().
FYearChange::~FYearChange() {
    rt().vbYearChange = false;
}

// With no open data connection both lists stay empty, the index becomes -1 and OK does nothing.
void FYearChange::fillYears() {
    cmbYear->clear();
    cmYearID->clear();
    auto &s = rt();
    core::runGuarded(this, [&] {
        if (s.voConData.isOpen())
            for (const auto &r :
                 s.voConData.rows(QStringLiteral("SELECT * FROM QEL0001 order by  YEARID"))) {
                // A year from April 2023 to March 2024 is listed as "2023-2024", one within a
                // single calendar year as "2023-2023".
                cmbYear->addItem(QString::number(r.date(QStringLiteral("SDATE")).year()) +
                                 QLatin1Char('-') +
                                 QString::number(r.date(QStringLiteral("EDATE")).year()));
                cmYearID->addItem(r.text(QStringLiteral("YEARID")));
            }
    });
    // Selects the row with the highest year id, which need not be the open year; the label below
    // names that one.
    cmbYear->setCurrentIndex(cmbYear->count() - 1);
    // Set separately, because with a single year the visible list is already at index 0 and sends
    // no change signal.
    cmYearID->setCurrentIndex(cmYearID->count() - 1);
    lblFinacialYear->setText(QStringLiteral("Current Financial year -") +
                             platform::dates::toDisplay(s.vdSDATE) + QStringLiteral(" to ") +
                             platform::dates::toDisplay(s.vdEDATE));
    s.vbYearChange = true;
}

void FYearChange::cmdOk_Click() {
    const int index = cmbYear->currentIndex();
    // Index -1 means nothing is selected; the second test makes sure there is an id for the entry.
    if (index < 0 || index >= cmYearID->count())
        return;
    // The order matters: the forms go while the old year is still set, and the new id must be in
    // rt() before OpenCompany(), which is passed only the company code.
    core::UnloadCompanyForms();
    rt().vsYEARID = cmYearID->itemText(index);
    core::OpenCompany(rt().vsCOCODE);
    accept();
}

// Accepting and rejecting both end here, Escape included, so the flag is off before the dialog's
// finished signal goes out.
void FYearChange::done(int result) {
    rt().vbYearChange = false;
    QDialog::done(result);
}

// Enter works like Tab except on the two buttons, which it presses. The early return keeps QDialog
// from also pressing its default button.
void FYearChange::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (focusWidget() == cmdOk)
            cmdOk_Click();
        else if (focusWidget() == cmdCancel)
            reject();
        else
            focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace tarvik::company::forms
