/*
 * Shows a tabbed list of persons the user pays or reports for, driven by AgentListSettings, with
 * search, deletion and adding. getData asks for every tab's list at once; the answers fill
 * m_stored per tab, and only the first tab's answer puts rows on screen. Searches and tab switches
 * replace m_dataArray, which is what the table reads, and the empty state follows it.
 * m_loadGeneration and m_searchSequence discard answers that arrive after a newer load, search or
 * tab switch. A filter installed on the whole application makes a tap anywhere close the search
 * keyboard.
 */
#include "business/reporting/AgentListController.h"

#include "business/reporting/AddDbUserViewController.h"
#include "business/reporting/ReivcTableViewCell.h"
#include "business/reporting/ResizingView.h"
#include "common/BlockAlterView.h"
#include "common/ViewColor.h"
#include "models/KTFUtilityClass.h"
#include "models/ModelMapper.h"
#include "models/TextForm.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/ProgressHud.h"
#include "platform/RequestButton.h"
#include "service/GetApiHelper.h"
#include "service/NetWorkStatusMonitor.h"
#include "service/ServiceAnswer.h"
#include "voice/AudioPlayer.h"

#include <QApplication>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

constexpr int rowHeight = 50;
constexpr int headHeight = 45;
constexpr int tabHeight = 44;
constexpr int searchHeight = 50;
constexpr int barViewWidth = 90;
constexpr int barViewHeight = 44;

const QColor pageBackground(QRgb(0xE1EBF0));
const QString chosenColour = QStringLiteral("#2B7DDA");
const QString otherColour = QStringLiteral("#808A87");
const QColor separatorColour(0x80, 0x8A, 0x87, 128);
const QColor emptyTextColour(128, 128, 128);

const QString cellIdentifier = QStringLiteral("cell");
const QString loadingText = QStringLiteral("请求数据中，请等待！");
const QString searchPlaceholder = QStringLiteral("请输入相关姓名...");
const QString noticeTitle = QStringLiteral("重要提示");
const QString deleteQuestion = QStringLiteral("确认删除该用户？");
const QString cancelTitle = QStringLiteral("取消");
const QString confirmTitle = QStringLiteral("确认");
const QString deletedText = QStringLiteral("删除成功!");
const QString deleteFailedText = QStringLiteral("删除失败!");
const QString newInsuredText = QStringLiteral("您是新参保用户，您需要完善个人信息！");

// The persons of an accepted answer; a "data" that is not a list holds none. A row without an
// identity number names nobody to pay or report for, and is left out.
QList<AgentUserModel> personsOf(const QJsonValue& answer)
{
    // A "data" value that is not an array maps to no persons.
    QList<AgentUserModel> persons =
        ModelMapper::mapArray<AgentUserModel>(answer.toObject().value(QStringLiteral("data")));
    persons.removeIf([](const AgentUserModel& person) { return !KTFUtilityClass::stringIsNil(person.idNumber()); });
    return persons;
}

// Removes only the first row whose key matches, and reports whether one was found.
bool removeByIdentifier(QList<AgentUserModel>& list, const QString& identifi)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).identifi() == identifi) {
            list.removeAt(i);
            return true;
        }
    }
    return false;
}

QWidget* filledView(QWidget* parent, const QColor& colour)
{
    auto* view = new QWidget(parent);
    ViewColor::setBackground(view, colour);
    return view;
}

QLabel* imageView(QWidget* parent, const QString& name, const QRect& frame)
{
    auto* image = new QLabel(parent);
    image->setGeometry(frame);
    image->setScaledContents(true);
    image->setPixmap(QPixmap(QStringLiteral(":/images/") + name));
    // Images let clicks through to the transparent buttons laid over them.
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    return image;
}

QString tabStyle(const QString& colour)
{
    return QStringLiteral("QPushButton { background: transparent; border: none; font-size: 14px; color: %1; }")
        .arg(colour);
}

} // namespace

// m_stored and m_unanswered get one slot per tab, in the tabs' order, and tabIndex maps a tag to
// that slot.
AgentListController::AgentListController(AgentListSettings settings, QObject* parent)
    : QVBasisViewController(parent)
    , m_settings(std::move(settings))
{
    m_stored.resize(m_settings.tabs.size());
    m_unanswered.resize(m_settings.tabs.size());
}

