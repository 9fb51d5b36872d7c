/*
 * Lets the user pick a file below a fixed root folder and writes its path into a control of the
 * calling form. List() runs prepare(), which fixes the root and the return target, then shows the
 * dialog modally. Each change of folder goes through changeDirectory() and fillLists(), which
 * refill both lists and so trigger the preview. finish() takes the path from result() and places
 * it according to returnForm_ and returnKey_.
 */
#include "core/forms/FImageList.h"

#include "core/session/ProgramTitle.h"
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "platform/Errors.h"
#include "platform/Messages.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>

namespace tarvik::core::forms {

namespace {
const QString Up = QStringLiteral("..");

// The slash is added before comparing so that a sibling with the same beginning does not match:
// for root "/pic", "/pic/a" is inside but "/pictures" is not. A root that already ends in a slash,
// such as "/", gets no second one.
bool inside(const QString &root, const QString &path) {
    return path == root ||
           path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
}
} // namespace

FImageList::FImageList(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FImageList"));
    setWindowTitle(QStringLiteral("Gallery"));
    auto *layout = new QGridLayout(this);
    Dir1 = new QListWidget(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(PreviewWidth, PreviewHeight);
    Image1->setFrameShape(QFrame::Box);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    BtnFinish = new QPushButton(QStringLiteral("&Select"), this);
    BtnFinish->setObjectName(QStringLiteral("BtnFinish"));
    BtnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    layout->addWidget(Dir1, 0, 0);
    layout->addWidget(File1, 1, 0);
    layout->addWidget(Image1, 0, 1, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnFinish);
    buttons->addWidget(BtnCancel);
    layout->addLayout(buttons, 2, 0, 1, 2);

    connect(Dir1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        // For the ".." entry this gives a path such as "/pic/a/..", which changeDirectory()
        // resolves to "/pic".
        changeDirectory(QDir(current_).filePath(item->text()));
    });
    connect(File1, &QListWidget::currentRowChanged, this, [this] { previewSelected(); });
    connect(File1, &QListWidget::itemDoubleClicked, this, [this] { finish(); });
    connect(BtnFinish, &QPushButton::clicked, this, &FImageList::finish);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    BtnFinish->setDefault(true);
}

void FImageList::prepare(const QString &rootFolder, const QString &caption, int top, int left,
                         const QString &returnForm, const QString &returnKey, bool fullPath) {
    setWindowTitle(caption);
    // top and left come in twips, 15 to a pixel: a left of 1500 becomes 100.
    move(left / 15, top / 15);
    fullPath_ = fullPath;
    returnForm_ = returnForm;
    returnKey_ = returnKey;
    const QFileInfo root(rootFolder.trimmed());
    // The canonical path has links and ".." resolved, which the comparisons with root_ rely on. It
    // is empty when the folder does not exist.
    root_ = root.canonicalFilePath();
    if (root_.isEmpty())
        throw platform::UserError(QStringLiteral("Path not found: ") + rootFolder.trimmed());
    current_ = root_;
    fillLists();
}

void FImageList::List(const QString &rootFolder, const QString &caption, int top, int left,
                      const QString &returnForm, const QString &returnKey, bool fullPath) {
    // If prepare() fails, the gallery is not shown at all, rather than opened on an old or empty
    // folder.
    if (!runGuarded(
            nullptr,
            [&] { prepare(rootFolder, caption, top, left, returnForm, returnKey, fullPath); }, {},
            platform::Icon::None))
        return;
    exec();
}

void FImageList::changeDirectory(const QString &path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // A folder that has vanished gives an empty canonical path, and a link may lead out of the
    // root; both cases end at the root.
    current_ = canonical.isEmpty() || !inside(root_, canonical) ? root_ : canonical;
    fillLists();
}

void FImageList::fillLists() {
    Dir1->clear();
    // The root has no ".." entry, so the list offers no way up from it.
    if (current_ != root_)
        Dir1->addItem(Up);
    const QDir dir(current_);
    Dir1->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    File1->clear();
    File1->addItems(dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
    // clear() left no current row, so choosing row 0 signals a change and previewSelected() runs.
    // An empty folder has no row to choose, and the old picture is removed directly.
    if (File1->count() > 0)
        File1->setCurrentRow(0);
    else
        Image1->clear();
}

// The box is 173 by 145 pixels. A picture of 173 by 20 is stretched to fill it, without keeping
// its proportions; one of 172 by 144 is shown at its own size.
bool FImageList::stretches(const QSize &picture) {
    return picture.width() >= PreviewWidth || picture.height() >= PreviewHeight;
}

void FImageList::previewSelected() {
    QListWidgetItem *item = File1->currentItem();
    if (!item) {
        Image1->clear();
        return;
    }
    QPixmap picture(QDir(current_).filePath(item->text()));
    // A file that Qt cannot read as a picture is still listed and can be selected; it just has no
    // preview.
    if (picture.isNull()) {
        Image1->clear();
        return;
    }
    Image1->setPixmap(stretches(picture.size())
                          ? picture.scaled(PreviewWidth, PreviewHeight, Qt::IgnoreAspectRatio,
                                           Qt::SmoothTransformation)
                          : picture);
}

QString FImageList::result() const {
    QListWidgetItem *item = File1->currentItem();
    if (!item)
        return {};
    const QString path = QDir(current_).filePath(item->text());
    // The short form cuts off the root's length: with root "/pic", "/pic/hotel/a.jpg" becomes
    // "/hotel/a.jpg", leading slash included.
    return fullPath_ ? path : path.mid(root_.size());
}

void FImageList::finish() {
    // In a folder without files there is nothing to return, so the gallery stays open.
    if (File1->count() == 0)
        return;
    const QString value = result();
    QWidget *caller = findCallerForm(returnForm_);
    if (caller) {
        // A control that is not found on the caller is passed over silently.
        auto setBox = [&](const char *name) {
            if (auto *box = caller->findChild<QLineEdit *>(QString::fromLatin1(name)))
                box->setText(value);
        };
        auto setTag = [&](const char *name) {
            if (auto *button = caller->findChild<QAbstractButton *>(QString::fromLatin1(name)))
                button->setProperty("Tag", value);
        };
        // Two of these keys are also the name of the box they fill; "FHMRoomImage" is not, and
        // goes to txtGrid.
        if (returnForm_ == QLatin1String("FHMaster")) {
            if (returnKey_ == QLatin1String("txtIMAGE"))
                setBox("txtIMAGE");
            else if (returnKey_ == QLatin1String("txtDirections"))
                setBox("txtDirections");
            else if (returnKey_ == QLatin1String("FHMRoomImage"))
                setBox("txtGrid");
        } else if (returnForm_ == QLatin1String("FCompPreference")) {
            // Here the key is the button's own object name. The path is kept in its "Tag"
            // property, so the caption does not change; a key outside this list writes nothing.
            for (const char *key : {"cmdComLogo", "cmdFooter", "cmdProtected", "cmdIATA"})
                if (returnKey_ == QLatin1String(key))
                    setTag(key);
        }
    }
    accept();
}

} // namespace tarvik::core::forms
