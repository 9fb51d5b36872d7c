#pragma once

#include <QDialog>
#include <optional>

class QListWidget;
class QPushButton;

namespace tarvik::core::forms {

// The server and database pick list of start-up; its caption tells the two uses apart.
class FServers : public QDialog {
    Q_OBJECT
public:
    explicit FServers(QWidget *parent = nullptr);

    // Fills the list (first line selected) under the caption.
    void setChoices(const QString &caption, const QStringList &lines);
    // The selected line once OK was pressed; nothing after Cancel.
    std::optional<QString> chosen() const { return chosen_; }
    // Shows the list modally: the chosen line, or nothing for Cancel.
    static std::optional<QString> pick(const QString &caption, const QStringList &lines);

    QListWidget *lstServers = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancel = nullptr;

private:
    void onOk();
    std::optional<QString> chosen_;
};

} // namespace tarvik::core::forms
