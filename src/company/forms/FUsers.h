#pragma once

#include "company/UserAccounts.h"
#include "company/forms/AdminRecordForm.h"

class QDateEdit;
class QTimeEdit;

namespace tarvik::company::forms {

// "User Details": one program user with its roles (grid column 0 the role id, column 1 its
// name, picked from the roles list "Roles"). The branch ("SelectBranch") and the language
// ("SelectLanguage") come from the pick list. Passwords are never shown back: on an edit, empty
// password boxes keep the stored one.
class FUsers : public AdminRecordForm {
    Q_OBJECT
public:
    explicit FUsers(QWidget *parent = nullptr);

    void BtnID_Click();
    void BtnMsgID_Click();
    void BtnHGrd_Click() { pickRow(); }
    // The ten flags of the loaded user (the defaults for a new one).
    const UserFlags &flags() const { return flags_; }
    UserEntry entry() const;

    QLineEdit *TxtPass = nullptr;
    QLineEdit *TxtPassconf = nullptr;
    QDateEdit *DtpSDate = nullptr;
    QDateEdit *DtpEDate = nullptr;
    QTimeEdit *DtpSTime = nullptr;
    QTimeEdit *DtpETime = nullptr;
    QTimeEdit *DtpTimeout = nullptr;
    QLineEdit *txtMessageID = nullptr;
    QLineEdit *txtMessage = nullptr;
    QPushButton *BtnMsgID = nullptr;
    QLineEdit *txtBRID = nullptr;
    QPushButton *BtnID = nullptr;

protected:
    qint64 proposedId() override;
    bool loadRecord(qint64 id) override;
    platform::StoredCopy copyOf(qint64 id) override;
    std::optional<CompanyCheck> check() override;
    void store() override;
    void remove(qint64 id) override;
    void clearRecord() override;
    void pickRow() override;
    bool enterIn(QWidget *w) override;
    void newRecord() override { flags_ = UserFlags{}; }

private:
    void lookupLanguage();
    void clearTimes();

    UserFlags flags_;
};

} // namespace tarvik::company::forms
