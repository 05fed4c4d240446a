/*
 * A resident's first enrolment in the residents' pension scheme, built as one scrolling table. The
 * header has four document photo tiles and the name, ID and phone rows; the table's four rows open
 * pickers; the footer has two digit-only rows, two address blocks with region pickers and a
 * remark. Every edit, picker answer, upload address and ID card reading lands in m_form, which
 * submit checks before a disclaimer and a POST. An accepted enrolment under the unchanged session
 * reloads the account and asks for the payment grade, whose answer can push the payment screen.
 * m_submitting locks the form from the request until a failure reopens it.
 */
#include "business/enrolment/NewInsuranceViewController.h"

#include "account/AccountLoads.h"
#include "app/AppDelegate.h"
#include "app/ScreenFactory.h"
#include "business/enrolment/DocumentTile.h"
#include "business/enrolment/EnrolmentRows.h"
#include "business/enrolment/EnrolmentStyle.h"
#include "business/enrolment/InsuranceToldViewController.h"
#include "business/payment/PovcTableViewCell.h"
#include "business/reporting/PaymentChecks.h"
#include "common/BlockAlterView.h"
#include "common/KeyboardLift.h"
#include "common/PhotoJpeg.h"
#include "common/QVTakePhotoAction.h"
#include "common/ViewColor.h"
#include "models/KTFUtilityClass.h"
#include "models/ModelMapper.h"
#include "models/TextForm.h"
#include "platform/JpegCodec.h"
#include "platform/NavigationController.h"
#include "platform/ProgressHud.h"
#include "platform/RequestButton.h"
#include "platform/Scheduler.h"
#include "platform/Surface.h"
#include "service/GetApiHelper.h"
#include "service/HttpService.h"
#include "service/NetWorkStatusMonitor.h"
#include "service/ServiceAnswer.h"
#include "voice/AudioPlayer.h"

#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Music type handed to the audio player in setAudioType.
constexpr int formClip = 6;
// Quality handed to JpegCodec::encode for every document photo before it is uploaded.
constexpr int documentQuality = 10;
// Wait before the ID number field takes focus again, so the error notice for a wrong number shows
// first.
constexpr int refocusDelayMs = 1000;
constexpr int bottomBarHeight = 60;
constexpr int submitHeight = 40;
// Matches HeaderPanel's layout: two tile rows at y 20 and 140, each 100 high, then three 50-high
// text rows from y 260, so 260 + 150 = 410.
constexpr int panelHeight = 410;
// Starting height of the footer; its parts are placed by FooterPanel::resizeEvent.
constexpr int footerHeight = 700;
// Room kept between an edited field's top and the soft keyboard.
constexpr qreal keyboardGap = 50;

const QString screenTitle = QStringLiteral("新参保");
const QString submitTitle = QStringLiteral("提 交");
const QString cellIdentifier = QStringLiteral("cell");
// Type code of the residents' pension, sent with the payment grade query and set as the payment
// context's type.
const QString residentsPension = QStringLiteral("0");
// Status of a payment record meaning this month is paid; such a record never leads to the payment
// screen.
const QString alreadyPaid = QStringLiteral("1");

const QString noNetworkPhotoText = QStringLiteral("当前网络状态不佳，拍摄照片无效，请设置网络状态！");
const QString uploadFailedText = QStringLiteral("上传失败,请重新上传！");
const QString disclaimerTitle = QStringLiteral("用户免责申明");
const QString disclaimerText = QStringLiteral("请确保以上信息填写真实有效，如因填写信息有误导致不良后果，责任自负。");
const QString disclaimerCancel = QStringLiteral("检查信息");
const QString disclaimerConfirm = QStringLiteral("确认");
const QString submittingText = QStringLiteral("数据提交中，请等待！");
const QString enrolmentFailedText = QStringLiteral("该用户未能成功完成新参保，请检查信息！");
// Compared with the failure text of a rejected enrolment; only this text puts the focus back on
// the ID number.
const QString wrongIdNumberText = QStringLiteral("您输入的身份证号码有误，请重新输入");
const QString alreadyPaidText = QStringLiteral("本月保费已缴纳，请下个月再来！");
const QString enrolmentPath = QStringLiteral("/user/updateUserInfo");

