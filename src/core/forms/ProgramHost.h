#pragma once

#include "core/session/StartUp.h"

namespace tarvik::core::forms {

// Start-up's windows and programs as the running program shows and starts them.
class ProgramHost : public StartUpHost {
public:
    void startSetupCompanion() override;
    std::optional<QString> pickFromList(const QString &caption, const QStringList &lines) override;
    bool silentLogin(const QString &userName, const QString &password) override;
    void showLoginWindow() override;
    QString shortDateText(const QDate &date) override;
    void setShortDateFormat() override;
    void showNormalStart(bool accountsInstallation) override;
    bool openFolder(const QString &folderNo) override;
    void launchAlerts() override;
};

// The set-up companion's path: beside the settings file, else beside this program.
QString setupCompanionPath();

// Registers FMain and the forms of its family (FSplash, FDate, frmDbPath); the browser window
// FExplorer has its own registration in core/browser.
void registerMainWindowForms();

} // namespace tarvik::core::forms
