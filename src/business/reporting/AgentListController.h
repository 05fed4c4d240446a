#pragma once

#include "business/reporting/AddDbUserViewControllerDelegate.h"
#include "common/QVBasisViewController.h"
#include "models/AgentUserModel.h"
#include "platform/HttpClient.h"
#include "platform/TableView.h"
#include "platform/TextField.h"

#include <QJsonValue>
#include <QList>
#include <QPointer>

class Label;
class QAbstractButton;
class QLabel;
#include <QPushButton>

// One switch tab of an agent list: its tag (100 upwards), title, the state word sent as
// "status", the text of its empty state and its voice clip.
struct AgentListTab {
    int tag = 0;
    QString title;
    QString status;
    QString emptyText;
    int clip = 0;
};

// What tells the agent lists apart in their shared mechanics.
struct AgentListSettings {
    QString listKind;  // sent as "type": "0" persons paid for, "1" persons reported for
    QList<AgentListTab> tabs;
    QString searchEmptyText;
    // Whether every search answer sets the search's empty text, or only an empty one.
    bool searchAlwaysSetsEmptyText = false;
    int appearClip = 0;
    qreal addIconX = 0;
    // Whether the screen's view and the tab strip take the page colour as well as the container.
    bool tintsWholePage = false;
};

// The agent's list of persons in their charge: switch tabs with an underline, one stored list per
// tab and the shown list, a search by name, swipe to delete, an empty state, an add button and a
// second bar button whose action is the screen's own. Every load brings the first tab back.
class AgentListController : public QVBasisViewController,
                            public TableViewDataSource,
                            public TableViewDelegate,
                            public TextFieldDelegate,
                            public AddDbUserViewControllerDelegate {
    Q_OBJECT
public:
    static constexpr int firstTag = 100;

    explicit AgentListController(AgentListSettings settings, QObject* parent = nullptr);
    ~AgentListController() override;

    // The insurance type code, set before the push.
    QString type() const { return m_type; }
    void setType(const QString& type) { m_type = type; }

    void viewDidLoad() override;
    void setAudioType() override;

    void initView();
    void addButtonView();
    void getData();
    void clickWithButton(QAbstractButton* button);
    void changeColor();
    void textFieldEditChanged(TextField* field);
    void tapAction();
    void addUser();

    // Read by tests and screenshots.
    int tag() const { return m_tag; }
    bool isDsb() const { return m_isDsb; }
    const QList<AgentUserModel>& dataArray() const { return m_dataArray; }
    const QList<AgentUserModel>& storedList(int tag) const;
    TableView* tableView() const { return m_tableView; }
    TextField* searchTextField() const { return m_searchTextField; }
    QWidget* noDataImageView() const { return m_noDataImageView; }
    QString noDataText() const;
    QWidget* lineView() const { return m_line; }
    QAbstractButton* tabButton(int tag) const;

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    bool canEditRow(TableView* tableView, const IndexPath& indexPath) override;
    void commitDelete(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

    void AddDbUserRefreshDataWithDbrReportingViewController(AddDbUserViewController* controller) override;
    void AddDbUserRefreshResidentsDataWithEndowmentInsuranceViewController(AddDbUserViewController* controller) override;
    void AddPayUserWithController(AddDbUserViewController* controller, const AccountInfo& addAccountInfo,
                                  const std::optional<QString>& actualMoney,
                                  const std::optional<QStringList>& moneyArray) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The screen's title for its insurance type.
    virtual QString titleForType() const = 0;
    // A tap on a row of the shown list.
    virtual void rowTapped(const AgentUserModel& person) = 0;
    // The second bar button.
    virtual void secondBarAction() = 0;

    void push(ViewController* screen);
    // The alert for a user without a residents' pension account: "确认" opens that screen.
    void offerEnrolment(std::function<ViewController*()> screen);

private:
    const AgentListTab* tabFor(int tag) const;
    int tabIndex(int tag) const;
    void layoutPage(const QSize& size);
    void layoutEmptyState();
    void showTab(int tag);
    // The tab's own empty text, or the network text while its last load got no answer: a list
    // nobody answered for does not say that the user has nobody on it.
    QString emptyText(int tag) const;
    void highlight(int tag);
    void showRows(const QList<AgentUserModel>& rows, const QString& emptyText, bool setsEmptyText);
    void updateEmptyState();
    void handleListAnswer(int tag, int generation, const QJsonValue& answer, const std::optional<NetError>& error);
    void handleSearchAnswer(int sequence, const QJsonValue& answer, const std::optional<NetError>& error);
    void confirmDelete(const AgentUserModel& person, int tag);

    AgentListSettings m_settings;
    QString m_type;

    QPointer<QWidget> m_container;
    QPointer<QWidget> m_headView;
    QPointer<QWidget> m_searchView;
    QPointer<TextField> m_searchTextField;
    QPointer<TableView> m_tableView;
    QPointer<QWidget> m_noDataImageView;
    QPointer<QLabel> m_noDataPicture;
    QPointer<Label> m_nodateLabel;
    QPointer<QWidget> m_line;
    QList<QPointer<QPushButton>> m_tabButtons;
    QList<QPointer<QWidget>> m_separators;
    QPointer<QWidget> m_hairline;

    QList<QList<AgentUserModel>> m_stored;
    // Per tab: its latest load got no answer, so its stored list may not be the person's.
    QList<bool> m_unanswered;
    QList<AgentUserModel> m_dataArray;
    QList<AgentUserModel> m_searchArray;
    // The rows on screen are a search's, not the chosen tab's.
    bool m_showsSearchResult = false;
    int m_tag = firstTag;
    bool m_isDsb = false;
    // A search answer counts only while it is the latest search and no switch or load came since.
    int m_searchSequence = 0;
    // A list answer counts only for the latest load.
    int m_loadGeneration = 0;
};
