#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace tarvik::core::forms {

// "Select Path": left from a desktop-database set-up, reached only through the form registry.
// Cancel (or releasing Esc) ends the program; "Browse..." runs the whole start-up again.
class frmDbPath : public QDialog {
    Q_OBJECT
public:
    explicit frmDbPath(QWidget *parent = nullptr);

    // What "Browse..." runs: the program's start-up from its first step.
    static void setRestart(std::function<void()> restart);

    QLabel *labchPath = nullptr;
    QPushButton *cmdBrowse = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void cancel();
};

} // namespace tarvik::core::forms
