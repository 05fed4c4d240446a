#pragma once

#include "business/records/LoadProgress.h"
#include "business/records/RecordsListView.h"
#include "common/QVBasisViewController.h"

#include <QPointer>

class RecordsAnswer;

// The payment records of one insurance type with their totals (isPay), or this year's monthly
// reporting states, latest month first.
class EndowmentInsurancePayListViewController : public QVBasisViewController {
    Q_OBJECT
    Q_PROPERTY(QString type READ type WRITE setType)
    Q_PROPERTY(bool isPay READ isPay WRITE setIsPay)
public:
    using QVBasisViewController::QVBasisViewController;

    // The insurance type sent with the payment-records request ("2" medical insurance).
    QString type() const { return m_type; }
    void setType(const QString& type) { m_type = type; }
    bool isPay() const { return m_isPay; }
    void setIsPay(bool isPay) { m_isPay = isPay; }

    void viewDidLoad() override;
    void setAudioType() override;

    void initView();
    void getData();

    RecordsListView* listView() const { return m_listView; }

private:
    QString emptyText() const;
    void answered(const RecordsAnswer& answer);

    QString m_type;
    bool m_isPay = false;
    LoadProgress m_progress{this};
    QPointer<RecordsListView> m_listView;
};