// One title per table row. numberOfRows returns this count, and cellForRow reads the title and
// m_form.getArray() by the same row, so the order here must match that array and optionList's
// cases.
const QStringList optionTitles = {QStringLiteral("*民族"), QStringLiteral("*户口性质"), QStringLiteral("*参保群体"),
                                  QStringLiteral("婚姻状况")};
const QStringList householdsArray = {QStringLiteral("农村户口"), QStringLiteral("城镇户口")};
const QStringList typeArray = {QStringLiteral("健康农民"), QStringLiteral("重度残疾"), QStringLiteral("低保户"),
                               QStringLiteral("五保户")};
const QStringList hyArray = {QStringLiteral("已婚"), QStringLiteral("未婚"), QStringLiteral("离婚"),
                             QStringLiteral("丧偶")};

// Icon and caption of one document tile.
struct TileContent {
    const char* icon;
    const char* caption;
};
// buildHeader reads entry tag - 1 for each tag from IdCardFront to HouseholdOwnPage, so the order
// here follows those tags.
const TileContent tileContents[] = {
    {"newInsurance_image_1_03.png", "请拍摄身份证正面照"},
    {"newInsurance_image_2_03.png", "请拍摄身份证反面照"},
    {"newInsurance_image_3_03.png", "请拍摄户口簿户本页"},
    {"newInsurance_image_4_03.png", "请拍摄户口簿本人页"},
};

// The nationalities offered, from the application's resources.
QStringList loadNationalArray()
{
    // A resource that cannot be opened gives an empty list, so the nation row offers no choices.
    QFile file(QStringLiteral(":/data/nationArray.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    // Text that is not a JSON array reads as an empty array, and entries that are not strings are
    // skipped.
    for (const QJsonValue& value : QJsonDocument::fromJson(file.readAll()).array()) {
        if (value.isString())
            names.append(value.toString());
    }
    return names;
}

// Lays the header's tiles and rows out for the panel's width.
class HeaderPanel : public QWidget {
public:
    using QWidget::QWidget;
    // Filled by buildHeader in tag order; placed two to a row.
    QList<QWidget*> tiles;
    // Holds the three personal rows; placed below the tiles.
    QWidget* rows = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // Two columns with 20 px around and between them: at width 375 each tile is 157 wide, the
        // second column starts at 20 + 177 = 197, and the second row at y 140.
        const int tileWidth = width() / 2 - 30;
        for (int i = 0; i < tiles.size(); ++i) {
            const int column = i % 2;
            const int row = i / 2;
            tiles.at(i)->setGeometry(20 + column * (tileWidth + 20), 20 + row * 120, tileWidth, 100);
        }
        if (rows) {
            rows->setGeometry(0, 260, width(), 150);
            // Only TextRows made directly on rows are stacked, 50 px each, in child order, so
            // three rows fill the 150 px.
            const auto children = rows->findChildren<EnrolmentRows::TextRow*>(Qt::FindDirectChildrenOnly);
            for (int i = 0; i < children.size(); ++i)
                children.at(i)->setGeometry(0, i * 50, width(), 50);
        }
    }
};

// Lays the footer's rows, address blocks and remark out for its width.
class FooterPanel : public QWidget {
public:
    using QWidget::QWidget;
    QWidget* homeRow = nullptr;
    QWidget* zipRow = nullptr;
    QWidget* household = nullptr;
    QWidget* residence = nullptr;
    QWidget* remarkTitle = nullptr;
    QWidget* remark = nullptr;

protected:
    // All six pointers are read without a check, so they must be set before the first resize event
    // reaches the panel.
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        const int w = width();
        homeRow->setGeometry(0, 0, w, 50);
        zipRow->setGeometry(0, 50, w, 50);
        household->setGeometry(0, 100, w, EnrolmentRows::AddressBlock::blockHeight);
        residence->setGeometry(0, 302, w, EnrolmentRows::AddressBlock::blockHeight);
        // bottom() is the last pixel row, so + 1 gives the block's lower edge and the title sits
        // 10 px below it; the remark sits 5 px below the title.
        remarkTitle->setGeometry(10, residence->geometry().bottom() + 1 + 10, w - 20, 40);
        remark->setGeometry(10, remarkTitle->geometry().bottom() + 1 + 5, w - 20, 100);
    }
};

} // namespace

NewInsuranceViewController::NewInsuranceViewController(QObject* parent)
    : QVBasisViewController(parent)
{
    setObjectName(screenTitle);
}

