#pragma once

#include "company/Roles.h"
#include "company/forms/AdminRecordForm.h"

class QComboBox;

namespace tarvik::company::forms {

// "Role Setup": one role with its privileges (grid column 0 the module id, 1 its name, 2 the
// privilege word in cmbProp). A module comes from the pick list "Modules" with the word "All".
class FRoles : public AdminRecordForm {
    Q_OBJECT
public:
    explicit FRoles(QWidget *parent = nullptr);

    void BtnHGrd_Click() { pickRow(); }
    RoleEntry entry() const;

    QComboBox *cmbProp = nullptr;

protected:
    qint64 proposedId() override;
    bool loadRecord(qint64 id) override;
    platform::StoredCopy copyOf(qint64 id) override;
    std::optional<CompanyCheck> check() override;
    void store() override;
    void remove(qint64 id) override;
    void clearRecord() override {}
    void pickRow() override;
    bool enterIn(QWidget *w) override;
};

} // namespace tarvik::company::forms
