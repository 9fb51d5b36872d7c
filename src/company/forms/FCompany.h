#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace tarvik::company::forms {

// The company window: the entry face creates a company, the selection face opens one.
class FCompany : public QWidget {
    Q_OBJECT
public:
    explicit FCompany(QWidget *parent = nullptr);

    // Fills List1, ListSelect and List2 from the company list, the first entry selected.
    void List_Fill();
    // The two faces the main window's commands show.
    void showEntryFace();
    void showSelectionFace();
    // Finish: a new company is checked and created; an existing one may take the default mark.
    void cmdFinish_Click();
    void cmdCancel_Click();
    // Shows the company picked in List1 in the entry face.
    void List1_DblClick();
    // Opens the company selected in ListSelect.
    void selectCompany();

    QFrame *Fme1 = nullptr;
    QTabWidget *TabComp = nullptr;
    QLineEdit *txtComName = nullptr;
    QLineEdit *txtStreet1 = nullptr;
    QLineEdit *txtStreet2 = nullptr;
    QLineEdit *txtTown = nullptr;
    QLineEdit *txtCountry = nullptr;
    QLineEdit *txtPin = nullptr;
    QLineEdit *txtPhone = nullptr;
    QLineEdit *txtFax = nullptr;
    QLineEdit *txtEmail = nullptr;
    QLineEdit *txtWeb = nullptr;
    QLineEdit *txtVatNo = nullptr;
    QLabel *lblDlNo = nullptr;
    QLineEdit *txtDlNo1 = nullptr;
    QLineEdit *txtDlNo2 = nullptr;
    QComboBox *cmbYear = nullptr;
    QComboBox *cmbMonth = nullptr;
    QCheckBox *chkDefault = nullptr;
    QListWidget *lstMaintain = nullptr;
    QLineEdit *txtSecurity = nullptr;
    QCheckBox *chkSecurity = nullptr;
    QCheckBox *chkMultiCurrency = nullptr;
    QLineEdit *txtCurrency = nullptr;
    QLineEdit *txtCurrencyCode = nullptr;
    QCheckBox *chkAutoCoding = nullptr;
    QPushButton *cmdBack = nullptr;
    QPushButton *cmdNext = nullptr;
    QPushButton *cmdFinish = nullptr;
    QPushButton *cmdCancel = nullptr;
    QListWidget *List1 = nullptr;

    QFrame *Fme2 = nullptr;
    QFrame *Frame1 = nullptr;
    QLabel *lblHeading = nullptr;
    QListWidget *ListSelect = nullptr;

    QLineEdit *txtFind = nullptr;
    QLineEdit *TxtCode = nullptr;
    QListWidget *List2 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void clearBoxes();
    void focusField(const QString &name);
    bool cancelCloses_ = true;
};

} // namespace tarvik::company::forms
