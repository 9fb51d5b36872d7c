#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tarvik::core::forms {
class CellEditorKeys;
}
namespace tarvik::travel::folder {
class FolderWindow;
}

namespace tarvik::travel::folder::forms {

// The air-ticket tab of the folder window: GrdAirTickets over the window's cells with its
// floating editor txtGrdAirTick, the lookup button BtnHGrd and the status combo cmbAirTickStatus,
// the buttons cmdTicketZoom(0..2) and the ticket-status frame FrmReCan(1). It shows the window's
// ticket state and forwards the user's moves, keys and typing to the window's handlers; the rules
// are the window's (FolderWindowTickets.cpp).
class TicketGridFrame : public QWidget {
    Q_OBJECT
public:
    explicit TicketGridFrame(FolderWindow &window, QWidget *parent = nullptr);

    QTableView *grid() const { return grid_; }
    // Shows the window's current cell, editors and frames again.
    void sync();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyColumns();
    void lookupClicked();

    FolderWindow &window_;
    QTableView *grid_;
    QLineEdit *editor_;
    QComboBox *combo_;
    QPushButton *button_;
    QGroupBox *statusFrame_;
    core::forms::CellEditorKeys *keys_ = nullptr;
    bool syncing_ = false;
};

// Opens FDetails' frame of a ticket button (1 "FrmVoid", 2 a new memo "FrmADM", 3 a stored memo
// shown read-only) with the boxes given; nothing while no subsystem registered that frame.
void openTicketDetailsFrame(int Index, const QHash<QString, QString> &boxes);

} // namespace tarvik::travel::folder::forms
