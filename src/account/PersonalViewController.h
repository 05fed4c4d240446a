#pragma once

#include "common/QVBasisViewController.h"
#include "platform/Label.h"
#include "platform/TableView.h"

#include <QAbstractButton>
#include <QPointer>
#include <QStringList>

// "我的": the logged-in user's name, identity number and mobile number, the way to the about page,
// the version, and the logout that ends the session on this device only.
class PersonalViewController : public QVBasisViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    using QVBasisViewController::QVBasisViewController;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void initView();
    void outLogin();

    TableView* tableView() const { return m_tableView; }
    QAbstractButton* logoutButton() const { return m_logoutButton; }
    Label* versionLabel() const { return m_versionLabel; }

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

private:
    void leaveIfOnTop();

    QPointer<TableView> m_tableView;
    QPointer<QAbstractButton> m_logoutButton;
    QPointer<Label> m_versionLabel;
    QStringList m_tableArray;
    QStringList m_dataArray;
    bool m_loggedOut = false;
};