AgentListController::~AgentListController()
{
    if (m_searchTextField)
        m_searchTextField->setDelegate(nullptr);
}

void AgentListController::viewDidLoad()
{
    setBarIsDiss(true);
    QVBasisViewController::viewDidLoad();
    initView();
    getData();
}

void AgentListController::setAudioType()
{
    AudioPlayer::shareManager()->setMusicType(m_settings.appearClip);
}

const AgentListTab* AgentListController::tabFor(int tag) const
{
    const int index = tabIndex(tag);
    return index < 0 ? nullptr : &m_settings.tabs.at(index);
}

// Linear search by tag; -1 means no tab has that tag.
int AgentListController::tabIndex(int tag) const
{
    for (qsizetype i = 0; i < m_settings.tabs.size(); ++i) {
        if (m_settings.tabs.at(i).tag == tag)
            return int(i);
    }
    return -1;
}

const QList<AgentUserModel>& AgentListController::storedList(int tag) const
{
    // A static empty list lets an unknown tag still return a valid reference.
    static const QList<AgentUserModel> none;
    const int index = tabIndex(tag);
    return index < 0 ? none : m_stored.at(index);
}

QAbstractButton* AgentListController::tabButton(int tag) const
{
    const int index = tabIndex(tag);
    return index < 0 ? nullptr : m_tabButtons.at(index).data();
}

// The text the empty state currently shows, or an empty string before initView has made the label.
QString AgentListController::noDataText() const
{
    return m_nodateLabel ? m_nodateLabel->text() : QString();
}

void AgentListController::initView()
{
    setTitleText(titleForType());
    addButtonView();

    QWidget* screen = view();
    if (m_settings.tintsWholePage)
        ViewColor::setBackground(screen, pageBackground);
    auto* container = new ResizingView(pageBackground, screen);
    container->setObjectName(QStringLiteral("container"));
    m_container = container;

    m_headView = m_settings.tintsWholePage ? filledView(container, pageBackground) : new QWidget(container);
    m_headView->setObjectName(QStringLiteral("headView"));
    for (const AgentListTab& tab : m_settings.tabs) {
        auto* button = new QPushButton(tab.title, m_headView);
        button->setObjectName(QStringLiteral("tab%1").arg(tab.tag));
        button->setProperty("tag", tab.tag);
        button->setFocusPolicy(Qt::NoFocus);
        // Only the tab whose tag equals firstTag starts out highlighted, matching the m_tag set at
        // the end of initView.
        button->setStyleSheet(tabStyle(tab.tag == firstTag ? chosenColour : otherColour));
        connect(button, &QPushButton::clicked, this, [this, button] { clickWithButton(button); });
        m_tabButtons.append(button);
    }
    // One separator between each pair of neighbouring tabs, so tabs minus one in all; layoutPage
    // reads them by that count.
    for (qsizetype k = 1; k < m_settings.tabs.size(); ++k)
        m_separators.append(filledView(m_headView, separatorColour));
    m_hairline = filledView(m_headView, separatorColour);
    m_line = filledView(m_headView, QColor(QRgb(0x2B7DDA)));
    m_line->setObjectName(QStringLiteral("line"));

    m_searchView = filledView(container, pageBackground);
    m_searchView->setObjectName(QStringLiteral("searchView"));
    m_searchTextField = new TextField(m_searchView);
    m_searchTextField->setObjectName(QStringLiteral("searchTextField"));
    m_searchTextField->setPlaceholderText(searchPlaceholder);
    // Only a tap on it opens the field: were it focused on arrival, the first tap on the screen
    // would only close the keyboard.
    m_searchTextField->setFocusPolicy(Qt::ClickFocus);
    m_searchTextField->setStyleSheet(
        QStringLiteral("QLineEdit { background: white; border: none; border-radius: 6px; padding-left: 30px; }"));
    m_searchTextField->setDelegate(this);
    auto* searchIcon = new QWidget(m_searchTextField);
    searchIcon->setGeometry(0, 0, 30, 30);
    searchIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    imageView(searchIcon, QStringLiteral("搜索.png"), QRect(5, 5, 20, 20));
    connect(m_searchTextField, &QLineEdit::textEdited, this, [this] { textFieldEditChanged(m_searchTextField); });

    m_tableView = new TableView(container);
    m_tableView->setObjectName(QStringLiteral("agentTable"));
    m_tableView->setSeparatorVisible(false);
    m_tableView->setRowHeight(rowHeight);
    m_tableView->setBackgroundColor(Qt::white);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);

    m_noDataImageView = new QWidget(m_tableView);
    m_noDataImageView->setObjectName(QStringLiteral("noDataImageView"));
    m_noDataImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_noDataPicture = imageView(m_noDataImageView, QStringLiteral("ima_travels.png"), QRect());
    // Starts with the first tab's empty text; an empty tab list yields an empty string.
    m_nodateLabel = new Label(m_settings.tabs.value(0).emptyText, m_noDataImageView);
    m_nodateLabel->setObjectName(QStringLiteral("nodateLabel"));
    m_nodateLabel->setAlignment(Qt::AlignCenter);
    QFont font = m_nodateLabel->font();
    font.setPixelSize(12);
    m_nodateLabel->setFont(font);
    QPalette labelPalette = m_nodateLabel->palette();
    labelPalette.setColor(QPalette::WindowText, emptyTextColour);
    m_nodateLabel->setPalette(labelPalette);
    m_noDataImageView->hide();

    container->setLayout([this](const QSize& size) { layoutPage(size); });
    container->fillParent();
    layoutPage(container->size());

    // The whole view closes the keyboard on a tap; while the search field has it, the tap does
    // nothing else.
    qApp->installEventFilter(this);
    m_tag = firstTag;
}

