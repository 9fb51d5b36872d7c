/*
 * Edits either the report period or the program date held in the run-time state. loadDates()
 * copies the state into the masked boxes, and storePeriod() or storeWorkingDate() writes it back
 * and closes the dialog. The event filter on the boxes moves the focus on Enter and checks a
 * period box when it loses the focus. closing_ is shared by the closing paths and showEvent(), so
 * that closing does not set off that check.
 */
#include "core/forms/FDate.h"

#include "core/session/DataChecks.h"
#include "core/session/RunTimeState.h"
#include "platform/Dates.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvik::core::forms {

namespace {
const QString BoxFormat = QStringLiteral("dd/MM/yyyy");

// The mask supplies the slashes and admits digits only, but not just real dates: 31/02/2024 can be
// typed, so readers still have to test what boxDate() returns.
QLineEdit *dateBox(const char *name, QWidget *parent) {
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setInputMask(QStringLiteral("99/99/9999"));
    box->setMaximumWidth(110);
    return box;
}
} // namespace

FDate::FDate(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FDate"));
    setWindowTitle(QStringLiteral("Date"));
    auto *layout = new QVBoxLayout(this);

    FrameSDateEDate = new QFrame(this);
    FrameSDateEDate->setObjectName(QStringLiteral("FrameSDateEDate"));
    auto *period = new QGridLayout(FrameSDateEDate);
    DtpStart = dateBox("DtpStart", FrameSDateEDate);
    DtpEnd = dateBox("DtpEnd", FrameSDateEDate);
    period->addWidget(new QLabel(QStringLiteral("Start Date"), FrameSDateEDate), 0, 0);
    period->addWidget(DtpStart, 0, 1);
    period->addWidget(new QLabel(QStringLiteral("End Date"), FrameSDateEDate), 1, 0);
    period->addWidget(DtpEnd, 1, 1);
    Command1 = new QPushButton(QStringLiteral("&OK"), FrameSDateEDate);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("&Cancel"), FrameSDateEDate);
    Command2->setObjectName(QStringLiteral("Command2"));
    // Without this a QDialog makes its push buttons auto-default, and Enter could press one of
    // them instead of moving through the boxes.
    Command1->setAutoDefault(false);
    Command2->setAutoDefault(false);
    period->addWidget(Command1, 2, 0);
    period->addWidget(Command2, 2, 1);
    layout->addWidget(FrameSDateEDate);

    FrameCrrDate = new QFrame(this);
    FrameCrrDate->setObjectName(QStringLiteral("FrameCrrDate"));
    auto *current = new QGridLayout(FrameCrrDate);
    dtpCrrDate = dateBox("dtpCrrDate", FrameCrrDate);
    current->addWidget(new QLabel(QStringLiteral(" Date"), FrameCrrDate), 0, 0);
    current->addWidget(dtpCrrDate, 0, 1);
    layout->addWidget(FrameCrrDate);

    for (QLineEdit *box : {DtpStart, DtpEnd, dtpCrrDate})
        box->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, &FDate::storePeriod);
    connect(Command2, &QPushButton::clicked, this, &FDate::storeWorkingDate);
    loadDates();
}

void FDate::setMode(Mode mode) {
    FrameCrrDate->setVisible(mode == Mode::WorkingDate);
    FrameSDateEDate->setVisible(mode == Mode::ReportPeriod);
    // Reloading drops whatever was typed in an earlier use, so a reused dialog starts from the
    // current state.
    loadDates();
}

QDate FDate::boxDate(const QLineEdit *box) {
    return QDate::fromString(box->text(), BoxFormat);
}

// A date that is not set gives an empty text, which leaves the box with its bare slashes.
void FDate::loadDates() {
    const RunTimeState &s = rt();
    DtpStart->setText(s.vdReportFrom.toString(BoxFormat));
    DtpEnd->setText(s.vdReportTo.toString(BoxFormat));
    dtpCrrDate->setText(s.vdProgramDate.toString(BoxFormat));
}

void FDate::showEvent(QShowEvent *event) {
    // The dialog object can be shown again after closing, so the focus check has to be switched
    // back on here.
    closing_ = false;
    QDialog::showEvent(event);
    // The focus is set from the event loop, once this show event is finished. With the period
    // frame visible it goes to DtpStart, otherwise to dtpCrrDate.
    QTimer::singleShot(
        0, this, [this] { (FrameSDateEDate->isVisible() ? DtpStart : dtpCrrDate)->setFocus(); });
}

bool FDate::checkBox(QLineEdit *box) {
    const QDate date = boxDate(box);
    // The shared check reads the program's display form; text that is no date stays as typed.
    return IsDateInFinancialYear(date.isValid() ? platform::dates::toDisplay(date) : box->text());
}

void FDate::storePeriod() {
    // accept() hides the dialog and takes the focus from a box; the flag must be set before that,
    // or the FocusOut check could run during closing.
    closing_ = true;
    // Each end is stored on its own: text that is no date leaves that end of the period as it was.
    if (const QDate from = boxDate(DtpStart); from.isValid())
        rt().vdReportFrom = from;
    if (const QDate to = boxDate(DtpEnd); to.isValid())
        rt().vdReportTo = to;
    accept();
}

void FDate::storeWorkingDate() {
    closing_ = true;
    // A date the check refuses leaves vdProgramDate unchanged; the dialog closes in both cases.
    if (checkBox(dtpCrrDate))
        rt().vdProgramDate = boxDate(dtpCrrDate);
    accept();
}

bool FDate::eventFilter(QObject *watched, QEvent *event) {
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (!box)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // Selecting waits until the focus event is done, because the line edit's own handling of a
        // mouse click would otherwise undo it.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (box == DtpStart)
                DtpEnd->setFocus();
            else if (box == DtpEnd)
                Command1->setFocus();
            else
                storeWorkingDate();
            // The key is used up here, so neither the line edit nor the dialog sees Enter a second
            // time.
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && !closing_ && isVisible() &&
               (box == DtpStart || box == DtpEnd)) {
        // The focus is still moving to another widget during FocusOut; the timer brings it back
        // after that move is complete.
        if (!checkBox(box))
            QTimer::singleShot(0, box, [box] { box->setFocus(); });
    }
    return QDialog::eventFilter(watched, event);
}

void FDate::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        // Set for the same reason as in the store methods: leaving with Esc must not check the
        // box.
        closing_ = true;
        reject();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return; // Enter belongs to the boxes, never a default button
    QDialog::keyPressEvent(event);
}

} // namespace tarvik::core::forms
