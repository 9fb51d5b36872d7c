/*
 * Turns each MessageRecord into a modal Qt dialog and the user's choice back into an Answer.
 * installMessageBoxes registers present with Messages; present maps the record's buttons and icon
 * to Qt's, runs the box and maps the pressed button back. The three mapping functions hold no
 * state, so a new button set needs its case in toButtons and each new button its case in
 * fromButton.
 */
#include "platform/ui/MessageBoxes.h"

#include "platform/Messages.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace tarvik::platform::ui {

namespace {

QMessageBox::StandardButtons toButtons(Buttons b) {
    switch (b) {
    case Buttons::Ok:
        return QMessageBox::Ok;
    case Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case Buttons::AbortRetryIgnore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    // Reached only by a value outside the listed sets, so the box still has a button to close it.
    return QMessageBox::Ok;
}

QMessageBox::Icon toIcon(Icon i) {
    switch (i) {
    case Icon::None:
        return QMessageBox::NoIcon;
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

Answer fromButton(int b) {
    switch (b) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Retry:
        return Answer::Retry;
    case QMessageBox::Abort:
        return Answer::Abort;
    case QMessageBox::Ignore:
        return Answer::Ignore;
    // Takes the Cancel button and whatever else exec() may return that has no case above.
    default:
        return Answer::Cancel;
    }
}

Messages::Reply present(const MessageRecord &record) {
    // Widgets need a QApplication; under a plain QCoreApplication or none, the question is
    // answered at once without a dialog, and an input record gets empty text.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return {record.buttons == Buttons::Ok || record.buttons == Buttons::OkCancel ? Answer::Ok
                                                                                     : Answer::Yes,
                {}};
    // Input records leave here, so their icon, buttons and defaultAnswer play no part.
    if (record.isInput) {
        bool ok = false;
        const QString text = QInputDialog::getText(record.parent, record.title, record.text,
                                                   QLineEdit::Normal, record.defaultText, &ok);
        // The text is empty after a Cancel and also after Ok on an empty field; only the answer
        // tells the two apart.
        return {ok ? Answer::Ok : Answer::Cancel, ok ? text : QString()};
    }
    QMessageBox box(toIcon(record.icon), record.title, record.text, toButtons(record.buttons),
                    record.parent);
    // Only No is passed on as the default button; for other answers Qt picks the default itself.
    if (record.defaultAnswer == Answer::No)
        box.setDefaultButton(QMessageBox::No);
    return {fromButton(box.exec()), {}};
}

} // namespace

void installMessageBoxes() {
    Messages::setPresenter(present);
}

} // namespace tarvik::platform::ui
