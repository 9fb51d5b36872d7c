#pragma once

#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;

namespace tarvik::company::forms {

// The tools form of the Utilities menu: loaded, never shown. Writing a mode into txtType runs
// its work ("RW" Rebuilt Files, "RS" Stock Updation) with bars in the status bar's panel 2, and
// the form unloads itself afterwards.
class FToolsM : public QWidget {
    Q_OBJECT
public:
    explicit FToolsM(QWidget *parent = nullptr);

    QLineEdit *txtType = nullptr;
    QComboBox *cm = nullptr;
    QLabel *lblCount = nullptr;
    QFrame *FrameTimer = nullptr;
    QLabel *lblProgress = nullptr;
    QLabel *lblProgress1 = nullptr;
    QLabel *imgTime = nullptr;

private:
    void txtType_Change();
    void count();
};

} // namespace tarvik::company::forms
