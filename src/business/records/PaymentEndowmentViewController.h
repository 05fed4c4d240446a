#pragma once

#include "business/records/LoadProgress.h"
#include "business/records/RecordsListView.h"
#include "business/records/RecordsPage.h"
#include "common/QVBasisViewController.h"

#include <QAbstractButton>
#include <QHash>
#include <QPointer>

class RecordsAnswer;

// The pension payment records with their totals ("0"), or the pension grant records (any other
// type), of the residents' and the flexible-employment pension on two tabs. Each tab keeps what
// its own answer brought; only the chosen tab is on screen.
class PaymentEndowmentViewController : public QVBasisViewController {
    Q_OBJECT
    Q_PROPERTY(QString getType READ getType WRITE setGetType)
public:
    enum Tab { ResidentsTab = 100, FlexibleTab = 101 };

    using QVBasisViewController::QVBasisViewController;

    QString getType() const { return m_getType; }
    void setGetType(const QString& getType) { m_getType = getType; }

    void viewDidLoad() override;
    void setAudioType() override;

    void initView();
    void getData();
    void clickWithButton(int tag);
    void changeColor();

    int chosenTab() const { return m_chosenTab; }
    RecordsListView* listView() const { return m_listView; }

private:
    bool isPayment() const;
    QString emptyText() const;
    void load(Tab tab, const QString& insuranceType);
    void answered(Tab tab, const RecordsAnswer& answer);
    void showChosenTab();

    QString m_getType;
    QHash<int, RecordsPage> m_pages;
    int m_chosenTab = ResidentsTab;
    LoadProgress m_progress{this};
    QPointer<QAbstractButton> m_but1;
    QPointer<QAbstractButton> m_but2;
    QPointer<QWidget> m_line;
    QPointer<RecordsListView> m_listView;
};
