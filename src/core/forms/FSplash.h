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
    // Plays the first "*.wav" of the "Animation" folder beside the program, without waiting.
    void Form_Activate();
    // That sound file; "" when the folder is missing or holds none.
    static QString animationSound();

    QTimer *Timer1 = nullptr;
    QLineEdit *Text1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace tarvik::core::forms
