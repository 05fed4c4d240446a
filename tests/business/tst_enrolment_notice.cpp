/*
 * Checks the enrolment notice screen: which stretch of a card's text
 * NoticeCardView::highlightRange picks, that only that stretch is orange while the rest stays
 * grey, that the enrol button opens the form only while consent is ticked, that backing out of the
 * form lands on the root screen, and that a narrow screen makes the cards taller. init gives each
 * test a fresh AppHarness and an empty ProgressHud history. Most tests reach the screen through
 * openNotice, which pushes it and waits for the harness to settle before looking it up.
 */
#include "app/AppDelegate.h"
#include "app/ScreenFactory.h"
#include "business/enrolment/InsuranceToldViewController.h"
#include "business/enrolment/NewInsuranceViewController.h"
#include "business/enrolment/NoticeCardView.h"
#include "platform/NavigationController.h"
#include "platform/ProgressHud.h"
#include "support/AppHarness.h"

#include <QAbstractButton>
#include <QTest>
#include <QTextBlock>
#include <memory>

namespace {

// The Info HUD text that consent expects whenever the enrol button is pressed with consent
// unticked.
const QString notAcceptedText = QStringLiteral("请阅读参保须知，并同意参保条款！");
const QColor grey(0x9E, 0x9E, 0x9E);
const QColor orange(255, 127, 0);

// The foreground of each position of a card's text.
QList<QColor> colours(const NoticeCardView* card)
{
    // One entry per character of each fragment, so the list lines up index for index with the
    // card's plain text; "ab\nc" in two blocks gives four entries: two colours, an invalid one for
    // the break, then one colour.
    QList<QColor> result;
    for (QTextBlock block = card->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            for (int i = 0; i < fragment.length(); ++i)
                result.append(fragment.charFormat().foreground().color());
        }
        // A line feed is the end of a block and has no colour of its own.
        if (block.next().isValid())
            result.append(QColor());
    }
    return result;
}

} // namespace

// Each private slot is one QTest case, and each _data slot feeds rows to the slot of the same
// name.
class tst_EnrolmentNotice : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void highlightFoundInText_data();
    void highlightFoundInText();
    void onlyGradesAreColoured();
    void consent_data();
    void consent();
    void formBackReturnsToRoot();
    void narrowScreenWrapsLonger();
    void screenshot();

private:
    InsuranceToldViewController* openNotice();

    // init makes a new harness for every test and cleanup drops it; narrowScreenWrapsLonger resets
    // it early, which turns cleanup's reset into a no-op.
    std::unique_ptr<AppHarness> h;
};

void tst_EnrolmentNotice::init()
{
    h = std::make_unique<AppHarness>();
    ProgressHud::resetHistory();
}

void tst_EnrolmentNotice::cleanup()
{
    h.reset();
}

InsuranceToldViewController* tst_EnrolmentNotice::openNotice()
{
    h->push(ScreenFactory::enrolmentNotice());
    // Settling first lets the push finish, so topScreenAs sees the notice; callers check the
    // result for null.
    AppHarness::settle();
    return h->topScreenAs<InsuranceToldViewController>();
}

void tst_EnrolmentNotice::highlightFoundInText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");

    // Rows give the expected start and length, or -1 when no range may be found; in "a grade more"
    // the line feeds sit at 3 and 23, so the range runs 3 through 3 + 21 - 1 = 23.
    QTest::newRow("the grades") << InsuranceToldViewController::gradesText << 21 << 78;
    QTest::newRow("a grade more") << QStringLiteral("标准：\n·100元 \n·200元 ·3000元\n13个档次。") << 3 << 21;
    // The range may end at the last character: 3 + 6 - 1 = 8, the final index of this 9-character
    // text.
    QTest::newRow("amounts at the end") << QStringLiteral("标准：\n·100元") << 3 << 6;
    QTest::newRow("no amounts") << InsuranceToldViewController::conditionsText << -1 << 0;
}

void tst_EnrolmentNotice::highlightFoundInText()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    const auto range = NoticeCardView::highlightRange(text);
    if (start < 0) {
        QVERIFY(!range);
        return;
    }
    QVERIFY(range);
    QCOMPARE(range->first, start);
    QCOMPARE(range->second, length);
    // The range runs from a line feed through a line feed (or the end of the text).
    QCOMPARE(text.at(start), QLatin1Char('\n'));
    // Inclusive index of the range's last character.
    const int last = start + length - 1;
    QVERIFY(last == text.size() - 1 || text.at(last) == QLatin1Char('\n'));
}

