/*
 * Keeps a list of names with their factories and builds forms on demand. Every lookup goes through
 * find, and the shared instance is held in a QPointer, so a form deleted elsewhere reads as not
 * loaded and is built again at the next request.
 */
#include "core/FormRegistry.h"

namespace tarvik::core {

FormRegistry &FormRegistry::instance() {
    static FormRegistry registry;
    return registry;
}

// Ignores case, so "FAlert" and "falert" are one entry.
const FormRegistry::Entry *FormRegistry::find(const QString &name) const {
    if (name.isEmpty())
        return nullptr;
    for (const Entry &e : entries_)
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

FormRegistry::Entry *FormRegistry::find(const QString &name) {
    return const_cast<Entry *>(std::as_const(*this).find(name));
}

// A second registration replaces the factory but leaves an instance that is already loaded.
void FormRegistry::registerForm(const QString &name, Factory factory) {
    if (Entry *e = find(name)) {
        e->factory = std::move(factory);
        return;
    }
    entries_.push_back({name, std::move(factory), {}});
}

bool FormRegistry::isRegistered(const QString &name) const { return find(name) != nullptr; }

QWidget *FormRegistry::form(const QString &name, bool newInstance) {
    Entry *e = find(name);
    if (!e)
        return nullptr;
    // The registry keeps no pointer to this form, so loadedForm and unloadForm do not know it.
    if (newInstance)
        return e->factory();
    if (!e->defaultInstance)
        e->defaultInstance = e->factory();
    return e->defaultInstance;
}

QWidget *FormRegistry::loadedForm(const QString &name) const {
    const Entry *e = find(name);
    return e ? e->defaultInstance.data() : nullptr;
}

void FormRegistry::unloadForm(const QString &name) {
    Entry *e = find(name);
    if (!e || !e->defaultInstance)
        return;
    QWidget *w = e->defaultInstance;
    // Cleared before close(), so code that runs during closing already finds the form not loaded.
    e->defaultInstance = nullptr;
    w->close();
    delete w;
}

QStringList FormRegistry::registeredNames() const {
    QStringList out;
    for (const Entry &e : entries_)
        out << e.name;
    return out;
}

} // namespace tarvik::core
