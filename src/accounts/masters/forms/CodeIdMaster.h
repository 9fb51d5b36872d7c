#pragma once

#include "accounts/masters/CodeTables.h"
#include "core/ui/ReferenceDialog.h"
#include "platform/StoredCopy.h"

class QLineEdit;
class QPushButton;

namespace tarvik::accounts::masters::forms {

// The currency and country masters: an id (typed upper case) with its description, Save and
// Cancel, no view mode. Enter on the id loads it (an unknown id is a new entry with the rest
// emptied); a loaded id stays locked until the window is cleared, so a save replaces that row
// only. A save checks, writes in one transaction, says "Saved Successfully" and clears.
class CodeIdMaster : public core::ReferenceDialog {
    Q_OBJECT
public:
    CodeIdMaster(const QString &formName, const QString &caption, const QString &idLabel,
                 const QString &descLabel, QWidget *parent);

    Q_INVOKABLE void ClearText();
    Q_INVOKABLE void SelectDetails(const QString &id);

    void BtnPettycashPID_Click();
    void BtnSave_Click();
    void BtnCancel_Click();

    bool recordLoaded() const { return !loadedId_.isEmpty(); }

    QLineEdit *txtCID = nullptr;
    QLineEdit *txtDesc = nullptr;
    QPushButton *BtnPettycashPID = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnCancel = nullptr;

protected:
    void startOver() override { ClearText(); }
    void cancelRequested() override { BtnCancel_Click(); }
    bool enterPressed(QWidget *focused) override;

    // The stored row of the id as it is now (read before load).
    virtual platform::StoredCopy copyOf(const QString &id) = 0;
    // The row of the id into the boxes; false when there is none.
    virtual bool load(const QString &id) = 0;
    virtual std::optional<RecordRefusal> check() = 0;
    virtual void save() = 0;
    virtual QString pickSql() const = 0;
    virtual QString pickHeading() const = 0;

    void finishLayout(QWidget *extraLabelled = nullptr, const QString &extraLabel = {});

    QString loadedId_;
    platform::StoredCopy copy_; // the loaded row: a change saves only over it unchanged
};

// "Currency Master": CURN100, the rate kept to four decimals.
class FCurrency : public CodeIdMaster {
    Q_OBJECT
public:
    explicit FCurrency(QWidget *parent = nullptr);

    QLineEdit *txtExRate = nullptr;

protected:
    platform::StoredCopy copyOf(const QString &id) override;
    bool load(const QString &id) override;
    std::optional<RecordRefusal> check() override;
    void save() override;
    QString pickSql() const override;
    QString pickHeading() const override;
};

// "Country Master": CNTRY100; a new country's name is unique without regard to case.
class FCountry : public CodeIdMaster {
    Q_OBJECT
public:
    explicit FCountry(QWidget *parent = nullptr);

protected:
    platform::StoredCopy copyOf(const QString &id) override;
    bool load(const QString &id) override;
    std::optional<RecordRefusal> check() override;
    void save() override;
    QString pickSql() const override;
    QString pickHeading() const override;
};

void registerCodeIdMasters();

} // namespace tarvik::accounts::masters::forms
