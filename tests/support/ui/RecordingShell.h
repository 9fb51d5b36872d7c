#pragma once

#include "core/ui/Commands.h"
#include "core/ui/FormRegistry.h"
#include "support/ui/RecordingMainWindow.h"

namespace tarvik::test {

// A command shell over a recording main window: commands run through the registry without the
// real main window; the forms it is asked to show are only loaded, and their names recorded.
class RecordingShell : public core::CommandShell {
public:
    explicit RecordingShell(RecordingMainWindow &main) : main_(main) {}

    void setMainCaption(const QString &caption) override { main_.setMainCaption(caption); }
    void setToolbarEnabled(bool enabled) override { main_.setToolbarEnabled(enabled); }
    void setCompanyMenusEnabled(bool enabled) override { main_.setCompanyMenusEnabled(enabled); }
    void setPanelText(int panel, const QString &text) override { main_.setPanelText(panel, text); }
    QString panelText(int panel) const override { return main_.panelText(panel); }
    QWidget *widget() override { return main_.widget(); }
    QWidget *showForm(const QString &name) override {
        shown << name;
        return core::FormRegistry::instance().form(name);
    }
    QWidget *showModal(const QString &name) override { return showForm(name); }

    bool run(const QString &command) {
        return core::CommandRegistry::instance().run(command, *this);
    }

    QStringList shown;

private:
    RecordingMainWindow &main_;
};

} // namespace tarvik::test
