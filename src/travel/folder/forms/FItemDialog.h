#pragma once

#include "travel/folder/FolderColumns.h"

#include <QFrame>
#include <QStringList>
#include <memory>

namespace tarvik::travel::folder {
class FolderWindow;
class ServiceItemDialog;
} // namespace tarvik::travel::folder

namespace tarvik::travel::folder::forms {

class FDetails;

// FrmCar, FrmTour, FrmRail of FDetails: the thin view of ServiceItemDialog. Every field typed
// goes to it and its answer is shown again; Enter moves to the next field, Esc closes the dialog
// without writing.
class ServiceItemFrame : public QFrame {
    Q_OBJECT
public:
    ServiceItemFrame(FDetails &details, FolderGrid grid);
    ~ServiceItemFrame() override;

    // Fills the frame from the grid's current row of the folder window.
    void open(FolderWindow &window);
    ServiceItemDialog *item() const { return item_.get(); }
    // A pick list's answer by its return key; false for a key of another frame.
    bool picked(const QString &key, const QStringList &cells);

    void cmdSave_Click();
    void cmdCancel_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void showField(const QString &control, const QString &text);
    void showAll();
    void edited(const QString &control, const QString &text);
    void left(const QString &control);
    void openList(const QString &key);

    FDetails &details_;
    FolderGrid grid_;
    std::unique_ptr<ServiceItemDialog> item_;
    int showing_ = 0;
};

// Registers the three item frames with FDetails.
void registerServiceItemFrames();
// Opens the item dialog on the grid's current row (car, tour or rail), modal.
void openServiceItemDialog(FolderWindow &window, FolderGrid grid);

} // namespace tarvik::travel::folder::forms
