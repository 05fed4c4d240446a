#pragma once

#include "common/MySelectPickerView.h"
#include "common/QVBasisViewController.h"
#include "models/BankEntity.h"
#include "models/PaymentContext.h"
#include "platform/Label.h"
#include "platform/TableView.h"

#include <QPointer>
#include <QPushButton>
#include <QStringList>


// "缴费操作": fixes one premium payment (year, grade and, for the residents' pension, subsidy and
// total) for one person and one insurance type, lets the grade be picked from a list, and hands
// the payment to the confirmation page. The opener sets the payment context before the push.
class PaymentOperationViewController : public QVBasisViewController,
                                       public PaymentContextProperties,
                                       public TableViewDataSource,
                                       public TableViewDelegate,
                                       public MySelectPickerViewDelegate {
    Q_OBJECT
public:
    using QVBasisViewController::QVBasisViewController;

    // "ispay": the screen follows a login, so going back returns to the root.
    bool ispay() const { return isPay(); }
    void setIspay(bool ispay) { setIsPay(ispay); }

    void viewDidLoad() override;
    void setAudioType() override;
    void popView() override;

    void initData();
    void initView();
    void confirmPremium();

    const BankEntity& bankE() const { return m_bankE; }
    QStringList dataArray() const { return m_dataArray; }
    QStringList payTypeArray() const { return m_payTypeArray; }
    TableView* tableView() const { return m_tableView; }
    QPushButton* button() const { return m_button; }
    Label* idNumberLabel() const { return m_idNumberLabel; }

    int numberOfRows(TableView* tableView, int section) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

    void ReturnSelectString(const QString& text, int tag) override;

private:
    bool isResidents() const;
    bool hasGradeList() const;
    // Subsidy and total of a grade: the residents' table by the grade's position; other insurance
    // has no subsidy and credits the grade itself. Both empty for a grade not on offer.
    void applyGrade(const QString& grade);

    int m_height = 50;
    QStringList m_dataArray;
    QStringList m_payTypeArray;
    BankEntity m_bankE;

    QPointer<TableView> m_tableView;
    QPointer<QPushButton> m_button;
    QPointer<Label> m_idNumberLabel;
};
