#pragma once

#include "core/session/RunTimeState.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace tarvik::core::inline session {

// What start-up needs from windows and other programs; the program's own host shows the real
// windows, tests answer from a script.
class StartUpHost {
public:
    virtual ~StartUpHost() = default;
    // Starts the set-up companion with "Wizard", without waiting.
    virtual void startSetupCompanion() = 0;
    // The server or database pick list (FServers): the chosen line, or nothing for Cancel.
    virtual std::optional<QString> pickFromList(const QString &caption,
                                                const QStringList &lines) = 0;
    virtual bool silentLogin(const QString &userName, const QString &password) = 0;
    // The login window, modal; start-up reads vbLoggedIn afterwards.
    virtual void showLoginWindow() = 0;
    // A date converted to text by the program's short date format setting.
    virtual QString shortDateText(const QDate &date) = 0;
    virtual void setShortDateFormat() = 0;
    // Splash over the main window, then the easy menu (travel) or the main window (accounts).
    virtual void showNormalStart(bool accountsInstallation) = 0;
    // Launch mode with Open=Folder: the main window with its menus hidden and the folder. False
    // when no folder window could be shown (then nothing is shown).
    virtual bool openFolder(const QString &folderNo) = 0;
    virtual void launchAlerts() = 0;
};

// The program's entry procedure, step by step: each step can be run and checked on its own.
class StartUp {
public:
    enum class Result {
        SetupStarted, // the set-up companion was started; the program ends
        Ended,        // start-up stopped (cancel, failed login, an error); no window is open
        Running       // windows are open; the event loop runs
    };

    StartUp(RunTimeState &state, StartUpHost &host, QString commandLine);

    Result run();

    // Step 1: true when QelServer.Installed is "Yes" in any letter case.
    static bool setupInstalled();
    // Step 2.
    void readCompanionSwitches();
    // Step 3; a duplicate key in the parameter string raises.
    void parseCommandLine();
    bool isLaunchMode() const { return launchMode_; }
    // The value of a command-line key ("" when missing or without a parameter string).
    QString parameter(const QString &key) const;
    // Step 4; a Servers or Databases count beyond MaxListedChoices raises.
    void readDatabaseSettings();
    // Steps 5 and 6: the lines the pick lists offer (empty when no list is offered).
    QStringList serverChoices() const;
    QStringList databaseChoices() const;
    // Steps 5 and 6 with the host's pick list; false when the user cancelled.
    bool pickServerAndDatabase();
    // Step 7: registers MorvaneCompany and opens voConSystem.
    void openSystemConnection();
    // Step 9; false when start-up stops here.
    bool login();
    // Step 10; false when the user declined the date format.
    bool checkDateFormat(const QDate &today);
    // Step 12.
    void readDefaultCompany();

    const QString &commandLine() const { return commandLine_; }

    // A DOTNET switch is on when its text is a number other than 0.
    static bool switchOn(const QString &text);
    // The message of step 10 for a date and the text the system's format gave.
    static QString dateFormatQuestion(const QDate &today, const QString &systemText);

    // The most numbered servers (Server1...) or databases a pick list offers; a larger Servers or
    // Databases setting is refused.
    static constexpr qint64 MaxListedChoices = 100;

    // The captions of FServers that tell its two uses apart.
    static constexpr const char *ServersCaption = "Tarvik Servers";
    static constexpr const char *DatabasesCaption = "Tarvik Databases";

private:
    QStringList choices(const QString &current, const QString &keyWord, qint64 count) const;

    RunTimeState &state_;
    StartUpHost &host_;
    QString commandLine_;
    bool launchMode_ = false;
    struct Parameters;
    std::shared_ptr<Parameters> parameters_;
};

} // namespace tarvik::core::session
