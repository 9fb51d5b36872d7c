#pragma once

#include "trading/stock/ProductGroupStore.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvik::trading::stock::forms {

// "Product Group Detail": a product group is created or changed (ProductGroupStore.h holds the
// rules). The group pick ("SelectPGRP_EDIT") calls FindPMGroup; the parent pick
// ("SelectPgrGRP") writes the parent's title and code.
class FPrdGroup : public QWidget {
    Q_OBJECT
public:
    explicit FPrdGroup(QWidget *parent = nullptr);

    // Loads the group with that code; nothing for an unknown code.
    Q_INVOKABLE void FindPMGroup(double mPMCode);
    void BtnFinish_Click();
    void BtnCancel_Click();
    void chkPrimary_Click();
    void cmdH1_Click();
    void cmdH2_Click();
    void Command1_Click();

    QLabel *lblHead = nullptr;
    QLineEdit *txtAcGroup = nullptr;
    QPushButton *cmdH1 = nullptr;
    QCheckBox *chkPrimary = nullptr;
    QLabel *lblGroupUnder = nullptr;
    QLineEdit *txtSubGroup = nullptr;
    QPushButton *cmdH2 = nullptr;
    QLineEdit *txtCataColour = nullptr;
    QPushButton *Command1 = nullptr;
    QLineEdit *txtCata = nullptr;
    QLineEdit *txtSubTitle = nullptr;
    QLineEdit *txtAcGrpId = nullptr;
    QLineEdit *txtSubGrpId = nullptr;
    QLineEdit *txtPrimeGrpId = nullptr;
    QLineEdit *txtFind = nullptr;
    QPushButton *BtnFinish = nullptr;
    QPushButton *BtnCancel = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;

    bool isBlank() const { return mBlank_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void clearWindow();
    void showParent();
    void parentCodeChanged();
    void paintCategory(const QString &colour);
    void openGroupList(const QString &sql, const QVariantList &params, const QString &returnKey,
                       QWidget *anchor);
    ProductGroup entry() const;
    bool mBlank_ = false;
    platform::StoredCopy copy_; // the loaded rows: a change saves only over them unchanged
};

} // namespace tarvik::trading::stock::forms
