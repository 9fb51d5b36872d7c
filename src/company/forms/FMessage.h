#pragma once

#include "platform/StoredCopy.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tarvik::company::forms {

// "Message Settings": the texts of one message of the catalogue in one language. A number is
// typed or picked ("SelectMessage"); the language list reloads the text of that language. A
// system message keeps its type.
class FMessage : public QWidget {
    Q_OBJECT
public:
    explicit FMessage(QWidget *parent = nullptr);

    // Empties every box and the editing flag.
    Q_INVOKABLE void ClearText();
    void BtnID_Click();
    void BtnSave_Click();
    void BtnCancel_Click();
    bool isEditing() const { return editing_; }

    QTabWidget *sstMessage = nullptr;
    QLineEdit *txtMsgID = nullptr;
    QPushButton *BtnID = nullptr;
    QComboBox *CmbLanguage = nullptr;
    QLineEdit *txtDescription = nullptr;
    QLineEdit *txtDisplay = nullptr;
    QLineEdit *txtHelp = nullptr;
    QComboBox *CmbMsgType = nullptr;
    QLabel *labMessage = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnCancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void numberChanged();
    // The text of the chosen language (and of the typed type): Enter in the type list.
    void reloadText(bool withType);
    void loadLanguages();

    bool editing_ = false;
    bool loading_ = false;
    platform::StoredCopy copy_; // the row of the text shown, read before it
};

} // namespace tarvik::company::forms
