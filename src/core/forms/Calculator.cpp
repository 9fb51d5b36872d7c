/*
 * Lays out the calculator's keys, passes presses to the CalculatorEngine and shows its display.
 * showDisplay compares that display with Readout and, when they differ, writes it there and into
 * the caller's box. Key presses reach handleKey through the event filter on the child widgets or
 * through keyPressEvent on the dialog. The caller's box follows while the user types, so the
 * dialog has no separate result to collect.
 */
#include "core/forms/Calculator.h"

#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/Guarded.h"
#include "core/ui/PopupReturns.h"
#include "platform/Messages.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace tarvik::core::forms {

namespace {
constexpr int TwipsPerPixel = 15;
// The position here is the Operator index; handleKey relies on "=" being 4.
const char *const OperatorCaptions[5] = {"/", "+", "*", "-", "="};
} // namespace

Calculator::Calculator(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Calculator"));
    setWindowTitle(QStringLiteral("Calculator"));
    setModal(true);
    auto *grid = new QGridLayout(this);

    Readout = new QLabel(QStringLiteral("0."), this);
    Readout->setObjectName(QStringLiteral("Readout"));
    Readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Readout->setFrameShape(QFrame::Panel);
    Readout->setFrameShadow(QFrame::Sunken);
    grid->addWidget(Readout, 0, 0, 1, 4);

    auto makeButton = [this](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        // Push buttons in a dialog are auto-default, so Return could click one; here Return
        // belongs to handleKey.
        b->setAutoDefault(false);
        return b;
    };
    for (int i = 0; i < 10; ++i) {
        Number[i] = makeButton(QStringLiteral("Number"), QString::number(i));
        // All ten share one object name, so Index is what tells them apart.
        Number[i]->setProperty("Index", i);
        connect(Number[i], &QPushButton::clicked, this, [this, i] {
            engine_.digit(i);
            showDisplay();
        });
    }
    for (int i = 0; i < 5; ++i) {
        Operator[i] =
            makeButton(QStringLiteral("Operator"), QString::fromLatin1(OperatorCaptions[i]));
        Operator[i]->setProperty("Index", i);
        connect(Operator[i], &QPushButton::clicked, this, [this, i] { operatorClicked(i); });
    }
    Decimal = makeButton(QStringLiteral("Decimal"), QStringLiteral("."));
    Percent = makeButton(QStringLiteral("Percent"), QStringLiteral("%"));
    Cancel = makeButton(QStringLiteral("Cancel"), QStringLiteral("C"));
    CancelEntry = makeButton(QStringLiteral("CancelEntry"), QStringLiteral("CE"));
    connect(Decimal, &QPushButton::clicked, this, [this] {
        engine_.decimalPoint();
        showDisplay();
    });
    connect(Percent, &QPushButton::clicked, this, &Calculator::percentClicked);
    connect(Cancel, &QPushButton::clicked, this, [this] {
        engine_.clear();
        showDisplay();
    });
    connect(CancelEntry, &QPushButton::clicked, this, [this] {
        engine_.clearEntry();
        showDisplay();
    });

    // 7 8 9 /   4 5 6 *   1 2 3 -   0 . % +   C CE =
    const int digitsAt[10][2] = {{4, 0}, {3, 0}, {3, 1}, {3, 2}, {2, 0},
                                 {2, 1}, {2, 2}, {1, 0}, {1, 1}, {1, 2}};
    // digitsAt is indexed by the digit: 7 goes to row 1, column 0, and 0 to row 4, column 0. Row 0
    // holds Readout.
    for (int i = 0; i < 10; ++i)
        grid->addWidget(Number[i], digitsAt[i][0], digitsAt[i][1]);
    grid->addWidget(Operator[0], 1, 3);
    grid->addWidget(Operator[2], 2, 3);
    grid->addWidget(Operator[3], 3, 3);
    grid->addWidget(Operator[1], 4, 3);
    grid->addWidget(Decimal, 4, 1);
    grid->addWidget(Percent, 4, 2);
    grid->addWidget(Cancel, 5, 0);
    grid->addWidget(CancelEntry, 5, 1);
    grid->addWidget(Operator[4], 5, 2, 1, 2);

    // Runs last, because it reaches only the widgets that exist now. A focused button gets a key
    // before the dialog does, and the filter sees it before the button.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

void Calculator::MyOwnPosition(qint64 myTop, qint64 myLeft) {
    // Whole-number division drops the rest: 3010 twips become 200 pixels.
    move(int(myLeft / TwipsPerPixel), int(myTop / TwipsPerPixel));
}

void Calculator::showDisplay() {
    // An unchanged display is not written to the caller's box again.
    if (Readout->text() == engine_.display())
        return;
    Readout->setText(engine_.display());
    runGuarded(
        this,
        [&] {
            returnCalculatorDisplay(rt().vsPopupForm, rt().vsPopupControl, engine_.display(), this);
        },
        {}, platform::Icon::Critical);
}

void Calculator::operatorClicked(int index) {
    // The display is refreshed even after a message, whereas percentClicked then leaves Readout
    // and the caller's box as they were.
    const QString message = engine_.operatorKey(QString::fromLatin1(OperatorCaptions[index]));
    if (!message.isEmpty())
        platform::Messages::show(message, QStringLiteral("Calculator"), platform::Buttons::Ok,
                                 platform::Icon::Exclamation, this);
    showDisplay();
}

void Calculator::percentClicked() {
    const QString message = engine_.percent();
    if (!message.isEmpty()) {
        platform::Messages::show(message, programTitle(), platform::Buttons::Ok,
                                 platform::Icon::None, this);
        return;
    }
    showDisplay();
}

// True means the key is used up; keys not named here, operators among them, give false and go
// their usual way.
bool Calculator::handleKey(QKeyEvent *event) {
    const int key = event->key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        const int d = key - Qt::Key_0;
        Number[d]->setFocus();
        // click() sends the digit through the same handler as the mouse.
        Number[d]->click();
        return true;
    }
    if (key == Qt::Key_Escape) {
        // Values already written to the caller's box stay there.
        reject();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // "=" goes to the engine before the dialog closes, so its result still reaches the
        // caller's box. The dialog closes even when the engine answered with a message.
        operatorClicked(4);
        accept();
        return true;
    }
    return false;
}

bool Calculator::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

// Serves key presses that come to the dialog itself, which the filter on its children does not
// see.
void Calculator::keyPressEvent(QKeyEvent *event) {
    if (!handleKey(event))
        QDialog::keyPressEvent(event);
}

} // namespace tarvik::core::forms
