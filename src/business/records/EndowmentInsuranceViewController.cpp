/*
 * A menu screen with three icon rows, each carrying a tag. Tapping a row calls pushViewWithButton
 * with that tag, which builds the matching records screen and pushes it. Tags 1 and 3 open the
 * same pension screen, set to payments ("0") or grants ("1"). Tag 2 opens the list screen in
 * reporting mode.
 */
#include "business/records/EndowmentInsuranceViewController.h"

#include "business/records/EndowmentInsurancePayListViewController.h"
#include "business/records/PaymentEndowmentViewController.h"
#include "common/FrameView.h"
#include "common/IconEntryRow.h"
#include "platform/NavigationController.h"
#include "voice/AudioPlayer.h"

namespace {

constexpr int silentClip = 18;
constexpr int rowInset = 10;
constexpr int rowHeight = 50;
constexpr int rowPitch = 60;

const QColor pageBackground(QRgb(0xE1EBF0));

// A menu row: the tag the tap reports, the icon resource path and the row title.
struct Entry {
    int tag;
    const char* icon;
    QString title;
};

const Entry entries[] = {
    {1, ":/images/paymentrecords_1.png", QStringLiteral("养老缴费记录")},
    {2, ":/images/paymentrecords_2.png", QStringLiteral("待遇审报户录")},
    {3, ":/images/paymentrecords_3.png", QStringLiteral("待遇发放户录")},
};

} // namespace

void EndowmentInsuranceViewController::viewDidLoad()
{
    setBarIsDiss(true);
    QVBasisViewController::viewDidLoad();
    initView();
}

void EndowmentInsuranceViewController::setAudioType()
{
    AudioPlayer::shareManager()->setMusicType(silentClip);
}

void EndowmentInsuranceViewController::initView()
{
    setTitleText(QStringLiteral("养老保险记录查询"));

    FrameView* body = FrameView::filling(view());
    body->setBackgroundColor(pageBackground);
    QList<IconEntryRow*> rows;
    for (const Entry& entry : entries) {
        auto* row = new IconEntryRow(QString::fromLatin1(entry.icon), entry.title, entry.tag, body);
        // Each row's tapped signal hands its tag straight to pushViewWithButton.
        connect(row, &IconEntryRow::tapped, this, &EndowmentInsuranceViewController::pushViewWithButton);
        rows.append(row);
    }
    // Rows are stacked 50 high with a 60 pitch and a 10 inset: for example, rows at y 10, 70 and
    // 130, each 20 narrower than the body.
    body->setLayoutFunction([rows](const QSize& size) {
        for (int i = 0; i < rows.size(); ++i)
            rows.at(i)->setGeometry(rowInset, rowInset + i * rowPitch, size.width() - 2 * rowInset, rowHeight);
    });
}

void EndowmentInsuranceViewController::pushViewWithButton(int tag)
{
    NavigationController* navigation = navigationController();
    // Without a navigation controller no screen is created, so nothing is left unowned.
    if (!navigation)
        return;
    ViewController* screen = nullptr;
    switch (tag) {
    case 1:
    case 3: {
        auto* records = new PaymentEndowmentViewController;
        // Tag 1 asks for payment records ("0") and tag 3 for grant records ("1").
        records->setGetType(tag == 1 ? QStringLiteral("0") : QStringLiteral("1"));
        screen = records;
        break;
    }
    case 2: {
        auto* history = new EndowmentInsurancePayListViewController;
        history->setType(QStringLiteral("2"));
        // With isPay false, the list screen asks for the reporting history instead of payment
        // records.
        history->setIsPay(false);
        screen = history;
        break;
    }
    default:
        // An unknown tag pushes nothing.
        return;
    }
    navigation->pushViewController(screen, true);
}