void AgentListController::addButtonView()
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("agentBarView"));
    bar->resize(barViewWidth, barViewHeight);
    // The add icon's x position comes from the settings, while the second icon is fixed near the
    // bar's right edge.
    imageView(bar, QStringLiteral("report_nev_btn_add.png"), QRect(int(m_settings.addIconX), 12, 20, 20));
    imageView(bar, QStringLiteral("user_br.png"), QRect(66, 10, 24, 24));
    const QString clearButton = QStringLiteral("QPushButton { background: transparent; border: none; }");

    // Transparent buttons cover the two halves of the 90-pixel bar, over the icons.
    auto* add = new QPushButton(bar);
    add->setObjectName(QStringLiteral("addUserButton"));
    add->setGeometry(0, 0, barViewWidth / 2, barViewHeight);
    add->setStyleSheet(clearButton);
    connect(add, &QPushButton::clicked, this, &AgentListController::addUser);

    auto* second = new QPushButton(bar);
    second->setObjectName(QStringLiteral("secondBarButton"));
    second->setGeometry(barViewWidth / 2, 0, barViewWidth / 2, barViewHeight);
    second->setStyleSheet(clearButton);
    connect(second, &QPushButton::clicked, this, [this] { secondBarAction(); });
    RequestButton::guard(second);

    navigationItem()->setRightItem(bar);
}

void AgentListController::layoutPage(const QSize& size)
{
    if (!m_headView || !m_tableView)
        return;
    const int width = size.width();
    const int count = int(m_tabButtons.size());
    // With no tabs, the full width is used so the underline still has a size.
    const qreal tabWidth = count > 0 ? qreal(width) / count : width;

    m_headView->setGeometry(0, 0, width, headHeight);
    for (int k = 0; k < count; ++k) {
        const int left = qRound(k * tabWidth);
        // Example at width 375 with two tabs: tabWidth is 187.5, so the first tab spans 0 to
        // qRound(187.5) - 1 = 187 and the second starts at 188. The 1-pixel separator at x 187
        // fills the gap. The last tab always reaches the right edge.
        const int right = k == count - 1 ? width : qRound((k + 1) * tabWidth) - 1;
        m_tabButtons.at(k)->setGeometry(left, 0, right - left, tabHeight);
    }
    for (int k = 1; k < count; ++k)
        m_separators.at(k - 1)->setGeometry(qRound(k * tabWidth) - 1, 10, 1, 24);
    m_hairline->setGeometry(0, tabHeight, width, 1);
    // The blue underline sits under the chosen tab's button, or under the first slot when m_tag
    // has no tab.
    if (QAbstractButton* chosen = tabButton(m_tag))
        m_line->setGeometry(chosen->x(), tabHeight, qRound(tabWidth), 1);
    else
        m_line->setGeometry(0, tabHeight, qRound(tabWidth), 1);
    // Raised so the underline stays above the grey hairline drawn on the same row.
    m_line->raise();

    m_searchView->setGeometry(0, headHeight, width, searchHeight);
    m_searchTextField->setGeometry(10, 10, width - 20, 30);
    // The table takes whatever height remains below the head and search rows, and never goes
    // negative.
    m_tableView->setGeometry(0, headHeight + searchHeight, width, std::max(0, size.height() - headHeight - searchHeight));
    layoutEmptyState();
}