void tst_EnrolmentNotice::onlyGradesAreColoured()
{
    InsuranceToldViewController* notice = openNotice();
    QVERIFY(notice);
    auto* conditions = notice->view()->findChild<NoticeCardView*>(QStringLiteral("参保条件"));
    auto* grades = notice->view()->findChild<NoticeCardView*>(QStringLiteral("参保档次"));
    QVERIFY(conditions && grades);

    for (const QColor& colour : colours(conditions)) {
        if (colour.isValid())
            QCOMPARE(colour, grey);
    }

    const QList<QColor> gradeColours = colours(grades);
    // The counts match because colours gives one entry per character and one per line break, just
    // as the plain text does.
    QCOMPARE(gradeColours.size(), InsuranceToldViewController::gradesText.size());
    for (int i = 0; i < gradeColours.size(); ++i) {
        if (!gradeColours.at(i).isValid())
            continue;
        // Orange is expected only inside the range from the first highlight row (start 21, length
        // 78); break entries were skipped above.
        const bool amount = i >= 21 && i < 21 + 78;
        QCOMPARE(gradeColours.at(i), amount ? orange : grey);
    }
}

void tst_EnrolmentNotice::consent_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<bool>("opensForm");

    // Each tick toggles consent, so two ticks end unticked and the form must not open.
    QTest::newRow("unticked") << 0 << false;
    QTest::newRow("ticked") << 1 << true;
    QTest::newRow("ticked and unticked") << 2 << false;
}

void tst_EnrolmentNotice::consent()
{
    QFETCH(int, ticks);
    QFETCH(bool, opensForm);
    InsuranceToldViewController* notice = openNotice();
    QVERIFY(notice);
    QCOMPARE(notice->tag(), 1);
    for (int i = 0; i < ticks; ++i)
        h->click(QStringLiteral("consentButton"));
    h->click(QStringLiteral("我要参保"));
    AppHarness::settle();
    if (opensForm) {
        QTRY_VERIFY(h->topScreenAs<NewInsuranceViewController>());
        // On success the not-accepted HUD must never have been shown.
        QVERIFY(!ProgressHud::history().contains({ProgressHud::Style::Info, notAcceptedText}));
    } else {
        QCOMPARE(h->topScreen(), notice);
        QVERIFY(ProgressHud::history().contains({ProgressHud::Style::Info, notAcceptedText}));
    }
}

void tst_EnrolmentNotice::formBackReturnsToRoot()
{
    // The root is taken before the notice is pushed.
    ViewController* root = h->topScreen();
    InsuranceToldViewController* notice = openNotice();
    QVERIFY(notice);
    h->click(QStringLiteral("consentButton"));
    h->click(QStringLiteral("我要参保"));
    QTRY_VERIFY(h->topScreenAs<NewInsuranceViewController>());
    AppHarness::settle();
    h->click(QStringLiteral("backButton"));
    // Back from the form goes past the notice to the root screen.
    QTRY_COMPARE(h->topScreen(), root);
}

void tst_EnrolmentNotice::narrowScreenWrapsLonger()
{
    // Pushes a fresh notice into the given harness and returns the conditions card's height and
    // the grades card's top edge.
    auto cardHeights = [](AppHarness& harness) {
        harness.push(new InsuranceToldViewController);
        AppHarness::settle();
        QWidget* view = harness.topScreen()->view();
        return QPair<int, int>(view->findChild<NoticeCardView*>(QStringLiteral("参保条件"))->height(),
                               view->findChild<NoticeCardView*>(QStringLiteral("参保档次"))->y());
    };
    const QPair<int, int> wide = cardHeights(*h);
    // The default harness is destroyed before the narrow one is built, so only one app exists at a
    // time.
    h.reset();
    AppHarness narrow(QSize(320, 568));
    const QPair<int, int> narrowCards = cardHeights(narrow);
    QVERIFY2(narrowCards.first > wide.first, qPrintable(QStringLiteral("%1 vs %2").arg(narrowCards.first).arg(wide.first)));
    QVERIFY(narrowCards.second > wide.second);
}

void tst_EnrolmentNotice::screenshot()
{
    QVERIFY(openNotice());
    // The harness runs on by 3000 before the capture.
    h->advance(3000);
    QVERIFY(h->screenshot(QStringLiteral("enrolment_notice")));
}

QTEST_MAIN(tst_EnrolmentNotice)
#include "tst_enrolment_notice.moc"
