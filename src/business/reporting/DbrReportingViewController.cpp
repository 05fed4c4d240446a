/*
 * Specialises the shared agent list for treatment reporting: reportingSettings supplies the four
 * review tabs and their texts, and the base class calls back into titleForType, rowTapped and
 * secondBarAction. A row tap opens a MarkCamera, and the picked photo goes to a
 * CertificationImageViewController. When this screen is that upload's delegate, its refresh call
 * reloads the lists through getData. The second bar button runs goReporting, which checks the
 * signed-in user's accounts and level before asking for their own state and pushing the results
 * screen, with m_stateQuery keeping one state query in flight at a time.
 */
#include "business/reporting/DbrReportingViewController.h"

#include "app/AppDelegate.h"
#include "business/enrolment/NewInsuranceViewController.h"
#include "certification/CertificationImageViewController.h"
#include "certification/CertificationResultsViewController.h"
#include "certification/MarkCamera.h"
#include "models/TextForm.h"
#include "platform/ProgressHud.h"
#include "service/GetApiHelper.h"
#include "service/NetWorkStatusMonitor.h"
#include "service/ServiceAnswer.h"

#include <QJsonObject>

namespace {

constexpr int pendingTag = 100;
// The 未通过 tab: outside isDsb() only its rows open the camera, and its uploads do not report back
// to this screen.
constexpr int failedTag = 103;
// The user level that goReporting requires on both roads, compared with the residents' account
// level.
const QString recipientLevel = QStringLiteral("1");
const QString stateRefusedText = QStringLiteral("获取审报状态失败，请稍后再试！");

// Tags run 100 to 103 in tab order, each status word is sent as "status", and listKind "1" asks
// for the persons reported for. Only an empty search answer sets the search's empty text, and only
// the container takes the page colour.
AgentListSettings reportingSettings()
{
    AgentListSettings settings;
    settings.listKind = QStringLiteral("1");
    settings.tabs = {
        {100, QStringLiteral("待审报"), QStringLiteral("代办"), QStringLiteral("您没有“待审报”人员，点右上方的“＋”去添加吧！"), 12},
        {101, QStringLiteral("审核中"), QStringLiteral("待审"), QStringLiteral("您当前代审报人员中没有“审核中”状态人员！"), 13},
        {102, QStringLiteral("已通过"), QStringLiteral("通过"), QStringLiteral("您当前代审报人员中没有“已通过”状态人员！"), 14},
        {103, QStringLiteral("未通过"), QStringLiteral("未通过"), QStringLiteral("您当前代审报人员中没有“未通过”状态人员！"), 15},
    };
    settings.searchEmptyText = QStringLiteral("未搜索到人员信息，快去添加吧！");
    settings.searchAlwaysSetsEmptyText = false;
    settings.appearClip = 12;
    settings.addIconX = 20;
    settings.tintsWholePage = false;
    return settings;
}

} // namespace

DbrReportingViewController::DbrReportingViewController(QObject* parent)
    : AgentListController(reportingSettings(), parent)
{
}

QString DbrReportingViewController::titleForType() const
{
    // Only types "0" and "1" have a title; any other type leaves the title empty.
    if (type() == QLatin1String("0"))
        return QStringLiteral("养老保险待遇审报");
    if (type() == QLatin1String("1"))
        return QStringLiteral("灵活就业保险待遇审报");
    return {};
}

void DbrReportingViewController::rowTapped(const AgentUserModel& person)
{
    // Under isDsb() a row of any tab is photographed and the upload reports back, so this list
    // reloads after it; otherwise only the failed tab reacts and taps on the other tabs do
    // nothing.
    if (isDsb())
        takePhoto(person, true);
    else if (tag() == failedTag)
        takePhoto(person, false);
}

