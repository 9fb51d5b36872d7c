#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace tarvik::core::forms {

// "Gallery": picks a picture file under one root folder, with a preview, and writes the chosen
// path into the calling form. The user cannot leave the root folder.
class FImageList : public QDialog {
    Q_OBJECT
public:
    explicit FImageList(QWidget *parent = nullptr);

    // Shows the gallery modally on the root folder.
    void List(const QString &rootFolder, const QString &caption, int top, int left,
              const QString &returnForm, const QString &returnKey, bool fullPath);
    // Prepares the gallery without showing it (List runs this first).
    void prepare(const QString &rootFolder, const QString &caption, int top, int left,
                 const QString &returnForm, const QString &returnKey, bool fullPath);

    // Moves to a folder; one outside the root (by canonical path) turns back to the root.
    void changeDirectory(const QString &path);
    QString currentDirectory() const { return current_; }
    // Previews the selected file.
    void previewSelected();
    // The result for the selected file ("" when the list is empty).
    QString result() const;
    // Finish: the result goes to the caller by the return table, then the gallery closes.
    void finish();

    // Size of the preview box in pixels (2595 x 2175 twips).
    static constexpr int PreviewWidth = 2595 / 15;
    static constexpr int PreviewHeight = 2175 / 15;
    // A picture at least as wide or as high as the box is stretched into it.
    static bool stretches(const QSize &picture);

    QListWidget *Dir1 = nullptr;
    QListWidget *File1 = nullptr;
    QLabel *Image1 = nullptr;
    QPushButton *BtnFinish = nullptr;
    QPushButton *BtnCancel = nullptr;

private:
    void fillLists();
    QString root_;
    QString current_;
    QString returnForm_;
    QString returnKey_;
    bool fullPath_ = false;
};

} // namespace tarvik::core::forms
