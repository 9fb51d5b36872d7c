/*
 * Edits a hotel together with its rooms: the boxes on the first tab, a four-column grid on the
 * second. SelectDetails fills both from one Hotel, and BtnSave_Click builds a Hotel from both
 * again. cycle_ tracks whether a stored hotel is loaded and whether input is open, and the grid
 * asks it before a cell may be edited. Gx holds the cell texts and binding links it to the view,
 * so code that changes Gx directly calls binding->gridChanged() afterwards. Pictures are picked
 * from the Gallery folder and kept as text in the boxes and cells.
 */
#include "travel/reference/forms/FHMaster.h"

#include "core/forms/FImageList.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "platform/ProgramFolder.h"
#include "travel/reference/Hotels.h"

#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvik::travel::reference::forms {

using core::GridEditor;
using core::rt;

namespace {

// These indexes have to agree with the order of the headings, the widths and the four T entries
// given to Gx in the constructor.
constexpr int typeColumn = 0, roomsColumn = 1, facilitiesColumn = 2, imageColumn = 3;
// Room rows only; row 0 is the heading, so the grid is set to 13 rows.
constexpr int roomRows = 12;

} // namespace

QString FHMaster::galleryFolder() {
    return QDir(platform::programFolder()).filePath(QStringLiteral("Gallery"));
}

