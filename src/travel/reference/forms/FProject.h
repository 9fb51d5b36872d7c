#pragma once

#include "core/ui/RecordCycle.h"
#include "core/ui/ReferenceDialog.h"

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tarvik::travel::reference::forms {

// "Project Master": one project at a time on the record cycle. An id typed (Enter) or picked
// loads the project read-only; New, Edit, Save and Delete each ask for their right. While a
// stored project is edited its id box is read-only, so the save replaces that project.
class FProject : public core::ReferenceDialog {
    Q_OBJECT
public:
    explicit FProject(QWidget *parent = nullptr);

    // Empties every box; no project loaded.
    Q_INVOKABLE void ClearText();
    // Loads a project; an unknown id stays in the id box with the rest emptied.
    Q_INVOKABLE void SelectDetails(const QString &id);

    void btnPID_Click();
    void cmdSDate_Click();
    void cmdEDate_Click();
    void BtnNew_Click();
    void BtnEdit_Click();
    void BtnSave_Click();
    void BtnDelete_Click();
    void BtnCancel_Click();

    bool loaded() const { return cycle_.loaded(); }

    QTabWidget *SSTab1 = nullptr;
    QLineEdit *txtPID = nullptr;
    QPushButton *btnPID = nullptr;
    QLineEdit *txtPName = nullptr;
    QLineEdit *txtSponsor = nullptr;
    QLineEdit *txtClient = nullptr;
    QLineEdit *txtSDate = nullptr;
    QPushButton *cmdSDate = nullptr;
    QLineEdit *txtEDate = nullptr;
    QPushButton *cmdEDate = nullptr;
    QPushButton *BtnNew = nullptr;
    QPushButton *BtnEdit = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnDelete = nullptr;
    QPushButton *BtnCancel = nullptr;

protected:
    void startOver() override {
        ClearText();
        cycle_.openInputs(true);
    }
    void cancelRequested() override { BtnCancel_Click(); }
    bool enterPressed(QWidget *focused) override;

private:
    void pickDate(QLineEdit *box);

    core::RecordCycle cycle_;
};

void registerProjectForm();

} // namespace tarvik::travel::reference::forms
