#pragma once

#include "business/reporting/AddDbUserViewControllerDelegate.h"
#include "common/MySelectPickerView.h"
#include "common/QVBasisViewController.h"
#include "models/AccountInfo.h"
#include "models/PaymentContext.h"
#include "platform/Label.h"
#include "platform/TableView.h"

#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <optional>

// Prepares a premium payment for a visitor who is not logged in: the person who is to pay is added
// through the add-person screen, the year, the amount (and for the residents' pension the subsidy
// and the total) are shown, the grade may be changed, and the pay button hands the prepared payment
// to the login, after which the grade screen carries it on.
class NoLoginPayViewController : public QVBasisViewController,
                                 public TableViewDataSource,
                                 public TableViewDelegate,
                                 public MySelectPickerViewDelegate,
                                 public AddDbUserViewControllerDelegate {
    Q_OBJECT
    Q_PROPERTY(int type READ type WRITE setType)
public:
    using QVBasisViewController::QVBasisViewController;

    // 0 residents' pension, 1 flexible-employment pension, anything else medical insurance.
    int type() const { return m_type; }
    void setType(int type) { m_type = type; }

    void viewDidLoad() override;
    void setAudioType() override;

    void initView();
    void addUser();
    void confirmPremium();
    void gologin();

    QStringList categoryArray() const { return m_categoryArray; }
    QStringList dataAarray() const { return m_dataAarray; }
    QString payGrade() const { return m_payGrade; }
    QString governmentPay() const { return m_governmentPay; }
    QString allPay() const { return m_allPay; }
    QString usercode() const { return m_usercode; }
    const std::optional<AccountInfo>& userInfo() const { return m_userInfo; }
    QStringList payTypeArray() const { return m_payTypeArray; }
    TableView* tableView() const { return m_tableView; }
    Label* nameLabel() const { return m_nameLabel; }
    QPushButton* payBtn() const { return m_payBtn; }

    // The payment as prepared now, in the form the login screens hand on to the grade screen.
    PaymentContext preparedPayment() const;

    int numberOfRows(TableView* tableView, int section) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

    void ReturnSelectString(const QString& text, int tag) override;

    void AddDbUserRefreshDataWithDbrReportingViewController(AddDbUserViewController*) override {}
    void AddDbUserRefreshResidentsDataWithEndowmentInsuranceViewController(AddDbUserViewController*) override {}
    void AddPayUserWithController(AddDbUserViewController* controller, const AccountInfo& addAccountInfo,
                                  const std::optional<QString>& actualMoney,
                                  const std::optional<QStringList>& moneyArray) override;

private:
    // The values a payer's grade sets, worked out in full before any of them is shown.
    struct GradeValues {
        QString payGrade;
        QString governmentPay;
        QString allPay;
        QStringList payTypeArray;
    };

    bool isResidents() const { return m_type == 0; }
    bool isFlexible() const { return m_type == 1; }
    bool hasGradeRow() const { return isResidents() || isFlexible(); }
    // Nothing when the amount or the grades handed over cannot make a payment of this type.
    std::optional<GradeValues> gradeValues(const std::optional<QString>& amount,
                                           const std::optional<QStringList>& grades) const;
    void apply(const GradeValues& values);
    void showValues();
    void setPayTitle(const QString& amount);
    void layoutViews(const QSize& size);
    // Pushes a screen unless another is already on top of this one (a second tap while it opens).
    void pushFromHere(ViewController* screen);

    int m_type = 0;
    QStringList m_categoryArray;
    QStringList m_dataAarray;
    QString m_payGrade;
    QString m_governmentPay;
    QString m_allPay;
    QString m_dateString;
    QString m_date;
    QString m_usercode;
    std::optional<AccountInfo> m_userInfo;
    QStringList m_payTypeArray;

    QPointer<TableView> m_tableView;
    QPointer<QWidget> m_bottomView;
    QPointer<QWidget> m_addIcon;
    QPointer<QPushButton> m_addButton;
    QPointer<Label> m_addLabel;
    QPointer<Label> m_nameLabel;
    QPointer<QPushButton> m_payBtn;
};