NewInsuranceViewController::~NewInsuranceViewController()
{
    // The fields outlive this part of the screen for a moment; they must not call back into it.
    for (const QPointer<TextField>& field : m_fields) {
        if (field)
            field->setDelegate(nullptr);
    }
    // The table is told to stop asking this controller for rows and sending it selections.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

void NewInsuranceViewController::viewDidLoad()
{
    setBarIsDiss(true);
    QVBasisViewController::viewDidLoad();
    // The form is reset before the view is built, because buildFooter reads it for the region
    // labels and the field placeholders.
    initData();
    initView();
}

void NewInsuranceViewController::setAudioType()
{
    AudioPlayer::shareManager()->setMusicType(formClip);
}

void NewInsuranceViewController::popView()
{
    // Back goes to the root screen, not one step back.
    if (NavigationController* navigation = navigationController())
        navigation->popToRootViewController(true);
}

void NewInsuranceViewController::initData()
{
    m_form = EnrolmentForm();
    // The resource is read once, on the first call, and every later screen reuses the list, also
    // when it came out empty.
    static const QStringList nations = loadNationalArray();
    m_nationalArray = nations;
}

// Row is the table row; the marital row and any row not named get the marital list.
QStringList NewInsuranceViewController::optionList(int row) const
{
    switch (row) {
    case EnrolmentForm::NationRow: return m_nationalArray;
    case EnrolmentForm::HouseholdTypeRow: return householdsArray;
    case EnrolmentForm::GroupRow: return typeArray;
    default: return hyArray;
    }
}

void NewInsuranceViewController::initView()
{
    using namespace EnrolmentStyle;
    setTitleText(screenTitle);
    QWidget* screen = view();
    ViewColor::setBackground(screen, pageBackground);

    // The view lies below the bars: the container fills it.
    m_container = new QWidget(screen);
    m_container->setObjectName(QStringLiteral("container"));
    ViewColor::setBackground(m_container, pageBackground);
    auto* screenLayout = new QVBoxLayout(screen);
    screenLayout->setContentsMargins(0, 0, 0, 0);
    screenLayout->addWidget(m_container);

    m_tableView = new TableView(m_container);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setRowHeight(50);
    m_tableView->setTableHeaderView(buildHeader());
    m_tableView->setTableFooterView(buildFooter());
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // Only the user's own scrolling closes the keyboard.
    m_tableView->viewport()->installEventFilter(this);
    // A value change while no mouse button is held, such as one made by code, leaves the focus
    // where it is.
    connect(m_tableView->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (QGuiApplication::mouseButtons() != Qt::NoButton)
            allResignFirstResponder();
    });

    auto* bottomBar = new QWidget(m_container);
    bottomBar->setFixedHeight(bottomBarHeight);
    m_submitButton = new QPushButton(submitTitle, bottomBar);
    m_submitButton->setObjectName(QStringLiteral("submitButton"));
    // A push button keeps to its text's height in a layout unless told otherwise.
    m_submitButton->setFixedHeight(submitHeight);
    m_submitButton->setStyleSheet(QStringLiteral(
        "QPushButton { background: #2B7DDA; color: white; border: none; border-radius: 6px; }"
        "QPushButton:pressed { background: #1F5FA8; }"
        "QPushButton:disabled { background: #8DB6E8; }"));
    auto* barLayout = new QVBoxLayout(bottomBar);
    barLayout->setContentsMargins(10, 10, 10, 10);
    barLayout->addWidget(m_submitButton);
    connect(m_submitButton, &QPushButton::clicked, this, &NewInsuranceViewController::submit);
    RequestButton::guard(m_submitButton);

    auto* layout = new QVBoxLayout(m_container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The table takes all height left over; the bar keeps its fixed 60 px.
    layout->addWidget(m_tableView, 1);
    layout->addWidget(bottomBar);
}

QWidget* NewInsuranceViewController::buildHeader()
{
    auto* panel = new HeaderPanel;
    panel->setObjectName(QStringLiteral("documentPanel"));
    ViewColor::setBackground(panel, EnrolmentStyle::accent);
    // The table gives the panel its width.
    panel->resize(375, panelHeight);
    // One tile per document tag; each captures its own tag, so a click asks for the photo of that
    // document.
    for (int tag = EnrolmentForm::IdCardFront; tag <= EnrolmentForm::HouseholdOwnPage; ++tag) {
        const TileContent& content = tileContents[tag - 1];
        auto* tile = new DocumentTile(tag, QString::fromLatin1(content.icon), QString::fromUtf8(content.caption), panel);
        connect(tile, &QAbstractButton::clicked, this, [this, tag] { imageWithButton(tag); });
        m_tiles.append(tile);
        panel->tiles.append(tile);
    }

    auto* rows = new QWidget(panel);
    rows->setObjectName(QStringLiteral("tableViewHeadView"));
    ViewColor::setBackground(rows, Qt::white);
    const QList<QPair<QString, int>> personal = {{QStringLiteral("*姓名"), EnrolmentForm::NameTag},
                                                 {QStringLiteral("*身份证"), EnrolmentForm::IdNumberTag},
                                                 {QStringLiteral("*联系电话"), EnrolmentForm::PhoneTag}};
    // The rows are made in this order, and HeaderPanel stacks them the same way.
    for (const auto& [title, tag] : personal) {
        auto* row = new EnrolmentRows::TextRow(title, tag, rows);
        // m_fields gathers every text field of the screen: these three here, then the footer's;
        // fieldForTag and allResignFirstResponder search it.
        m_fields.append(row->field());
    }
    panel->rows = rows;
    return panel;
}

QWidget* NewInsuranceViewController::buildFooter()
{
    using EnrolmentRows::AddressBlock;
    auto* footer = new FooterPanel;
    footer->setObjectName(QStringLiteral("tableViewFootView"));
    ViewColor::setBackground(footer, EnrolmentStyle::footerBackground);
    footer->resize(375, footerHeight);

    auto* homeRow = new EnrolmentRows::TextRow(QStringLiteral("户口薄编号"), EnrolmentForm::HomeTag, footer);
    auto* zipRow = new EnrolmentRows::TextRow(QStringLiteral("邮政编码"), EnrolmentForm::ZipCodeTag, footer);
    m_fields.append(homeRow->field());
    m_fields.append(zipRow->field());

    // Each block gets a region tag for its picker button and a first field tag for its town,
    // village and address fields.
    auto* household = new AddressBlock({QStringLiteral("*户口所在地"), QStringLiteral("(*乡镇/街道)"),
                                        QStringLiteral("(*村/社区)"), QStringLiteral("(具体地址)")},
                                       householdRegionTag, EnrolmentForm::HouseholdTownTag, footer);
    auto* residence = new AddressBlock({QStringLiteral("居住地址"), QStringLiteral("(乡镇/街道)"),
                                        QStringLiteral("(村/社区)"), QStringLiteral("(具体地址)")},
                                       residenceRegionTag, EnrolmentForm::ResidenceTownTag, footer);
    // The tag given to selectAddressWith is read from the button's "tag" property, not taken from
    // the value handed to the block.
    for (AddressBlock* block : {household, residence}) {
        for (int i = 0; i < 3; ++i)
            m_fields.append(block->field(i));
        const int tag = block->regionButton()->property("tag").toInt();
        connect(block->regionButton(), &QAbstractButton::clicked, this, [this, tag] { selectAddressWith(tag); });
    }
    // The region labels start with the form's current region text and are updated when a region is
    // picked.
    m_hkszdLabel = household->regionLabel();
    m_hkszdLabel->setObjectName(QStringLiteral("hkszdLabel"));
    m_hkszdLabel->setText(m_form.hkszd);
    m_jzdzLabel = residence->regionLabel();
    m_jzdzLabel->setObjectName(QStringLiteral("jzdzLabel"));
    m_jzdzLabel->setText(m_form.zz);

    auto* remarkTitle = new QLabel(QStringLiteral("备注:"), footer);
    remarkTitle->setFont(EnrolmentStyle::systemFont(13));
    m_textView = new QPlainTextEdit(footer);
    m_textView->setObjectName(QStringLiteral("remarkView"));
    // A form's Tab moves on; the remark is a line or two, not a document.
    m_textView->setTabChangesFocus(true);
    m_textView->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 1px solid gray; border-radius: 5px; background: white; }"));
    // A plain text edit has no begin or end editing callbacks, so eventFilter turns its focus in
    // and out events into them.
    m_textView->installEventFilter(this);

    footer->homeRow = homeRow;
    footer->zipRow = zipRow;
    footer->household = household;
    footer->residence = residence;
    footer->remarkTitle = remarkTitle;
    footer->remark = m_textView;

    // buildHeader has already run, so this loop wires the header's three fields as well as the
    // footer's eight.
    for (const QPointer<TextField>& field : m_fields) {
        field->setDelegate(this);
        // A tag the form has no text value for gets no placeholder.
        if (const QString* value = m_form.textValue(field->property("tag").toInt()))
            field->setPlaceholderText(*value);
        // Every change counts, also text set by the recognition, as the field's whole text.
        TextField* raw = field;
        connect(raw, &QLineEdit::textChanged, this, [this, raw] { textFieldEditChanged(raw); });
    }
    return footer;
}

