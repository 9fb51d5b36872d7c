#pragma once

#include "platform/Messages.h"

#include <QDialog>
#include <QLineEdit>
#include <QString>
#include <functional>
#include <initializer_list>

class QLayout;

class QKeySequence;
class QPushButton;

namespace tarvik::core::inline ui {

// The frame of the reference windows: a dialog named as its form, with the main window's icon,
// whose keys work as the windows expect: Enter moves the focus to the next control (a window
// may take it first, enterPressed), Esc runs the window's cancel.
class ReferenceDialog : public QDialog {
    Q_OBJECT
public:
    ReferenceDialog(const QString &formName, const QString &caption, QWidget *parent = nullptr);

    // Esc (and closing the window) asks the window's cancel, which decides whether it closes.
    void reject() override;
    // Closes the window without asking; it opens again as new (startOver).
    void closeForm();

protected:
    // The window's cancel (the Cancel button's action).
    virtual void cancelRequested() = 0;
    // Puts the window back as it is when first loaded, so that it keeps nothing between
    // openings.
    virtual void startOver() = 0;
    // Enter pressed with the focus on `focused`; true when the window handled it (the focus
    // then stays where the window put it).
    virtual bool enterPressed(QWidget *focused);

    void keyPressEvent(QKeyEvent *event) override;

    // A text box named as its member, taking at most `maxLength` characters (0: no limit).
    QLineEdit *textBox(const char *name, int maxLength = 0);
    // A button named as its member that never takes Enter as the default button.
    QPushButton *button(const char *name, const QString &caption);
    // A key combination of the window running `action`.
    void addShortcut(const QKeySequence &keys, const std::function<void()> &action);
    // Cancel of a window that shows one record at a time: a record shown is put away
    // (startOver), else the question to exit.
    void cancelRecord(bool recordShown);
    // The buttons in a row at the window's right edge.
    static QLayout *buttonRow(std::initializer_list<QPushButton *> buttons);
    // A box with its pick button at its right.
    static QLayout *withButton(QWidget *box, QPushButton *button);
    // The "Select From...." list of the statement, 3255 by 5625 twips at top and left, answering
    // this window under `key`; shown modal only when it lists a row. True when it was shown.
    bool pickFromList(const QString &sql, const QString &heading, qint64 top, qint64 left,
                      const QString &key);
    // "Do you want to Exit this Form?" (Yes and No, the family title); Yes closes.
    void askToExit(const QString &question = QStringLiteral("Do you want to Exit this Form?"),
                   const QString &title = {}, platform::Icon icon = platform::Icon::Question);
};

// Every character typed into the box is turned to upper case.
void upperCaseTyping(QLineEdit *box);

// A text box that takes only the keys of the core's numeric filter; pasted text is read by the
// number it begins with (numberIn).
class NumericBox : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// A heading entry of a pick list: the text padded with blanks to `width` characters.
QString padded(const char *text, int width);
// The code a box carries in its Tag.
QString tagText(const QWidget *box);

// The number a box's text begins with, as plain number text ("" and text without one: "0").
QString numberIn(const QLineEdit *box);

} // namespace tarvik::core::inline ui
