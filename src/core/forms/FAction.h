#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvik::core::forms {

// "Action": the user's own action types for alerts. The id shown is the next free one; a save
// takes its id afresh inside its transaction, so two users saving at once both keep their type.
// After a save any key starts the next type.
class FAction : public QDialog {
    Q_OBJECT
public:
    // The right that saving a new action type needs.
    static constexpr const char *SaveModuleId = "01.15.02.01";

    explicit FAction(QWidget *parent = nullptr);

    // The next free user-defined action id (100 for the first).
    Q_INVOKABLE qint64 fnGerateUserActionID();
    void BtnSave_Click();
    void BtnCancel_Click();
    // Whether the last save is still on screen (the next key clears it).
    bool savedMark() const { return saved_; }

    void done(int result) override;

    QLabel *lblID = nullptr;
    QLineEdit *txtID = nullptr;
    QLabel *lblDesc = nullptr;
    QLineEdit *txtDesc = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnCancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void startNewType();
    // A key while the saved mark is set starts the next type; true when the key was used up.
    bool keyAfterSave(QKeyEvent *event);
    void say(const QString &text);

    bool saved_ = false;
};

} // namespace tarvik::core::forms