// Linear search that skips destroyed fields; null when no field carries the tag.
TextField* NewInsuranceViewController::fieldForTag(int tag) const
{
    for (const QPointer<TextField>& field : m_fields) {
        if (field && field->property("tag").toInt() == tag)
            return field;
    }
    return nullptr;
}

// Same search over the document tiles, by the tile's own tag.
DocumentTile* NewInsuranceViewController::tile(int tag) const
{
    for (const QPointer<DocumentTile>& candidate : m_tiles) {
        if (candidate && candidate->tag() == tag)
            return candidate;
    }
    return nullptr;
}

// Four rows whatever the section.
int NewInsuranceViewController::numberOfRows(TableView*, int)
{
    return optionTitles.size();
}

qreal NewInsuranceViewController::heightForRow(TableView*, const IndexPath&)
{
    return 50;
}

// A reused cell is refilled fully. QStringList::value gives an empty string past the end, so a
// shorter value list shows blank values.
TableViewCell* NewInsuranceViewController::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = qobject_cast<PovcTableViewCell*>(tableView->dequeueReusableCell(cellIdentifier));
    if (!cell)
        cell = new PovcTableViewCell(cellIdentifier);
    const QStringList values = m_form.getArray();
    cell->setNameString(optionTitles.value(indexPath.row));
    cell->setTitleString(values.value(indexPath.row));
    cell->setIsClick(true);
    return cell;
}

