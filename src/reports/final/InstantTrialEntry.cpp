/*
 * Keeps a hand-typed trial balance as a grid of texts and works out amounts, totals and the next
 * cell from them. enterCell makes a cell current, and editorChanged and enterKey then act on that
 * cell. Amounts are stored as formatted text and read back through leadingValue, both for the
 * totals and for lines(), which hands the rows on, while load puts saved rows back. Cell changes
 * go out as model signals, but the totals and the difference are plain strings that change without
 * a signal, so they have to be read again after an edit.
 */
#include "reports/final/InstantTrialEntry.h"

#include <QRegularExpression>

namespace tarvik::reports::final {

using platform::Money;

InstantTrialEntry::InstantTrialEntry(QObject *parent) : QAbstractTableModel(parent) {
    clear();
}

void InstantTrialEntry::clear() {
    beginResetModel();
    cells_.assign(StartRows, QStringList(Columns, QString()));
    cells_[0][SNo] = QStringLiteral("S.No");
    cells_[0][Code] = QStringLiteral("Code");
    cells_[0][Name] = QStringLiteral("Name");
    cells_[0][Debit] = QStringLiteral("Debit");
    cells_[0][Credit] = QStringLiteral("Credit");
    row_ = 1;
    col_ = Name;
    debitTotal_.clear();
    creditTotal_.clear();
    difference_.clear();
    endResetModel();
}

QString InstantTrialEntry::text(int row, int col) const {
    if (row < 0 || row >= int(cells_.size()) || col < 0 || col >= Columns)
        return {};
    return cells_[row][col];
}

// Leaves the totals alone, so editorChanged and enterKey call recomputeTotals after they write an
// amount.
void InstantTrialEntry::setText(int row, int col, const QString &text) {
    if (row < 0 || row >= int(cells_.size()) || col < 0 || col >= Columns)
        return;
    cells_[row][col] = text;
    emit dataChanged(index(row, col), index(row, col));
}

Money InstantTrialEntry::leadingValue(const QString &text) {
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)"));
    const auto m = number.match(text);
    if (!m.hasMatch())
        return {};
    bool ok = false;
    // The match can start with blanks, hence the trim. "250.00 " gives 250, ".5" gives 0.5,
    // "12abc" gives 12 and "abc" gives 0.
    const Money v = Money::parse(m.captured(0).trimmed(), &ok);
    return ok ? v : Money();
}

QString InstantTrialEntry::amountCell(const Money &amount) {
    return amount.toString(2) + QLatin1Char(' ');
}

InstantTrialEntry::Placement InstantTrialEntry::enterCell(int row, int col) {
    if (row < 0 || row >= int(cells_.size()) || col < 0 || col >= Columns)
        return Placement::None;
    // The cell becomes current even on the heading row. row_ is then 0, which is why
    // editorChanged, enterKey and deleteCurrentRow test for a row below 1.
    row_ = row;
    col_ = col;
    if (row == 0)
        return Placement::None;
    setText(row, SNo, QString::number(row));
    if (col == Name)
        return Placement::EditorWithPick;
    if (col == Code || col == Debit || col == Credit)
        return Placement::Editor;
    return Placement::None;
}

void InstantTrialEntry::editorChanged(const QString &text) {
    const Money value = leadingValue(text);
    // A text without a positive number leaves the cell's earlier amount in place.
    if (!(value > Money()) || row_ < 1)
        return;
    if (col_ == Debit || col_ == Credit)
        setText(row_, col_, amountCell(value));
    recomputeTotals();
}

void InstantTrialEntry::appendRow() {
    const int n = int(cells_.size());
    beginInsertRows({}, n, n);
    cells_.push_back(QStringList(Columns, QString()));
    endInsertRows();
}

void InstantTrialEntry::nextRow() {
    // Adds a row when the current one is the last, because enterCell ignores a row outside the
    // grid.
    if (row_ + 1 >= int(cells_.size()))
        appendRow();
    enterCell(row_ + 1, Name);
}

