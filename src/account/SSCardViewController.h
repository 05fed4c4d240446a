#pragma once

#include "common/QVBasisViewController.h"
#include "platform/Label.h"
#include "platform/TableView.h"

#include <QAbstractButton>
#include <QPointer>

// The card tab's root screen: the pension, medical and applications cards of the logged-in user,
// drawn from the session alone, and a bar item naming who is logged in.
class SSCardViewController : public QVBasisViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    using QVBasisViewController::QVBasisViewController;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void setAudioType() override;

    void initView();
    void longinModifyUserinfo();
    void isLogin();
    void goLogin();

    TableView* tableView() const { return m_tableView; }
    Label* rightLabel() const { return m_rightLabel; }
    QAbstractButton* rightButton() const { return m_rightButton; }

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

private:
    void applyBarTint();
    void updateRightLabel();
    void push(ViewController* screen);

    QPointer<TableView> m_tableView;
    QPointer<Label> m_rightLabel;
    QPointer<QAbstractButton> m_rightButton;
};
