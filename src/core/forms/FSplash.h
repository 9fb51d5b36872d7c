#pragma once

#include <QWidget>

class QLineEdit;
class QTimer;

namespace tarvik::core::forms {

// The splash over the main window at a normal start: its first 3-second tick hides it, enables
// the main window and lists the day's alerts.
class FSplash : public QWidget {
    Q_OBJECT
public:
    explicit FSplash(QWidget *owner = nullptr);

    // One tick of Timer1 (the timer calls it every 3000 ms).
    void Timer1_Timer();

    QTimer *Timer1 = nullptr;
    QLineEdit *Text1 = nullptr;
};

} // namespace tarvik::core::forms
