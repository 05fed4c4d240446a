/*
 * Shows either one insurance type's payment records with their totals or the monthly reporting
 * states, depending on isPay. viewDidLoad builds a single RecordsListView holding a waiting page,
 * then getData starts one request. Its reply becomes a RecordsAnswer, and answered ends the
 * progress display and shows the finished page. isPay and type must be set before viewDidLoad,
 * because the title, the clip, the empty text, the request and the page kind all read them.
 */
#include "business/records/EndowmentInsurancePayListViewController.h"

#include "business/records/RecordsAnswer.h"
#include "business/records/RecordsListView.h"
#include "business/records/RecordsPage.h"
#include "common/FrameView.h"
#include "service/GetApiHelper.h"
#include "voice/AudioPlayer.h"

#include <QDate>

namespace {

constexpr int paymentClip = 20;
constexpr int reportingClip = 11;

const QColor pageBackground(QRgb(0xE1EBF0));

} // namespace

void EndowmentInsurancePayListViewController::viewDidLoad()
{
    setBarIsDiss(true);
    QVBasisViewController::viewDidLoad();
    // initView runs first so the list exists when the answer arrives.
    initView();
    getData();
}

void EndowmentInsurancePayListViewController::setAudioType()
{
    AudioPlayer::shareManager()->setMusicType(m_isPay ? paymentClip : reportingClip);
}

QString EndowmentInsurancePayListViewController::emptyText() const
{
    return m_isPay ? QStringLiteral("您此账号还未进行过缴费！") : QStringLiteral("您此账号还未进行过待遇审报！");
}

void EndowmentInsurancePayListViewController::initView()
{
    setTitleText(m_isPay ? QStringLiteral("医疗保险缴费记录") : QStringLiteral("待遇审报记录"));

    FrameView* body = FrameView::filling(view());
    body->setBackgroundColor(pageBackground);
    auto* list = new RecordsListView({QColor(), true}, body);
    m_listView = list;
    body->setLayoutFunction([list](const QSize& size) { list->setGeometry(QRect(QPoint(0, 0), size)); });
    // The waiting page reserves as many header lines as the finished page brings: two for the
    // payment totals, one for the month's state.
    list->showPage(RecordsPage::waiting(m_isPay ? 2 : 1, emptyText()));
}

void EndowmentInsurancePayListViewController::getData()
{
    // One request, so the display goes on its single answer.
    m_progress.begin(1);
    auto completion = [this](const QJsonValue& answer, const std::optional<NetError>& error) {
        answered(RecordsAnswer::read(answer, error));
    };
    if (m_isPay)
        GetApiHelper::getPayPensionListWithInsuranceType(m_type, this, completion);
    else
        GetApiHelper::getPayHistory(this, completion);
}

void EndowmentInsurancePayListViewController::answered(const RecordsAnswer& answer)
{
    // The progress display finishes before the list check, so it ends even if the list widget is
    // already gone and the QPointer reads null.
    m_progress.finish(answer);
    if (!m_listView)
        return;
    if (!answer.isAccepted())
        m_listView->showPage(RecordsPage::failed(answer.failureText()));
    else if (m_isPay)
        m_listView->showPage(RecordsPage::payments(answer.data(), emptyText()));
    else
        m_listView->showPage(RecordsPage::monthlyReports(
            answer.data(), QDate::currentDate().toString(QStringLiteral("yyyy")), emptyText()));
}
