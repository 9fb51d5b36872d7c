#pragma once

#include "core/ui/FormContracts.h"
#include "trading/purchase/PurchaseWindow.h"
#include "trading/purchase/forms/PurchaseForm.h"

#include <memory>

class QFrame;
class QTabWidget;

namespace tarvik::trading::stock::forms {
class ItemListPanel;
}

namespace tarvik::trading::purchase::forms {

// "Purchase Details": the widgets over PurchaseWindow. Controls carry their given names; callers
// write the hidden boxes (txtmVrType, then TranID), the pop-ups' return rows write the boxes and
// grid cells, and the window model takes every change.
class FPurch : public PurchaseForm<PurchaseWindow>, public core::PurchaseDocumentWindow {
    Q_OBJECT
    Q_INTERFACES(tarvik::core::ui::PurchaseDocumentWindow)
    Q_PROPERTY(bool ShowProject READ showProject WRITE setShowProject)
public:
    explicit FPurch(QWidget *parent = nullptr);
    ~FPurch() override;

    bool showProject() const { return model_->ShowProject; }
    void setShowProject(bool show);

    Q_INVOKABLE void CalCulateTotalPurchase();
    // The mode, then the TRANID written as a caller does; the document loads even when shown.
    Q_INVOKABLE void open(int vrType, qint64 tranId) override;

    QLineEdit *txtPOrderTranId = nullptr;
    QLineEdit *txtFolderNo = nullptr;
    QLineEdit *txtPID = nullptr;
    QPushButton *btnPID = nullptr;
    stock::forms::ItemListPanel *fmeItemList = nullptr;
    QLineEdit *txtAccCode = nullptr;
    QLineEdit *txtAcgrpCode = nullptr;
    QLineEdit *txtPurchId = nullptr;
    QLineEdit *txtPurchGrpId = nullptr;
    QPushButton *CmdSearch = nullptr;

protected:
    // A window built on this one: its name, caption and window model.
    using ModelFactory =
        std::function<std::unique_ptr<PurchaseWindow>(PurchaseContext, PurchaseWindowPorts)>;
    FPurch(const QString &name, const QString &title, const ModelFactory &makeModel,
           QWidget *parent);

    void build();
    void buildHeader(QWidget *general);
    void buildFooter(QWidget *page);
    void connectControls();
    void showModel() override;
    void writeBox(const QString &name, const QString &text) override;
    void focusEntered(QObject *watched) override;
    void focusLeft(QObject *watched) override;
    bool keyPressed(QObject *watched, QKeyEvent *key) override;
};

} // namespace tarvik::trading::purchase::forms