void DbrReportingViewController::takePhoto(const AgentUserModel& person, bool toldOfUpload)
{
    // A camera left from an earlier tap is released later rather than at once, and m_markCamera
    // then points only at the new one, which markCamera() returns.
    if (m_markCamera)
        m_markCamera->deleteLater();
    m_markCamera = new MarkCamera;
    m_markCamera->addBackgroundImgaeView();
    presentViewController(m_markCamera, true);
    // The second callback passed does nothing.
    m_markCamera->selectImageCompletion(
        [this, person, toldOfUpload](const PickedImage& photo) {
            // An accepted upload from the failed tab leaves the lists as they are until the next load.
            auto* upload = new CertificationImageViewController;
            upload->setImage(photo.uprightImage());
            upload->setAum(person);
            if (toldOfUpload)
                upload->setDelegate(this);
            push(upload);
        },
        [] {});
}

void DbrReportingViewController::ReportingRefreshDataWithDbrReportingViewController(CertificationImageViewController*)
{
    // The upload's delegate call reloads through the base class's getData, which, like every load,
    // returns to the first tab.
    getData();
}

void DbrReportingViewController::goReporting()
{
    const AppDelegate* app = AppDelegate::sharedApplicationDelegate();
    // Without an application delegate the button does nothing.
    if (!app)
        return;
    // A missing user or account gives an empty id number or level; an empty level never equals
    // recipientLevel, so it is refused below.
    const QString ownNumber = app->userInfo() ? app->userInfo()->idNumber() : QString();
    const QString level = app->accountInfo() ? app->accountInfo()->userLevel() : QString();
    if (type() == QLatin1String("0")) {
        // A residents' user without an account is offered enrolment instead of a refusal.
        if (!app->accountInfo()) {
            addNewUser();
            return;
        }
        if (level != recipientLevel) {
            ProgressHud::showInfoWithStatus(QStringLiteral("您不是居民待遇审报人员，不能使用此功能！"), this);
            return;
        }
    } else {
        if (!app->employmentAccountInfo()) {
            ProgressHud::showInfoWithStatus(QStringLiteral("您当前账户没有灵活就业养老保险信息，请与相关单位核实！"), this);
            return;
        }
        // The flexible-employment road is open to those whose residents' pension account says
        // they draw a pension.
        if (level != recipientLevel) {
            ProgressHud::showInfoWithStatus(QStringLiteral("您不是灵活就业待遇审报人员，不能使用此功能！"), this);
            return;
        }
    }
    requestOwnState(ownNumber);
}

void DbrReportingViewController::requestOwnState(const QString& idNumber)
{
    // A tap while a state query is waiting is dropped, so at most one answer pushes a results
    // screen.
    if (m_stateQuery.isWaiting())
        return;
    m_stateQuery.begin();
    // The session is read when the query starts and handed to pushInAnswer with the results, not
    // read when the answer arrives.
    const quint64 session = requestSession();
    GetApiHelper::getUserImageWithIdNumber(idNumber, this,
        [this, session](const QJsonValue& answer, const std::optional<NetError>& error) {
            // The wait ends before any branch, so a failed or refused answer lets the next tap
            // query again.
            m_stateQuery.end();
            if (ServiceAnswer::isNoAnswer(answer, error)) {
                ProgressHud::showErrorWithStatus(NetWorkStatusMonitor::networkBadMessage, this);
                return;
            }
            const QJsonObject result = answer.toObject();
            const QJsonValue data = result.value(QStringLiteral("data"));
            // A refusal opens the result page only with a state to show.
            if (!TextForm::equals(result.value(QStringLiteral("resultCode")), QStringLiteral("0")) && !data.isObject()) {
                const QString message = TextForm::of(result.value(QStringLiteral("message")));
                ProgressHud::showErrorWithStatus(message.isEmpty() ? stateRefusedText : message, this);
                return;
            }
            // An accepted answer reaches here with whatever its "data" holds, and so does a
            // refused one whose "data" is an object.
            auto* results = new CertificationResultsViewController;
            results->setDataDic(data);
            pushInAnswer(session, results);
        });
}

void DbrReportingViewController::addNewUser()
{
    // The lambda builds the screen, so it exists only once offerEnrolment calls it.
    offerEnrolment([] { return new NewInsuranceViewController; });
}
