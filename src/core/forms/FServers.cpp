/*
 * Builds a small modal list dialog and hands back the line the user picked. The static pick()
 * makes a dialog, fills it through setChoices() and runs it; OK or a double-click on a line goes
 * through onOk(), which stores the text in chosen_ before it accepts. Cancel leaves chosen_ unset.
 */
#include "core/forms/FServers.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvik::core::forms {

FServers::FServers(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FServers"));
    auto *layout = new QVBoxLayout(this);
    lstServers = new QListWidget(this);
    lstServers->setObjectName(QStringLiteral("lstServers"));
    layout->addWidget(lstServers);
    auto *buttons = new QHBoxLayout;
    cmdOk = new QPushButton(QStringLiteral("&OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    connect(cmdOk, &QPushButton::clicked, this, &FServers::onOk);
    connect(lstServers, &QListWidget::itemDoubleClicked, this, &FServers::onOk);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(320, 260);
}

void FServers::setChoices(const QString &caption, const QStringList &lines) {
    setWindowTitle(caption);
    lstServers->clear();
    lstServers->addItems(lines);
    if (lstServers->count() > 0)
        lstServers->setCurrentRow(0);
    // Drops the line of an earlier run, so that a dialog filled again and then cancelled reports
    // nothing.
    chosen_.reset();
}

void FServers::onOk() {
    QListWidgetItem *item = lstServers->currentItem();
    // With no current line, as in an empty list, OK still accepts and gives an empty string, which
    // callers can tell apart from the nullopt of Cancel.
    chosen_ = item ? item->text() : QString();
    accept();
}

std::optional<QString> FServers::pick(const QString &caption, const QStringList &lines) {
    FServers dialog;
    dialog.setChoices(caption, lines);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosen();
}

} // namespace tarvik::core::forms