// The picker covers the whole view and carries the row as its tag; ReturnSelectString gets that
// row back.
void NewInsuranceViewController::didSelectRow(TableView*, const IndexPath& indexPath)
{
    allResignFirstResponder();
    const QWidget* screen = view();
    auto* picker = new MySelectPickerView(QRect(0, 0, screen->width(), screen->height()), optionList(indexPath.row),
                                          indexPath.row);
    picker->setObjectName(QStringLiteral("optionPicker"));
    picker->setDelegate(this);
    picker->show();
}

void NewInsuranceViewController::ReturnSelectString(const QString& text, int tag)
{
    // The tag is the picker's row, so the choice goes to that row's value in the form; the reload
    // shows it.
    m_form.optionValue(tag) = text;
    reloadOptions();
}

void NewInsuranceViewController::reloadOptions()
{
    if (m_tableView)
        m_tableView->reloadData();
}

void NewInsuranceViewController::selectAddressWith(int tag)
{
    allResignFirstResponder();
    const Surface* surface = Surface::current();
    // Without a current surface the picker takes the view's bounds.
    const QRect bounds = surface ? QRect(QPoint(0, 0), surface->size()) : view()->rect();
    auto* picker = new PickerView(bounds, QString(), QString(), false);
    picker->setObjectName(QStringLiteral("regionPicker"));
    picker->setDelegate(this);
    m_pickerView = picker;
    // Remembers which address block asked, for the picker's answer.
    m_picktag = tag;
    picker->show();
}

void NewInsuranceViewController::selectBtnWithprovinceName(const QString& provinceName, const QString& cityName,
                                                           const QString& countyName)
{
    // An answer while no address block is recorded is dropped.
    if (m_picktag != householdRegionTag && m_picktag != residenceRegionTag)
        return;
    const bool household = m_picktag == householdRegionTag;
    m_form.setRegion(household, provinceName, cityName, countyName);
    // The form builds the region text; a label that is already gone is skipped.
    if (QLabel* label = household ? m_hkszdLabel : m_jzdzLabel)
        label->setText(household ? m_form.hkszd : m_form.zz);
}

// The field's whole text replaces the form's value; a null field or a tag without a form value
// changes nothing.
void NewInsuranceViewController::textFieldEditChanged(TextField* field)
{
    if (QString* value = field ? m_form.textValue(field->property("tag").toInt()) : nullptr)
        *value = field->text();
}

