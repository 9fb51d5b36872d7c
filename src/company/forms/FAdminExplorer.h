#pragma once

#include "core/forms/ExploringForm.h"

namespace tarvik::company::forms {

// The administration explorer: users, roles, modules, branches and profit centres of the system
// database. A row opens its record form (FUsers, FRoles, FBranch, FProfitcentre) on that id;
// the toolbar shows the forms, the module tree and the message catalogue editor. Opening the
// super user (id 0) needs the module-tree right.
class FAdminExplorer : public core::forms::ExploringForm {
    Q_OBJECT
public:
    explicit FAdminExplorer(QWidget *parent = nullptr);

    static core::ExplorerProfile profile();

protected:
    void openRow(int row) override;
    void toolbarCommand(const QString &key) override;
    void search() override {} // the administration lists have no search

private:
    void showView(const QString &view);
    QWidget *showRecordForm(const QString &form);
};

} // namespace tarvik::company::forms