void AgentListController::layoutEmptyState()
{
    if (!m_tableView || !m_noDataImageView)
        return;
    const int tableWidth = m_tableView->width();
    // Example with a 375 by 600 table: the picture is 225 wide and 193.5 high, and its top is
    // qRound(200 - 96.75) = 103. The picture's x is 75, the label sits at y 194, and the whole
    // view is 194 + 30 = 224 high.
    const qreal side = tableWidth * 3.0 / 5.0;
    const qreal pictureHeight = 0.86 * side;
    const int top = qRound(m_tableView->height() / 3.0 - pictureHeight / 2);
    m_noDataImageView->setGeometry(0, top, tableWidth, qRound(pictureHeight) + 30);
    m_noDataPicture->setGeometry(qRound((tableWidth - side) / 2), 0, qRound(side), qRound(pictureHeight));
    m_nodateLabel->setGeometry(0, qRound(pictureHeight), tableWidth, 30);
    m_noDataImageView->raise();
}

void AgentListController::getData()
{
    // Nothing is requested when mayStartRequests says no, and the previous rows stay.
    if (!mayStartRequests())
        return;
    ProgressHud::showWithStatus(loadingText, this);
    // A new load makes any search still under way stale, and each tab's answer carries this load's
    // generation.
    ++m_searchSequence;
    const int generation = ++m_loadGeneration;
    for (const AgentListTab& tab : m_settings.tabs) {
        const int tag = tab.tag;
        // One request per tab, each tagged with the tab it fills.
        GetApiHelper::getMyDbUserListWithTyep(m_settings.listKind, tab.status, m_type, this,
            [this, tag, generation](const QJsonValue& answer, const std::optional<NetError>& error) {
                handleListAnswer(tag, generation, answer, error);
            });
    }
}

void AgentListController::handleListAnswer(int tag, int generation, const QJsonValue& answer,
                                           const std::optional<NetError>& error)
{
    // Every answer, even a stale one, closes the hud, so the first tab to answer ends the loading
    // status.
    ProgressHud::dismiss(this);
    if (generation != m_loadGeneration)
        return;
    const ServiceAnswer::Outcome outcome = ServiceAnswer::outcome(answer, error);
    // A refusal keeps what the tab knew.
    if (outcome == ServiceAnswer::Outcome::Refused)
        return;
    const int index = tabIndex(tag);
    if (outcome == ServiceAnswer::Outcome::NoAnswer) {
        // The tab's list is unknown now, which its empty state must not tell as having nobody.
        // Nothing else moves: the user stays on their tab and rows, and taps do what they did.
        m_unanswered[index] = true;
        if (tag == m_tag && !m_showsSearchResult && m_nodateLabel) {
            m_nodateLabel->setText(emptyText(tag));
            updateEmptyState();
        }
        return;
    }
    m_unanswered[index] = false;
    m_stored[index] = personsOf(answer);
    // Only the first tab's answer changes the screen, and it returns the view to that tab. The
    // other tabs' rows wait in m_stored until the user picks them.
    if (tag == firstTag)
        showTab(firstTag);
}

void AgentListController::showTab(int tag)
{
    m_tag = tag;
    // m_isDsb is true only while the first tab is shown.
    m_isDsb = tag == firstTag;
    m_showsSearchResult = false;
    highlight(tag);
    showRows(storedList(tag), emptyText(tag), true);
}

QString AgentListController::emptyText(int tag) const
{
    const int index = tabIndex(tag);
    if (index < 0)
        return {};
    // An unanswered tab shows the network message in place of its configured empty text.
    return m_unanswered.at(index) ? NetWorkStatusMonitor::networkBadMessage : m_settings.tabs.at(index).emptyText;
}

