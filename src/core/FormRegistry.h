#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <map>

namespace tarvik::core {

// Maps form names to forms: one default instance per name, or a new instance on request.
// Each subsystem registers the forms it builds; a name nobody registered gives no form.
class FormRegistry {
public:
    using Factory = std::function<QWidget *()>;

    static FormRegistry &instance();

    void registerForm(const QString &name, Factory factory);
    bool isRegistered(const QString &name) const;
    // The default instance (created on first use), or a new one; nullptr for an unknown name.
    QWidget *form(const QString &name, bool newInstance = false);
    // The default instance when it is loaded, else nullptr.
    QWidget *loadedForm(const QString &name) const;
    // Closes and deletes the default instance; nothing when it is not loaded.
    void unloadForm(const QString &name);
    QStringList registeredNames() const;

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

// The program's name for FormRegistry::form.
inline QWidget *GetFormByName(const QString &name, bool newInstance = false) {
    return FormRegistry::instance().form(name, newInstance);
}

} // namespace tarvik::core
