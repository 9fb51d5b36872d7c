#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <map>

namespace tarvik::core::inline ui {

// The registry name of the administration explorer, which has no given form name of its own.
inline const QString AdminExplorerFormName = QStringLiteral("FAdminExplorer");

// Maps form names to forms: one default instance per name, or a new instance on request.
// Each subsystem registers the forms it builds; a name nobody registered gives no form.
class FormRegistry {
public:
    using Factory = std::function<QWidget *()>;

    // The fixed table of the names GetFormByName answers, in its order (110 names).
    static const QStringList &knownFormNames();
    // The table's spelling of a name (letter case ignored), or "" when it is not in the table.
    static QString knownFormName(const QString &name);

    static FormRegistry &instance();

    void registerForm(const QString &name, Factory factory);
    bool isRegistered(const QString &name) const;
    // The default instance (created on first use), or a new one; nullptr for an unknown name.
    QWidget *form(const QString &name, bool newInstance = false);
    // The default instance for a showing by name: created when it is not loaded (its constructor
    // builds), or, when it is, a window built from its opener's request (RequestBuiltWindow)
    // builds again from the request as it stands; nullptr for an unknown name.
    QWidget *formForShowing(const QString &name);
    // The default instance when it is loaded, else nullptr.
    QWidget *loadedForm(const QString &name) const;
    // Closes and deletes the default instance; nothing when it is not loaded.
    void unloadForm(const QString &name);
    // The same for a form that closes itself from one of its own handlers: it leaves the registry
    // and closes now, and is deleted once its handler has returned.
    void unloadFormLater(const QString &name);
    QStringList registeredNames() const;
    // GetFormByName: like form(), but only for the names of the fixed table; the default
    // instance of "FSubList" is the shared small lookup dialog rt().voSubList.
    QWidget *byName(const QString &name, bool newInstance = false);

private:
    struct Entry {
        QString name;
        Factory factory;
        QPointer<QWidget> defaultInstance;
    };
    const Entry *find(const QString &name) const;
    Entry *find(const QString &name);
    std::vector<Entry> entries_;
};

// The program's name for FormRegistry::byName: none for a name outside the fixed table.
inline QWidget *GetFormByName(const QString &name, bool newInstance = false) {
    return FormRegistry::instance().byName(name, newInstance);
}

} // namespace tarvik::core::inline ui
