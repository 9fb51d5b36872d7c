/*
 * Shows a title window and, after one timer tick, gives the screen over to the main window.
 * Showing it plays a sound through Form_Activate(); the timer, started in the constructor, leads
 * to Timer1_Timer(), which does the handover once.
 */
#include "core/forms/FSplash.h"

#include "core/forms/FMain.h"
#include "core/session/DueAlerts.h"
#include "core/session/RunTimeState.h"
#include "core/ui/AlertWindow.h"
#include "platform/ProgramFolder.h"
#include "platform/Sound.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvik::core::forms {

FSplash::FSplash(QWidget *owner) : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FSplash"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Tarvik"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont big = title->font();
    big.setPointSize(28);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto *sub = new QLabel(QStringLiteral("Travel back office"), this);
    sub->setAlignment(Qt::AlignCenter);
    layout->addWidget(sub);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    // Hidden counter of the ticks, not an input box.
    Text1->setVisible(false);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(3000);
    connect(Timer1, &QTimer::timeout, this, &FSplash::Timer1_Timer);
    // The three seconds run from construction, not from the moment the window is shown.
    Timer1->start();
    resize(420, 220);
}

QString FSplash::animationSound() {
    return platform::firstFileMatching(platform::programFile(QStringLiteral("Animation")),
                                       QStringLiteral("*.wav"));
}

void FSplash::Form_Activate() {
    const QString sound = animationSound();
    if (!sound.isEmpty())
        platform::playSoundAsync(sound);
}

void FSplash::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // The splash is shown once, as the program starts; the window system's own re-shows do not
    // play the sound again.
    if (!event->spontaneous())
        Form_Activate();
}

void FSplash::Timer1_Timer() {
    // Empty text converts to 0, so the first tick makes it 1 and goes on; a further tick would
    // make it 2 and return below.
    Text1->setText(QString::number(Text1->text().toInt() + 1));
    if (Text1->text().toInt() != 1)
        return;
    Timer1->stop();
    // Hiding does not trigger WA_DeleteOnClose, so the object lives on after this. The main window
    // is enabled before the alerts are listed.
    hide();
    if (FMain *main = mainWindow()) {
        main->setEnabled(true);
        if (QAction *file = main->command(QStringLiteral("mnufile")))
            file->setEnabled(true);
    }
    // With vbExtInbox set, the main window is still enabled but the day's alerts are not listed.
    if (!rt().vbExtInbox)
        ShowTodaysAlerts();
}

} // namespace tarvik::core::forms
