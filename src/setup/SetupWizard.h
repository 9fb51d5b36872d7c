#pragma once

#include "setup/Installer.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QCheckBox;
class QPushButton;

namespace tarvik::setup {

// The companion's small window: back end, database login and the first administrator.
class SetupWizard : public QDialog {
    Q_OBJECT
public:
    explicit SetupWizard(QWidget *parent = nullptr);

    // The answers as typed; empty options.adminUser when a check refused them.
    InstallOptions gatherOptions();
    // Gathers, installs, reports; true when the installation was made.
    bool runInstall();

    QComboBox *cmbBackend = nullptr;
    QLineEdit *txtServer = nullptr;
    QLineEdit *txtDatabase = nullptr;
    QLineEdit *txtLogin = nullptr;
    QLineEdit *txtDbPassword = nullptr;
    QLineEdit *txtAdminUser = nullptr;
    QLineEdit *txtAdminPassword = nullptr;
    QLineEdit *txtAdminConfirm = nullptr;
    QCheckBox *chkReplace = nullptr;
    QPushButton *cmdInstall = nullptr;
    QPushButton *cmdCancel = nullptr;

private:
    void backendChanged();
};

} // namespace tarvik::setup
