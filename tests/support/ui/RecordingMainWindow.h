/*
 * Keeps the latest caption, flags and panel texts in public members for a test to read. Panel
 * texts are kept twice, as each panel's current text and as a history of the writes, so an
 * overwritten text can still be checked.
 */
#pragma once

#include "core/session/RunTimeState.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <map>

namespace tarvik::test {

// A main window that records what the core tells it.
class RecordingMainWindow : public core::MainWindowPort {
public:
    void setMainCaption(const QString &caption) override { caption_ = caption; }
    void setToolbarEnabled(bool enabled) override { toolbarEnabled_ = enabled; }
    void setCompanyMenusEnabled(bool enabled) override { menusEnabled_ = enabled; }
    void setPanelText(int panel, const QString &text) override {
        panels_[panel] = text;
        panelHistory_ << QStringLiteral("%1:%2").arg(panel).arg(text);
    }
    QString panelText(int panel) const override {
        // A panel never written reads as an empty string, and find() adds no entry for it.
        auto it = panels_.find(panel);
        return it == panels_.end() ? QString() : it->second;
    }
    QWidget *widget() override { return &widget_; }
    void setWaitCursor(bool on) override {
        if (on)
            widget_.setCursor(Qt::WaitCursor);
        else
            widget_.unsetCursor();
    }

    QString caption_;
    bool toolbarEnabled_ = false;
    bool menusEnabled_ = false;
    std::map<int, QString> panels_;
    QStringList panelHistory_;
    // Held by value, so it needs a running QApplication and must not be deleted through widget().
    QWidget widget_;
};

} // namespace tarvik::test