FHMaster::FHMaster(QWidget *parent)
    : core::ReferenceDialog(QStringLiteral("FHMaster"), QStringLiteral("Hotel Master"), parent),
      cycle_(this, nullptr) {
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    auto *hotelPage = new QWidget;
    auto *roomsPage = new QWidget;
    SSTab1->addTab(hotelPage, QStringLiteral("     Hotel     "));
    SSTab1->addTab(roomsPage, QStringLiteral("    Rooms   "));

    txtHID = textBox("txtHID", 20);
    core::upperCaseTyping(txtHID);
    BtnHID = button("BtnHID", QStringLiteral("..."));
    txtHName = textBox("txtHName", 100);
    txtCITYCODE = textBox("txtCITYCODE", 30);
    btnCITYCODE = button("btnCITYCODE", QStringLiteral("..."));
    cmbSTAR = new QComboBox(this);
    cmbSTAR->setObjectName(QStringLiteral("cmbSTAR"));
    // The entries are the digits as text: SelectDetails looks the stored rating up by that text
    // and a save turns it back into a number.
    for (int star = 0; star <= 9; ++star)
        cmbSTAR->addItem(QString::number(star));
    txtURL = textBox("txtURL", 255);
    txtEMAIL = textBox("txtEMAIL", 100);
    // The pictures come from the gallery only.
    txtIMAGE = textBox("txtIMAGE", 255);
    txtIMAGE->setReadOnly(true);
    btnIMAGE = button("btnIMAGE", QStringLiteral("..."));
    txtCPerson = textBox("txtCPerson", 100);
    txtCNumber = textBox("txtCNumber", 50);
    txtHDes = textBox("txtHDes", 2000);
    txtDirections = textBox("txtDirections", 255);
    txtDirections->setReadOnly(true);
    btnDirections = button("btnDirections", QStringLiteral("..."));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(173, 145);

    GrdTrans = new QTableView(this);
    GrdTrans->setObjectName(QStringLiteral("GrdTrans"));
    GrdTrans->setMinimumSize(560, 240);
    // The editor and the two cell buttons are children of the viewport, so their positions are in
    // the same coordinates as the cells they cover.
    txtGrid = new QLineEdit(GrdTrans->viewport());
    txtGrid->setObjectName(QStringLiteral("txtGrid"));
    cmdRoomtype = new QPushButton(QStringLiteral("..."), GrdTrans->viewport());
    cmdRoomtype->setObjectName(QStringLiteral("cmdRoomtype"));
    cmdRoomImage = new QPushButton(QStringLiteral("..."), GrdTrans->viewport());
    cmdRoomImage->setObjectName(QStringLiteral("cmdRoomImage"));

    BtnNew = button("BtnNew", QStringLiteral("&New"));
    BtnEdit = button("BtnEdit", QStringLiteral("&Edit"));
    BtnSave = button("BtnSave", QStringLiteral("&Save"));
    BtnDelete = button("BtnDelete", QStringLiteral("&Delete"));
    BtnCancel = button("BtnCancel", QStringLiteral("&Cancel"));
    // The initialiser list could only pass null, as txtHID did not exist then. The cycle gets its
    // real key box here, before startOver first uses it.
    cycle_ = core::RecordCycle(this, txtHID);
    cycle_.setKeyFixedOnEdit(true);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Hotel ID"), withButton(txtHID, BtnHID));
    fields->addRow(QStringLiteral("Hotel Name"), txtHName);
    fields->addRow(QStringLiteral("Location"), withButton(txtCITYCODE, btnCITYCODE));
    fields->addRow(QStringLiteral("Star Rating"), cmbSTAR);
    fields->addRow(QStringLiteral("URL"), txtURL);
    fields->addRow(QStringLiteral("Email"), txtEMAIL);
    fields->addRow(QStringLiteral("Image"), withButton(txtIMAGE, btnIMAGE));
    fields->addRow(QStringLiteral("Contact Person"), txtCPerson);
    fields->addRow(QStringLiteral("Contact Number"), txtCNumber);
    fields->addRow(QStringLiteral("Hotel Description"), txtHDes);
    fields->addRow(QStringLiteral("Directions"), withButton(txtDirections, btnDirections));
    auto *hotelLayout = new QHBoxLayout(hotelPage);
    hotelLayout->addLayout(fields, 1);
    hotelLayout->addWidget(Image1, 0, Qt::AlignTop);
    auto *roomsLayout = new QVBoxLayout(roomsPage);
    roomsLayout->addWidget(GrdTrans);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(buttonRow({BtnNew, BtnEdit, BtnSave, BtnDelete, BtnCancel}));

    binding = new core::forms::GridBinding(Gx, this);
    binding->SetAllObjects(GrdTrans, txtGrid, nullptr, nullptr, nullptr);
    binding->SetColumnPicker(typeColumn, cmdRoomtype);
    binding->SetColumnPicker(imageColumn, cmdRoomImage);
    Gx.SetObjToArray(
        {QStringLiteral("T"), QStringLiteral("T"), QStringLiteral("T"), QStringLiteral("T")});
    Gx.SetMoveCols({typeColumn, roomsColumn, facilitiesColumn, imageColumn, -1});
    Gx.column(typeColumn).picker = core::GridPicker::Lookup;
    Gx.column(typeColumn).enterClicksPicker = core::GridColumn::EnterClicks::Always;
    Gx.column(imageColumn).picker = core::GridPicker::Lookup;
    Gx.column(facilitiesColumn).maxLength = 255;
    Gx.column(imageColumn).maxLength = 255;
    // The room count takes digits only. It is not committed at each keystroke, and its number
    // format is applied on leaving the cell.
    Gx.column(roomsColumn).keyFilter = core::GridKeyFilter::Digit;
    Gx.column(roomsColumn).commitEachKeystroke = false;
    Gx.column(roomsColumn).formatOnLeave = core::formatNumber(0);
    // A room type is written back only when the editor holds one.
    Gx.BeforeFinish = [this](GridEditor, int row, int col, QVariant &value, bool &) {
        // An emptied editor is replaced by the cell's present text: if the cell holds DBL and the
        // editor is blank, DBL is what gets written back.
        if (col == typeColumn && value.toString().trimmed().isEmpty())
            value = Gx.Grd(row, col);
    };
    // Ties the cells to the same open or closed state as the cycle, so the rooms of a hotel cannot
    // be edited while its input is closed.
    Gx.BeforeStart = [this](GridEditor, int, int, bool &freeze) { freeze = !cycle_.inputsOpen(); };
    // The constructor connects no clicked signal for the two cell buttons; their handlers are
    // reached through this hook. Picks are marked as handled whatever the column.
    Gx.WhenPick = [this](core::GridPicker, int, int col, bool &handled) {
        handled = true;
        if (col == typeColumn)
            cmdRoomtype_Click();
        else if (col == imageColumn)
            cmdRoomImage_Click();
    };
    Gx.Delete = core::STDGRID::DeletePolicy::KeepRowCount;
    Gx.DeleteTestColumn = typeColumn;
    Gx.ArrowRule = core::STDGRID::Arrows::Adjacent;
    Gx.InitialRows = roomRows + 1;
    Gx.TheFormatString = core::padded("<Room Type", 16) + u'|' + core::padded(">No of Rooms", 20) +
                         u'|' + core::padded("<Facilities", 48) + u'|' +
                         core::padded("<Room Image", 36);
    Gx.TheResizes = {20, 15, 40, 25};

    connect(BtnHID, &QPushButton::clicked, this, &FHMaster::BtnHID_Click);
    connect(btnCITYCODE, &QPushButton::clicked, this, &FHMaster::btnCITYCODE_Click);
    connect(btnIMAGE, &QPushButton::clicked, this, &FHMaster::btnIMAGE_Click);
    connect(btnDirections, &QPushButton::clicked, this, &FHMaster::btnDirections_Click);
    connect(BtnNew, &QPushButton::clicked, this, &FHMaster::BtnNew_Click);
    connect(BtnEdit, &QPushButton::clicked, this, &FHMaster::BtnEdit_Click);
    connect(BtnSave, &QPushButton::clicked, this, &FHMaster::BtnSave_Click);
    connect(BtnDelete, &QPushButton::clicked, this, &FHMaster::BtnDelete_Click);
    connect(BtnCancel, &QPushButton::clicked, this, &FHMaster::BtnCancel_Click);
    // Loading a hotel, clearing the window and picking from the gallery all change this text, so
    // the picture follows without a call of its own.
    connect(txtIMAGE, &QLineEdit::textChanged, this, &FHMaster::showPicture);
    // Opening the Rooms tab puts the user straight into the first cell. The signal fires only on a
    // change of tab, which is why BtnEdit_Click makes the same call itself.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == 1)
            enterFirstRoomCell();
    });
    txtIMAGE->installEventFilter(this);
    txtDirections->installEventFilter(this);
    // Comes last because ClearGrid needs the binding, the headings and the widths set up above.
    startOver();
}