bool InstantTrialEntry::enterKey() {
    if (row_ < 1)
        return false;
    switch (col_) {
    case Name:
        enterCell(row_, Debit);
        return true;
    case Debit:
        // An empty or zero debit sends the cursor to Credit. A positive one ends the line, clears
        // the credit and skips that column, so Enter leaves a line with one side only.
        if (!(leadingValue(text(row_, Debit)) > Money())) {
            enterCell(row_, Credit);
            return true;
        }
        setText(row_, Credit, QString());
        recomputeTotals();
        nextRow();
        return true;
    case Credit:
        if (leadingValue(text(row_, Credit)) > Money()) {
            setText(row_, Debit, QString());
            recomputeTotals();
        }
        nextRow();
        return true;
    default:
        return false;
    }
}

void InstantTrialEntry::deleteCurrentRow() {
    if (row_ < 1 || row_ >= int(cells_.size()))
        return;
    beginRemoveRows({}, row_, row_);
    cells_.erase(cells_.begin() + row_);
    endRemoveRows();
    // The empty row at the end restores the row count, and row_ now stands on the line that moved
    // up.
    appendRow();
    if (row_ >= int(cells_.size()))
        row_ = int(cells_.size()) - 1;
    recomputeTotals();
}

void InstantTrialEntry::recomputeTotals() {
    Money debit, credit;
    debitTotal_.clear();
    creditTotal_.clear();
    for (int r = 1; r < int(cells_.size()); ++r) {
        debit += leadingValue(cells_[r][Debit]);
        credit += leadingValue(cells_[r][Credit]);
        debitTotal_ = amountCell(debit);
        creditTotal_ = amountCell(credit);
    }
    // The text names the side that is short: debit 250 and credit 100 give "* Difference in credit
    // balance * 150.00 ".
    if (credit < debit)
        difference_ =
            QStringLiteral("* Difference in credit balance * ") + amountCell(debit - credit);
    else if (credit > debit)
        difference_ =
            QStringLiteral("* Difference in debit balance * ") + amountCell(credit - debit);
    else
        difference_.clear();
}

std::vector<InstantTrialLine> InstantTrialEntry::lines() const {
    std::vector<InstantTrialLine> out;
    for (int r = 1; r < int(cells_.size()); ++r) {
        const QStringList &c = cells_[r];
        // Takes the grid row as the line number, not the S.No text, which can be out of step after
        // a deletion. Blank rows are passed on too.
        out.push_back({r, c[Code], c[Name], leadingValue(c[Debit]), leadingValue(c[Credit]),
                       c[NacCode], c[Group], c[OwnCode], c[Kind]});
    }
    return out;
}

void InstantTrialEntry::load(const std::vector<InstantTrialLine> &lines) {
    // clear finishes its own model reset before the one here begins, so the two don't nest.
    clear();
    beginResetModel();
    int r = 1;
    for (const InstantTrialLine &l : lines) {
        QStringList &c = cells_[r];
        c[SNo] = QString::number(l.slno);
        c[Code] = l.code;
        c[Name] = l.name;
        c[Debit] = amountCell(l.debit);
        c[Credit] = amountCell(l.credit);
        c[Kind] = l.kind;
        c[OwnCode] = l.ownCode;
        c[Group] = l.groupCode;
        c[NacCode] = l.nacCode;
        ++r;
        // Grows the grid before the last row is used, so cells_[r] exists on each pass. The model
        // reset already covers these rows, so they need no insert signals.
        if (r >= int(cells_.size()) - 1)
            cells_.push_back(QStringList(Columns, QString()));
    }
    endResetModel();
    recomputeTotals();
}

int InstantTrialEntry::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(cells_.size());
}

int InstantTrialEntry::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : Columns;
}

QVariant InstantTrialEntry::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return text(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) {
        const int c = index.column();
        if (c == SNo)
            return int(Qt::AlignCenter);
        return int((c == Debit || c == Credit ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    return {};
}

bool InstantTrialEntry::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    setText(index.row(), index.column(), value.toString());
    return true;
}

Qt::ItemFlags InstantTrialEntry::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Without the editable flag a view opens no editor of its own.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace tarvik::reports::final
