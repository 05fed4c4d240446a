#pragma once

#include "app/SessionWait.h"
#include "common/QVBasisViewController.h"

#include <QPointer>
#include <QVariantMap>
#include <QLabel>
#include <QScrollArea>

class HttpClient;
class QAbstractButton;

// The home tab: a banner with the pension and medical page tabs over the page of business tiles
// of the chosen tab. Each tile passes its gates (network, login, agent mark, accounts, the level
// in the residents' pension) before it opens its screen. Once built it asks the store for the
// current version and offers an update when the store holds a newer one.
class MainViewController : public QVBasisViewController {
    Q_OBJECT
public:
    // Business codes: the tags of the tiles' buttons.
    enum Tile {
        NewInsured = 1,
        ResidentsPayment = 2,
        ResidentsReporting = 3,
        EmploymentPayment = 4,
        EmploymentReporting = 5,
        MedicalPayment = 6,
    };
    // The tags of the page tabs' buttons.
    enum PageTab { PensionTab = 11, MedicalTab = 12 };

    using QVBasisViewController::QVBasisViewController;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void setAudioType() override;

    void initView();
    void clickButtonWith(int tag);
    void pushViewWithButton(int tag);

    void addNewGinseng();
    void residentsPayPremium();
    void employmentPayPremium();
    void medicalPayPremium();
    void residentsReporting();
    void employmentReporting();
    void addNewUser();
    void goLogin();

    // The version check.
    void Postpath(const QUrl& url);
    void receiveData(const QVariantMap& result);
    void appupdate();

    // The page now shown: PensionTab or MedicalTab.
    int selectedPage() const { return m_selectedPage; }
    QWidget* pensionPage() const { return m_pensionPage; }
    QWidget* medicalPage() const { return m_medicalPage; }
    bool isQueryingState() const { return m_stateQuery.isWaiting(); }

private:
    QWidget* addPageTab(QWidget* banner, int tag, const QString& title);
    QWidget* ownedPage();
    QWidget* addTableViewHeadView_1();
    QWidget* addTableViewHeadView_2();
    QWidget* addSection(const QRect& frame, const QString& heading, int headingWidth, const QList<int>& tiles);
    QWidget* addViewWithFram(const QRect& frame, int tag);
    void showPage(QWidget* page);
    void payPremium(int insuranceType);
    void reportOwnCertification();
    void push(ViewController* screen);

    QPointer<QLabel> m_ylimage;
    QPointer<QLabel> m_ynimage;
    QPointer<QLabel> m_ylLabel;
    QPointer<QLabel> m_ynLabel;
    QPointer<QLabel> m_lineImageView;
    QPointer<QScrollArea> m_tableView;
    QPointer<QWidget> m_medicalPage;
    QPointer<QWidget> m_pensionPage;
    QPointer<HttpClient> m_lookupClient;
    int m_selectedPage = PensionTab;
    SessionWait m_stateQuery{this};
};
