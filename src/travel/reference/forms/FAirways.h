#pragma once

#include "platform/StoredCopy.h"

#include "core/ui/ReferenceDialog.h"

#include <optional>

class QLineEdit;
class QPushButton;

namespace tarvik::travel::reference::forms {

// "Airways": one airline at a time. A code typed (Enter) or handed over loads its row; Save
// replaces the loaded row (its number kept, so its code can be changed) or adds a new one, then
// empties the window.
class FAirways : public core::ReferenceDialog {
    Q_OBJECT
public:
    explicit FAirways(QWidget *parent = nullptr);

    // Loads the airline of a code; an unknown code changes nothing.
    Q_INVOKABLE void SelectDetails(const QString &code);
    // Empties every box and forgets the loaded row.
    Q_INVOKABLE void ClearText();

    void BtnSave_Click();
    void BtnCancel_Click();

    bool recordShown() const { return shown_; }
    std::optional<qint64> loadedNumber() const { return loaded_; }

    QLineEdit *txtID = nullptr;
    QLineEdit *txtName = nullptr;
    QLineEdit *txtCountry = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnCancel = nullptr;

protected:
    void startOver() override;
    void cancelRequested() override { BtnCancel_Click(); }
    bool enterPressed(QWidget *focused) override;

private:
    bool shown_ = false;
    std::optional<qint64> loaded_;
    platform::StoredCopy copy_; // the loaded rows: a change saves only over them unchanged
};

void registerAirwaysForm();

} // namespace tarvik::travel::reference::forms