// Only the household book number and zip code are held to digits, and only the inserted text is
// checked: "12a" is refused, while a deletion, whose replacement is empty, passes.
bool NewInsuranceViewController::textFieldShouldChangeCharacters(TextField* field, int, int, const QString& replacement)
{
    const int tag = field->property("tag").toInt();
    if (tag == EnrolmentForm::HomeTag || tag == EnrolmentForm::ZipCodeTag)
        return validateNumber(replacement);
    return true;
}

bool NewInsuranceViewController::validateNumber(const QString& text)
{
    // Only ASCII digits; full-width digits are refused.
    static const QString digits = QStringLiteral("0123456789");
    for (QChar c : text) {
        if (!digits.contains(c))
            return false;
    }
    return true;
}

void NewInsuranceViewController::textFieldDidBeginEditing(TextField* field)
{
    // Remembers the field now being edited.
    m_tf = field;
    KeyboardLift::fieldDidBeginEditingAbove(view(), field, keyboardGap);
}

void NewInsuranceViewController::textFieldDidEndEditing(TextField*)
{
    KeyboardLift::fieldDidEndEditing(view());
}

// The remark is lifted by the keyboard height, the text fields by keyboardGap.
void NewInsuranceViewController::remarkDidBeginEditing()
{
    KeyboardLift::fieldDidBeginEditing(view(), m_textView, QVKeyBoardHeight);
}

void NewInsuranceViewController::remarkDidEndEditing()
{
    // The remark reaches the form only here, when it loses focus; submit clears that focus first,
    // so the text is stored before the form is checked.
    if (m_textView)
        m_form.remarkStr = m_textView->toPlainText();
    KeyboardLift::fieldDidEndEditing(view());
}

void NewInsuranceViewController::allResignFirstResponder()
{
    for (const QPointer<TextField>& field : m_fields) {
        if (field)
            field->resignFirstResponder();
    }
    // Focus is cleared only when the remark holds it, so no stray end of editing is sent.
    if (m_textView && m_textView->hasFocus())
        m_textView->clearFocus();
}

// Events are never swallowed here: a wheel event still scrolls the table after the keyboard
// closes.
bool NewInsuranceViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (m_textView && watched == m_textView) {
        if (event->type() == QEvent::FocusIn)
            remarkDidBeginEditing();
        else if (event->type() == QEvent::FocusOut)
            remarkDidEndEditing();
    } else if (m_tableView && watched == m_tableView->viewport() && event->type() == QEvent::Wheel) {
        allResignFirstResponder();
    }
    return QVBasisViewController::eventFilter(watched, event);
}

void NewInsuranceViewController::imageWithButton(int tag)
{
    AppDelegate* app = AppDelegate::sharedApplicationDelegate();
    // Without a network the camera does not open at all.
    if (!app || !app->netIsOk()) {
        ProgressHud::showErrorWithStatus(noNetworkPhotoText, this);
        return;
    }
    // A new photo action replaces the one before; a cancelled photo does nothing.
    if (m_photoAction)
        m_photoAction->deleteLater();
    m_photoAction = new QVTakePhotoAction(this, m_container);
    m_photoAction->selectImageCompletion(
        [this, tag](const PickedImage& photo) { uploadImage(photo.uprightImage(), tag); }, [] {});
    m_photoAction->selectPhtotFromPhtotoCamera();
}

void NewInsuranceViewController::uploadImage(const QImage& image, int tag)
{
    DocumentTile* documentTile = tile(tag);
    if (!documentTile)
        return;
    // Each upload gets a number from its tile. If photo A is upload 1 and a retake B is upload 2,
    // A's late answer finds isNewestUpload(1) false and changes nothing.
    const int upload = documentTile->beginUpload(image);
    const QByteArray data = JpegCodec::encode(image, documentQuality);
    ProgressHud::show(this);
    const QPointer<DocumentTile> guardedTile(documentTile);
    HttpService::sharedService()->uploadImage(
        data, documentPhotoFileName(QDateTime::currentDateTime()), this,
        [this, guardedTile, tag, upload](const QString& address, const std::optional<NetError>& error) {
            // An older photo of the tile answering late changes nothing.
            if (!guardedTile || !guardedTile->isNewestUpload(upload)) {
                ProgressHud::dismiss(this);
                return;
            }
            // On failure the tile shows it, and the form keeps any earlier address for this
            // document.
            if (error) {
                guardedTile->uploadFailed();
                ProgressHud::showErrorWithStatus(uploadFailedText, this);
                return;
            }
            ProgressHud::dismiss(this);
            guardedTile->uploadSucceeded();
            // Only the ID card's front is read for name, number and nation, under the same upload
            // number.
            m_form.documentAddress(tag) = address;
            if (tag == EnrolmentForm::IdCardFront)
                recognise(address, upload);
        });
}