void AgentListController::changeColor()
{
    // Resets every tab to the unchosen colour before highlight marks one.
    for (QPushButton* button : std::as_const(m_tabButtons)) {
        if (button)
            button->setStyleSheet(tabStyle(otherColour));
    }
}

void AgentListController::highlight(int tag)
{
    changeColor();
    if (QAbstractButton* chosen = tabButton(tag)) {
        chosen->setStyleSheet(tabStyle(chosenColour));
        if (m_line)
            m_line->move(chosen->x(), m_line->y());
    }
}

void AgentListController::showRows(const QList<AgentUserModel>& rows, const QString& emptyText, bool setsEmptyText)
{
    // Rows are copied into m_dataArray, the list that numberOfRows, cellForRow and the delete and
    // select handlers read.
    m_dataArray = rows;
    // Only when setsEmptyText is true is the label's text changed; its visibility always follows
    // the rows.
    if (setsEmptyText && m_nodateLabel)
        m_nodateLabel->setText(emptyText);
    updateEmptyState();
    if (m_tableView)
        m_tableView->reloadData();
}

void AgentListController::updateEmptyState()
{
    if (m_noDataImageView)
        m_noDataImageView->setVisible(m_dataArray.isEmpty());
}

void AgentListController::clickWithButton(QAbstractButton* button)
{
    if (!button)
        return;
    const int tag = button->property("tag").toInt();
    const AgentListTab* tab = tabFor(tag);
    if (!tab)
        return;
    // A search still under way belongs to the tab being left.
    ++m_searchSequence;
    showTab(tag);
    // Every tab switch plays that tab's own clip.
    AudioPlayer::shareManager()->setMusicType(tab->clip);
    AudioPlayer::shareManager()->play();
}

void AgentListController::textFieldEditChanged(TextField* field)
{
    if (!field)
        return;
    const AgentListTab* tab = tabFor(m_tag);
    // Falls back to the last tab's status when m_tag matches no tab.
    if (!tab)
        tab = &m_settings.tabs.constLast();
    // Each edit sends a new search, and only the answer carrying the latest sequence is shown.
    const int sequence = ++m_searchSequence;
    GetApiHelper::searchUserWithTyep(m_settings.listKind, tab->status, field->text(), m_type, this,
        [this, sequence](const QJsonValue& answer, const std::optional<NetError>& error) {
            handleSearchAnswer(sequence, answer, error);
        });
}

void AgentListController::handleSearchAnswer(int sequence, const QJsonValue& answer,
                                             const std::optional<NetError>& error)
{
    // A refused or missing answer leaves the rows that were shown.
    if (sequence != m_searchSequence || !ServiceAnswer::isAccepted(answer, error))
        return;
    m_searchArray = personsOf(answer);
    m_showsSearchResult = true;
    // Example: with searchAlwaysSetsEmptyText false and three results, the label keeps the tab's
    // text, which stays hidden behind the rows.
    showRows(m_searchArray, m_settings.searchEmptyText,
             m_settings.searchAlwaysSetsEmptyText || m_searchArray.isEmpty());
}