void FHMaster::startOver() {
    ClearText();
    ClearGrid();
    SSTab1->setCurrentIndex(0);
    cycle_.openInputs(true);
}

void FHMaster::ClearText() {
    cycle_.clear();
    cmbSTAR->setCurrentIndex(0);
    // Clearing forgets the city carried with the location, so a new hotel never takes the last.
    txtCITYCODE->setProperty("Tag", QString());
}

void FHMaster::ClearGrid() {
    // Any open editor is hidden first, so it does not stay over a cell that is being emptied.
    Gx.HideAll();
    Gx.cells().clearTexts();
    // Brings the grid back to 13 rows after a hotel with more rooms, or after cmdRoomImage_Click,
    // has made it longer.
    Gx.cells().setRows(roomRows + 1);
    Gx.DoFString();
    Gx.DoResize();
    binding->gridChanged();
}

void FHMaster::SelectDetails(const QString &id) {
    std::optional<Hotel> found;
    platform::StoredCopy copy;
    if (!core::runGuarded(this, [&] {
            // Read ahead of the hotel itself, so that a change between the two reads shows up as a
            // difference at the next save. If either read fails, the method returns with the
            // window untouched.
            copy = hotelCopy(rt().voConData, id);
            found = loadHotel(rt().voConData, id);
        }))
        return;
    if (!found) {
        // A new hotel under the id typed: nothing of the hotel shown before stays.
        const QString typed = txtHID->text();
        // The id was taken into typed beforehand, because clearing would lose it; it is put back
        // once boxes and grid are empty.
        ClearText();
        ClearGrid();
        txtHID->setText(typed);
        return;
    }
    ClearText();
    txtHID->setText(found->hid);
    txtHName->setText(found->name);
    // The box shows the city's name, but the number in its Tag is what a save stores, so the two
    // have to be set together.
    txtCITYCODE->setProperty("Tag", QString::number(found->cityCode));
    txtCITYCODE->setText(found->cityName);
    cmbSTAR->setCurrentIndex(cmbSTAR->findText(QString::number(found->star)));
    txtURL->setText(found->url);
    txtEMAIL->setText(found->email);
    txtIMAGE->setText(found->image);
    txtCPerson->setText(found->contactPerson);
    txtCNumber->setText(found->contactNumber);
    txtHDes->setText(found->description);
    txtDirections->setText(found->directions);
    ClearGrid();
    // One row more than the rooms, for the heading. Twelve rooms need 13 rows and fit the cleared
    // grid; 15 rooms need 16, so the grid grows. With fewer rooms the blank rows stay for new
    // entries.
    const int needed = int(found->rooms.size()) + 1;
    if (needed > Gx.Rows())
        Gx.cells().setRows(needed);
    int row = 0;
    for (const HotelRoom &r : found->rooms) {
        ++row;
        Gx.setGrd(row, typeColumn, r.type);
        Gx.setGrd(row, roomsColumn, QString::number(r.rooms));
        Gx.setGrd(row, facilitiesColumn, r.facilities);
        Gx.setGrd(row, imageColumn, r.image);
    }
    binding->gridChanged();
    // Handed over after ClearText has cleared the cycle. showStored follows once the boxes and the
    // grid hold the whole hotel.
    cycle_.keepCopy(rt().voConData, std::move(copy));
    cycle_.showStored(BtnHID);
}