// A retake of the front while the card is being read makes this reading count for nothing.
void NewInsuranceViewController::recognise(const QString& address, int upload)
{
    GetApiHelper::uploadIdCardWithIdCardURL(address, this,
        [this, upload](const QJsonValue& answer, const std::optional<NetError>& error) {
            // Only the card on the tile now fills the form.
            const DocumentTile* front = tile(EnrolmentForm::IdCardFront);
            if (front && front->isNewestUpload(upload))
                applyRecognition(answer, error);
        });
}

void NewInsuranceViewController::applyRecognition(const QJsonValue& answer, const std::optional<NetError>& error)
{
    // No data on an error or a rejected answer; an empty object also leaves the form untouched.
    const std::optional<QJsonValue> data = ServiceAnswer::acceptedData(answer, error);
    if (!data || !data->isObject() || data->toObject().isEmpty())
        return;
    const QJsonObject card = data->toObject();
    // A value is replaced only by a text with content: a card read in part keeps the rest.
    const auto take = [&card](const QString& key, QString& value) {
        const QString text = TextForm::of(card.value(key));
        if (KTFUtilityClass::stringIsNil(text))
            value = text;
    };
    take(QStringLiteral("name"), m_form.namestr);
    take(QStringLiteral("idNumber"), m_form.idcodestr);
    take(QStringLiteral("national"), m_form.mz);
    // Fields are filled only when the value is no longer the initial one; setText fires
    // textChanged, which writes the same text back into the form.
    if (TextField* name = fieldForTag(EnrolmentForm::NameTag); name && m_form.namestr != EnrolmentForm::initialName)
        name->setText(m_form.namestr);
    if (TextField* number = fieldForTag(EnrolmentForm::IdNumberTag);
        number && m_form.idcodestr != EnrolmentForm::initialIdNumber)
        number->setText(m_form.idcodestr);
    // The nation is shown in the option rows, so they are redrawn.
    reloadOptions();
}

void NewInsuranceViewController::submit()
{
    // Ending all editing first stores the remark and closes the keyboard before the form is
    // checked.
    allResignFirstResponder();
    if (m_submitting)
        return;
    // The first failing rule is shown, and its field, when it names one, takes the focus.
    if (const std::optional<EnrolmentForm::Failure> failure = m_form.firstFailure()) {
        ProgressHud::showErrorWithStatus(failure->text, this);
        if (TextField* field = failure->focus ? fieldForTag(*failure->focus) : nullptr)
            field->becomeFirstResponder();
        return;
    }
    auto* alert = new BlockAlterView(disclaimerTitle, disclaimerText, disclaimerCancel, disclaimerConfirm, this,
                                     [this](int index) {
                                         // Only index 1 sends the enrolment; any other answer
                                         // returns to the form.
                                         if (index == 1)
                                             requestUserInfo();
                                     });
    alert->show();
}

void NewInsuranceViewController::requestUserInfo()
{
    // A second confirmation while a request runs, or after an accepted one, is ignored.
    if (m_submitting)
        return;
    m_submitting = true;
    if (m_submitButton)
        m_submitButton->setEnabled(false);
    ProgressHud::showInfoWithStatus(submittingText, this);
    AppDelegate* app = AppDelegate::sharedApplicationDelegate();
    const QPointer<NewInsuranceViewController> screen(this);
    // The enrolment carries no token and belongs to no session: its answer comes also after a logout
    // or a login meanwhile, so that an accepted one is never offered again. What follows it is for the
    // session that sent it ("no session" when sent logged out) and only while that session is current,
    // also when the form is gone: it never acts for a person who came later.
    // The person as sent, taken at the tap: what follows is for them, whatever the form holds by then.
    HttpService::sharedService()->request(
        m_form.requestParameters(), enrolmentPath, app ? static_cast<QObject*>(app) : static_cast<QObject*>(this),
        [screen, sentUnder = requestSession(), idNumber = m_form.idcodestr,
         name = m_form.namestr](const QJsonValue& answer, const std::optional<NetError>& error) {
            // The follow-ups run only for an accepted enrolment whose session is still the current
            // one, and they run even when the screen is gone.
            if (ServiceAnswer::isAccepted(answer, error) && sentUnder == requestSession()) {
                getUserOldAccountInfo(screen);
                getPayGradeWithIdNumber(idNumber, name, screen);
            }
            // Without the screen nothing is shown and the lock stays with it.
            if (screen)
                screen->enrolmentAnswered(answer, error);
        },
        HttpService::Post);
}