bool AgentListController::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
        // The table's own resize re-centres the empty state, since the layout callback only fires
        // for the container.
        if (watched == m_tableView)
            layoutEmptyState();
        break;
    case QEvent::MouseButtonPress: {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Only presses on widgets inside this screen count, other than the search field itself.
        if (!widget || !isViewLoaded() || !view()->isAncestorOf(widget) || !m_searchTextField
            || widget == m_searchTextField)
            break;
        if (m_searchTextField->isFirstResponder()) {
            tapAction();
            // Consuming the press means that tap only closes the keyboard and never reaches the
            // widget under it.
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QVBasisViewController::eventFilter(watched, event);
}

void AgentListController::tapAction()
{
    if (m_searchTextField)
        m_searchTextField->resignFirstResponder();
}

void AgentListController::addUser()
{
    auto* add = new AddDbUserViewController;
    add->setDelegate(this);
    add->setInsuranceType(m_type);
    add->setType(m_settings.listKind);
    // The add screen is opened in list mode, since m_ispay keeps its default there. The current
    // insurance type goes with it, and the list kind becomes its type.
    push(add);
}

void AgentListController::push(ViewController* screen)
{
    NavigationController* navigation = navigationController();
    if (!navigation) {
        // Without a navigation controller nothing would own the new screen, so it is deleted here.
        delete screen;
        return;
    }
    navigation->pushViewController(screen, true);
}

void AgentListController::offerEnrolment(std::function<ViewController*()> screen)
{
    // The factory runs only when the second button, index 1, is chosen, so the screen is built
    // only when it will be pushed.
    auto* alert = new BlockAlterView(noticeTitle, newInsuredText, cancelTitle, confirmTitle, this,
                                     [this, screen = std::move(screen)](int index) {
                                         if (index == 1)
                                             push(screen());
                                     });
    alert->show();
}

int AgentListController::numberOfRows(TableView*, int)
{
    return int(m_dataArray.size());
}

TableViewCell* AgentListController::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = qobject_cast<ReivcTableViewCell*>(tableView->dequeueReusableCell(cellIdentifier));
    if (!cell)
        cell = new ReivcTableViewCell(cellIdentifier);
    // value() gives an empty person for a row outside the list instead of failing.
    const AgentUserModel person = m_dataArray.value(indexPath.row);
    // row % 2 alternates the cell's tag between 0 and 1 on neighbouring rows.
    cell->setCellTag(indexPath.row % 2);
    cell->setName(person.userName());
    cell->setTitlestr(person.idNumber());
    return cell;
}

bool AgentListController::canEditRow(TableView*, const IndexPath&)
{
    return true;
}

void AgentListController::commitDelete(TableView*, const IndexPath& indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= m_dataArray.size())
        return;
    // The person and tab are taken now: the rows may change while the question is open.
    const AgentUserModel person = m_dataArray.at(indexPath.row);
    const int tag = m_tag;
    auto* alert = new BlockAlterView(noticeTitle, deleteQuestion, cancelTitle, confirmTitle, this,
                                     [this, person, tag](int index) {
                                         if (index == 1)
                                             confirmDelete(person, tag);
                                     });
    alert->show();
}

void AgentListController::confirmDelete(const AgentUserModel& person, int tag)
{
    // A row without its record key names nothing the service could delete.
    if (!KTFUtilityClass::stringIsNil(person.identifi())) {
        ProgressHud::showErrorWithStatus(deleteFailedText, this);
        return;
    }
    GetApiHelper::deleteDbUserWithIdentifi(person.identifi(), this,
        [this, identifi = person.identifi(), tag](const QJsonValue& answer, const std::optional<NetError>& error) {
            // Without an answer the person may be gone already: only the service's refusal is a failure.
            if (!ServiceAnswer::isAccepted(answer, error)) {
                ProgressHud::showErrorWithStatus(ServiceAnswer::refusalText(answer, error, deleteFailedText), this);
                return;
            }
            ProgressHud::showSuccessWithStatus(deletedText, this);
            // After success the person leaves both the shown rows and the stored list of the tab
            // that was current when the delete was asked.
            removeByIdentifier(m_dataArray, identifi);
            updateEmptyState();
            if (m_tableView)
                m_tableView->reloadData();
            const int index = tabIndex(tag);
            // A tag that no longer matches a tab falls back to the last tab's stored list.
            removeByIdentifier(m_stored[index < 0 ? m_stored.size() - 1 : index], identifi);
        });
}

void AgentListController::didSelectRow(TableView*, const IndexPath& indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= m_dataArray.size())
        return;
    rowTapped(m_dataArray.at(indexPath.row));
}

// Reloads only for list kinds other than "0". The add screen sends this call for exactly those
// kinds, so one reload follows each confirmed addition.
void AgentListController::AddDbUserRefreshDataWithDbrReportingViewController(AddDbUserViewController*)
{
    if (m_settings.listKind != QLatin1String("0"))
        getData();
}

// Reloads only for list kind "0", the kind for which the add screen sends this call.
void AgentListController::AddDbUserRefreshResidentsDataWithEndowmentInsuranceViewController(AddDbUserViewController*)
{
    if (m_settings.listKind == QLatin1String("0"))
        getData();
}

// addUser never turns on payer mode, so this callback has nothing to do here.
void AgentListController::AddPayUserWithController(AddDbUserViewController*, const AccountInfo&,
                                                   const std::optional<QString>&, const std::optional<QStringList>&)
{
}