bool FHMaster::enterPressed(QWidget *focused) {
    // While the id box is read-only Enter loads nothing, so a reload cannot replace changes being
    // typed.
    if (focused == txtHID && !txtHID->isReadOnly())
        SelectDetails(txtHID->text());
    return false;
}

bool FHMaster::eventFilter(QObject *watched, QEvent *event) {
    // The picture boxes take no typed key.
    if ((watched == txtIMAGE || watched == txtDirections) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // True swallows the key. Tab, Backtab, Return, Enter and Escape give false and go on to
        // the box, so moving on and leaving the window still work.
        return key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_Return &&
               key != Qt::Key_Enter && key != Qt::Key_Escape;
    }
    return core::ReferenceDialog::eventFilter(watched, event);
}

void FHMaster::showPicture() {
    const QString file = galleryPicture(galleryFolder(), txtIMAGE->text());
    QPixmap picture;
    if (!file.isEmpty())
        picture.load(file);
    // No file and a file that cannot be read both end with a null picture and an empty label.
    // Otherwise the picture is fitted with its proportions kept: 346 by 200 becomes 173 by 100 in
    // the 173 by 145 label.
    if (picture.isNull())
        Image1->clear();
    else
        Image1->setPixmap(picture.scaled(Image1->size(), Qt::KeepAspectRatio));
}

void FHMaster::enterFirstRoomCell() {
    // The tab can be opened while a hotel is only being shown; no cell editor is started then.
    if (!cycle_.inputsOpen())
        return;
    Gx.StartEdit(1, typeColumn);
    binding->gridChanged();
}

void FHMaster::BtnHID_Click() {
    // The position is turned from pixels into twips at 15 to a pixel, then offset: a box at y 40
    // gives 600 + 4500 = 5100. The pick is returned into txtHID, from where the next step loads
    // it; without a pick nothing is reloaded.
    if (!pickFromList(hotelPickSql(),
                      core::padded("<Hotel Name", 71) + u'|' + core::padded("<ID", 34) + u'|',
                      qint64(txtHID->y()) * 15 + 4500, qint64(txtHID->x()) * 15 + 3350,
                      QStringLiteral("txtHID")))
        return;
    SelectDetails(txtHID->text());
    if (txtHName->isEnabled() && !txtHName->isReadOnly())
        txtHName->setFocus();
}

void FHMaster::btnCITYCODE_Click() {
    if (pickFromList(cityPickSql(),
                     core::padded("<City Name", 67) + u'|' + core::padded("<Id", 34) + u'|',
                     qint64(txtCITYCODE->y()) * 15 + 4500, qint64(txtCITYCODE->x()) * 15 + 3350,
                     QStringLiteral("txtCITYCODE")))
        core::sendKeys(QStringLiteral("{TAB}"), this);
}

void FHMaster::btnIMAGE_Click() {
    core::forms::FImageList gallery(this);
    gallery.List(galleryFolder(), QStringLiteral("Select Hotel Image"), 4500, 1000,
                 QStringLiteral("FHMaster"), QStringLiteral("txtIMAGE"), false);
    // Happens whether or not a picture was taken. The change of tab also runs enterFirstRoomCell,
    // so the user goes on with the rooms if input is open.
    SSTab1->setCurrentIndex(1);
}

void FHMaster::btnDirections_Click() {
    core::forms::FImageList gallery(this);
    gallery.List(galleryFolder(), QStringLiteral("Select Direction Image"), 4500, 1000,
                 QStringLiteral("FHMaster"), QStringLiteral("txtDirections"), false);
    core::sendKeys(QStringLiteral("{TAB}"), this);
}

void FHMaster::cmdRoomtype_Click() {
    // The list is placed by the cell editor txtGrid rather than by a fixed box, so it opens
    // according to the cell being edited.
    pickFromList(QStringLiteral("SELECT HOTE100.ROOMTYPE, HOTE100.DESCRIPTION,HOTE100.ROOMTYPE,"
                                "HOTE100.ROOMTYPE From HOTE100 ORDER BY HOTE100.ROOMTYPE"),
                 core::padded("<Room Type", 109) + u'|', qint64(txtGrid->y()) * 15 + 4500,
                 qint64(txtGrid->x()) * 15 + 3350, QStringLiteral("FHMRoomType"));
}