void NewInsuranceViewController::enrolmentAnswered(const QJsonValue& answer, const std::optional<NetError>& error)
{
    ProgressHud::dismiss(this);
    // An accepted enrolment keeps the form locked; its follow-ups started in the request's answer.
    if (!error && ServiceAnswer::isAccepted(answer)) {
        return;
    }
    // Any error or rejection unlocks the form for a corrected submission.
    endSubmission();
    const QString text = ServiceAnswer::failureText(answer, error, enrolmentFailedText);
    ProgressHud::showErrorWithStatus(text, this);
    // The failure text is matched word for word; the ID field takes focus after refocusDelayMs.
    if (text == wrongIdNumberText) {
        Scheduler::after(refocusDelayMs, this, [this] {
            if (TextField* number = fieldForTag(EnrolmentForm::IdNumberTag))
                number->becomeFirstResponder();
        });
    }
}

void NewInsuranceViewController::getUserOldAccountInfo(const QPointer<NewInsuranceViewController>& screen)
{
    // Without a session there is no account to reload.
    AppDelegate* app = AppDelegate::sharedApplicationDelegate();
    // An empty token means no session, so no account is reloaded.
    if (!app || app->token().isEmpty())
        return;
    AccountLoads::load(SessionWriter::Account::Residents, SessionWriter::current(), {},
                       AccountLoads::offerEnrolment(screen));
}

void NewInsuranceViewController::getPayGradeWithIdNumber(const QString& idNumber, const QString& userName,
                                                         const QPointer<NewInsuranceViewController>& screen)
{
    AppDelegate* app = AppDelegate::sharedApplicationDelegate();
    if (!app)
        return;
    // The session is taken when the grade is asked for and handed on with the answer.
    GetApiHelper::getInsurancePaymentWithIdNumber(idNumber, residentsPension, app->sessionScope(),
        [screen, session = requestSession(), idNumber, userName](const QJsonValue& answer, const std::optional<NetError>& error) {
            if (screen)
                screen->verificationAnswered(idNumber, userName, session, answer, error);
        });
}

// The enrolment was not accepted: the form takes a new submission. An accepted one is never sent again.
void NewInsuranceViewController::endSubmission()
{
    m_submitting = false;
    if (m_submitButton)
        m_submitButton->setEnabled(true);
}

void NewInsuranceViewController::verificationAnswered(const QString& idNumber, const QString& userName,
                                                      quint64 session, const QJsonValue& answer,
                                                      const std::optional<NetError>& error)
{
    // No answer at all reads as a bad network.
    if (ServiceAnswer::isNoAnswer(answer, error)) {
        ProgressHud::showErrorWithStatus(NetWorkStatusMonitor::networkBadMessage, this);
        return;
    }
    const std::optional<QJsonValue> data = ServiceAnswer::acceptedData(answer, error);
    if (!data) {
        const QString message = ServiceAnswer::message(answer);
        // A rejection shows the server's message only when stringIsNil passes it.
        if (KTFUtilityClass::stringIsNil(message))
            ProgressHud::showErrorWithStatus(message, this);
        return;
    }
    const std::optional<PayOrderModel> record = ModelMapper::map<PayOrderModel>(*data);
    // A record already paid this month stops here with a notice.
    if (record && record->status() == alreadyPaid) {
        ProgressHud::showInfoWithStatus(alreadyPaidText, this);
        return;
    }
    // The payment order is built from the record, also when no record could be mapped.
    const PayOrderModel order = PaymentChecks::residentsPayment(record);

    PaymentContext context;
    context.type = residentsPension;
    context.userName = userName;
    context.pom = order;
    AgentUserModel payer;
    payer.setIdNumber(idNumber);
    context.aum = payer;
    // The payment screen is pushed under the session taken when the grade was asked for.
    pushInAnswer(session, ScreenFactory::paymentOperation(context));
}
