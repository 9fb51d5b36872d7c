#pragma once

#include "platform/StoredCopy.h"

#include "core/ui/ReferenceDialog.h"

#include <array>
#include <optional>

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tarvik::travel::reference::forms {

// "City Codes": one city or airport at a time, on two tabs ("City Codes", "Other Details").
// A code typed (Enter) or handed over loads its row; Save writes every column, replacing the
// loaded row (its number kept) or adding a new one, then empties the window.
class FCity : public core::ReferenceDialog {
    Q_OBJECT
public:
    explicit FCity(QWidget *parent = nullptr);

    // Loads the city of a code; an unknown code changes nothing.
    Q_INVOKABLE void SelectDetails(const QString &code);
    // Empties every box and forgets the loaded row.
    Q_INVOKABLE void ClearText();
    // The key box's key handler: Enter (13) with a code loads it.
    Q_INVOKABLE void txtid_KeyDown(int keyCode, int shift);

    void BtnSave_Click();
    void BtnCancel_Click();

    bool recordShown() const { return shown_; }
    std::optional<qint64> loadedNumber() const { return loaded_; }

    QTabWidget *SSTab1 = nullptr;
    QLineEdit *txtID = nullptr;
    QLineEdit *txtName = nullptr;
    QLineEdit *txtId1 = nullptr;
    QLineEdit *txtName1 = nullptr;
    QLineEdit *txtCountry = nullptr;
    QLineEdit *txtGlobalRegion = nullptr;
    QLineEdit *txtGlobalName = nullptr;
    std::array<QLineEdit *, 5> txtDesc{}; // txtDesc1 to txtDesc5
    QLineEdit *txtURL = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnCancel = nullptr;

protected:
    // Empties the window and shows its first tab with the focus on the code.
    void startOver() override;
    void cancelRequested() override { BtnCancel_Click(); }
    bool enterPressed(QWidget *focused) override;

private:
    bool shown_ = false;
    std::optional<qint64> loaded_;
    platform::StoredCopy copy_; // the loaded rows: a change saves only over them unchanged
};

void registerCityForm();

} // namespace tarvik::travel::reference::forms