void FHMaster::cmdRoomImage_Click() {
    core::forms::FImageList gallery(this);
    gallery.List(galleryFolder(), QStringLiteral("Select Room Image"), 4500, 1000,
                 QStringLiteral("FHMaster"), QStringLiteral("FHMRoomImage"), false);
    // Without a picture the editor stays on its cell and no row is added.
    if (gallery.QDialog::result() != QDialog::Accepted)
        return;
    // The gallery wrote the editor only: the cell takes it, then the next row's first cell.
    const int row = Gx.Row();
    // The row was read before this call, so the step down counts from the cell the picture was
    // picked for, wherever leaving puts the grid.
    binding->LeaveCell();
    // Keeps a next row available: in a grid of 13 rows a pick in row 12, the last, makes it 14,
    // and editing can go on in row 13.
    if (row == Gx.Rows() - 1)
        Gx.cells().setRows(Gx.Rows() + 1);
    Gx.StartEdit(row + 1, typeColumn);
    binding->gridChanged();
}

void FHMaster::BtnNew_Click() {
    // Cancel also comes through this method to leave a stored hotel. The cycle is switched to a
    // new record before the boxes and the grid are emptied.
    cycle_.newRecord();
    ClearText();
    ClearGrid();
}

void FHMaster::BtnEdit_Click() {
    cycle_.edit(txtHName);
    // Has to follow edit, since enterFirstRoomCell does nothing while input is closed. With the
    // Rooms tab already in front no tab change would start the cell.
    if (SSTab1->currentIndex() == 1)
        enterFirstRoomCell();
}

void FHMaster::BtnSave_Click() {
    // Text still in the cell editor is not in the grid yet. Leaving the cell commits it, so the
    // loop below reads what the user last typed.
    if (Gx.editor().visible)
        binding->LeaveCell();
    Hotel h;
    h.hid = txtHID->text();
    h.name = txtHName->text();
    // An empty Tag, as ClearText leaves it, converts to 0.
    h.cityCode = txtCITYCODE->property("Tag").toString().toLongLong();
    h.star = cmbSTAR->currentText().toLongLong();
    h.url = txtURL->text();
    h.email = txtEMAIL->text();
    h.image = txtIMAGE->text();
    h.contactPerson = txtCPerson->text();
    h.contactNumber = txtCNumber->text();
    h.description = txtHDes->text();
    h.directions = txtDirections->text();
    // Starts below the heading and takes every row, blank ones included, each with its grid row
    // number. A count that is empty converts to 0.
    for (int r = 1; r < Gx.Rows(); ++r)
        h.rooms.push_back({r, Gx.Grd(r, typeColumn), Gx.Grd(r, roomsColumn).toLongLong(),
                           Gx.Grd(r, facilitiesColumn), Gx.Grd(r, imageColumn)});
    // Read before cycle_.save runs, so saveHotel learns whether the hotel was a stored one when
    // the save began.
    const bool stored = cycle_.loaded();
    // The window stays on the hotel it wrote: its next save is checked against those rows.
    cycle_.followCopy(rt().voConData, [&] { return hotelParts(h.hid); });
    // A refusal from checkHotel or a failed write returns here, with the boxes and the grid as the
    // user left them.
    if (!cycle_.save(
            [&] { return checkHotel(h); },
            [&] { saveHotel(rt().voConData, h, stored, rt().viUID, QDate::currentDate()); }))
        return;
    Gx.HideAll();
    binding->gridChanged();
    // The box now shows the id without outer blanks. A later delete takes its id from this box.
    txtHID->setText(h.hid.trimmed());
}

void FHMaster::BtnDelete_Click() {
    // The window is emptied only when remove reports success; otherwise the hotel stays on show.
    if (cycle_.remove([&] { deleteHotel(rt().voConData, txtHID->text()); })) {
        ClearText();
        ClearGrid();
    }
}

void FHMaster::BtnCancel_Click() {
    // Cancel has two steps: a stored hotel with closed input gives way to a blank new record,
    // while in any other state, such as during an edit, the user is asked about leaving.
    if (cycle_.loaded() && !cycle_.inputsOpen()) {
        BtnNew_Click();
        return;
    }
    askToExit();
}

void registerHotelForm() {
    core::FormRegistry::instance().registerForm(QStringLiteral("FHMaster"),
                                                [] { return new FHMaster(); });
}

} // namespace tarvik::travel::reference::forms
