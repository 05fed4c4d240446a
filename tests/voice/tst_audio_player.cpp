#include "app/SessionKeys.h"
#include "platform/AudioClipPlayer.h"
#include "platform/StorageLocation.h"
#include "platform/UserDefaults.h"
#include "support/TestEnvironment.h"
#include "voice/AudioPlayer.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

using Event = AudioClipPlayer::Event;

// "P:<resource>" for a play, "S" for a stop: short enough to compare whole sequences.
QStringList describe(const QList<Event>& events)
{
    QStringList out;
    for (const Event& event : events)
        out << (event.kind == Event::Play ? QStringLiteral("P:") + event.resource : QStringLiteral("S"));
    return out;
}

QString clipPath(const QString& clip)
{
    return QStringLiteral(":/voice/%1.mp3").arg(clip);
}

} // namespace

class TestAudioPlayer : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void clipTable_data();
    void clipTable();
    void guidanceSetting_data();
    void guidanceSetting();
    void silentTypeStopsThePreviousClip();
    void secondPlayRestartsTheClip();
    void missingClipIsSkipped();
    void realPlaybackStartsAndStops();
    void backendReadsTheClipFromAFile_data();
    void backendReadsTheClipFromAFile();
    void clipPlaysWithoutAUsableCacheFolder();
    void missingGStreamerPluginsStaySilent();
    void quitDuringAClipReadsNoFreedMemory();

private:
    std::unique_ptr<TestEnvironment> m_environment;
    QList<Event> m_events;
    AudioPlayer* m_player = nullptr;
};

void TestAudioPlayer::init()
{
    m_environment = std::make_unique<TestEnvironment>();
    m_events.clear();
    AudioClipPlayer::setRecorder([this](const Event& event) { m_events << event; });
    m_player = AudioPlayer::shareManager();
    m_player->setMusicType(0);
}

void TestAudioPlayer::cleanup()
{
    AudioClipPlayer::setRecorder({});
    AudioClipPlayer::stop();
    m_environment.reset();
}

void TestAudioPlayer::clipTable_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("clip");

    const QStringList clips = {
        "ss_main", "ss_login", "ss_password", "ss_ forget_pwd", "verify_phone_num1", "ss_add_ person",
        "ss_add_newginseng", "ss_see_paymentrecords", "apply_treatment1", "pay_record", "grant_record",
        "apply_record", "agency_auth", "processing", "passed", "unpass", "agency_pay", "has_paid", "",
        "pay_operation", "employment_payment", "employment_getment", "employment_grade", "medical_payment",
        "adduser_pay", "addpay_user_mp3", "insuranceneed_mp3",
    };
    for (int type = 0; type < clips.size(); ++type)
        QTest::addRow("type %d", type) << type << clips[type];
    QTest::newRow("negative") << -1 << "ss_main";
    QTest::newRow("above the table") << 27 << "ss_main";
    QTest::newRow("int min") << std::numeric_limits<int>::min() << "ss_main";
}

void TestAudioPlayer::clipTable()
{
    QFETCH(int, type);
    QFETCH(QString, clip);

    QCOMPARE(AudioPlayer::clipForType(type), clip);
    m_player->setMusicType(type);
    QCOMPARE(m_player->musicStr(), clip);
    QVERIFY(m_events.isEmpty());  // choosing a clip plays nothing

    if (!clip.isEmpty()) {
        QFile resource(clipPath(clip));
        QVERIFY2(resource.exists(), qPrintable(resource.fileName()));
        QVERIFY(resource.open(QIODevice::ReadOnly));
        const QByteArray head = resource.read(3);
        // An MP3 begins with an ID3 tag or an MPEG frame sync.
        QVERIFY2(head == "ID3" || (head.size() == 3 && uchar(head[0]) == 0xFF && (uchar(head[1]) & 0xE0) == 0xE0),
                 qPrintable(resource.fileName()));
    }

    m_player->play();
    const QStringList expected = clip.isEmpty() ? QStringList{"S"} : QStringList{"S", "P:" + clipPath(clip)};
    QCOMPARE(describe(m_events), expected);
}

void TestAudioPlayer::guidanceSetting_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("on");

    QTest::newRow("absent (first start)") << false << QString() << true;
    QTest::newRow("empty") << true << "" << true;
    QTest::newRow("blanks") << true << "  " << true;
    QTest::newRow("off") << true << "0" << false;
    QTest::newRow("0 with blanks around") << true << " 0 " << true;
    QTest::newRow("on") << true << "1" << true;
    QTest::newRow("other text") << true << "x" << true;
}

void TestAudioPlayer::guidanceSetting()
{
    QFETCH(bool, stored);
    QFETCH(QString, value);
    QFETCH(bool, on);

    if (stored)
        UserDefaults::standard().setValue(SessionKeys::voiceGuidance, value);
    m_player->setMusicType(1);
    m_player->play();

    QCOMPARE(m_player->isplay(), on);
    const QStringList expected = on ? QStringList{"S", "P:" + clipPath("ss_login")} : QStringList{"S"};
    QCOMPARE(describe(m_events), expected);
    QCOMPARE(AudioClipPlayer::isPlaying(), on);
}

void TestAudioPlayer::silentTypeStopsThePreviousClip()
{
    m_player->setMusicType(16);
    m_player->play();
    QVERIFY(AudioClipPlayer::isPlaying());

    m_player->setMusicType(18);
    m_player->play();

    QCOMPARE(describe(m_events), (QStringList{"S", "P:" + clipPath("agency_pay"), "S"}));
    QVERIFY(!AudioClipPlayer::isPlaying());
    QVERIFY(m_player->isplay());  // guidance stays on; the screen is just silent
}

void TestAudioPlayer::secondPlayRestartsTheClip()
{
    m_player->setMusicType(3);
    m_player->play();
    m_player->play();

    const QString play = "P:" + clipPath("ss_ forget_pwd");
    QCOMPARE(describe(m_events), (QStringList{"S", play, "S", play}));
}

void TestAudioPlayer::missingClipIsSkipped()
{
    const QString missing = clipPath("no_such_clip");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no_such_clip"));
    QVERIFY(!AudioClipPlayer::play(missing));
    QVERIFY(m_events.isEmpty());
    QVERIFY(!AudioClipPlayer::isPlaying());

    // The real player skips it too, before any multimedia is touched.
    AudioClipPlayer::setRecorder({});
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no_such_clip"));
    QVERIFY(!AudioClipPlayer::play(missing));
    QVERIFY(!AudioClipPlayer::isPlaying());
}

void TestAudioPlayer::realPlaybackStartsAndStops()
{
    // Without a sound device the backend reports errors; playback must still start and stop cleanly.
    AudioClipPlayer::setRecorder({});
    if (!AudioClipPlayer::play(clipPath("passed")))
        QSKIP("no usable multimedia backend here");
    QVERIFY(AudioClipPlayer::isPlaying());
    AudioClipPlayer::stop();
    QVERIFY(!AudioClipPlayer::isPlaying());

    m_player->setMusicType(14);
    m_player->play();
    QVERIFY(AudioClipPlayer::isPlaying());
    m_player->stop();
    QVERIFY(!AudioClipPlayer::isPlaying());
}

void TestAudioPlayer::backendReadsTheClipFromAFile_data()
{
    QTest::addColumn<QString>("before");  // what happens to the clip's file between two plays

    QTest::newRow("first play") << QString();
    QTest::newRow("file cut short") << QStringLiteral("truncate");
    QTest::newRow("a byte changed") << QStringLiteral("corrupt");
    QTest::newRow("another clip in its place") << QStringLiteral("replace");
    QTest::newRow("file removed") << QStringLiteral("remove");
}

// Under load the backend sometimes fails to decode a clip it streams from a resource, never one it
// reads from a file: it is given a private file in the app's own folders holding exactly the clip.
void TestAudioPlayer::backendReadsTheClipFromAFile()
{
    QFETCH(QString, before);
    AudioClipPlayer::setRecorder({});
    const QString clip = clipPath("passed");
    if (!AudioClipPlayer::play(clip))
        QSKIP("no usable multimedia backend here");
    const QString path = AudioClipPlayer::source().toLocalFile();
    QVERIFY2(!path.isEmpty(), qPrintable(AudioClipPlayer::source().toString()));
    if (before == QLatin1String("truncate")) {
        QVERIFY(QFile::resize(path, 100));
    } else if (before == QLatin1String("corrupt")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(file.size() / 2));
        const char byte = file.peek(1).at(0);
        QVERIFY(file.putChar(char(~byte)));
    } else if (before == QLatin1String("replace")) {
        QFile other(clipPath("unpass"));
        QFile file(path);
        QVERIFY(other.open(QIODevice::ReadOnly) && file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(other.readAll());
    } else if (before == QLatin1String("remove")) {
        QVERIFY(QFile::remove(path));
    }
    if (!before.isEmpty())
        QVERIFY(AudioClipPlayer::play(clip));

    const QUrl source = AudioClipPlayer::source();
    QVERIFY2(source.isLocalFile(), qPrintable(source.toString()));
    QVERIFY(source.toLocalFile().startsWith(m_environment->root() + QLatin1Char('/')));
    QFile file(source.toLocalFile());
    QFile resource(clip);
    QVERIFY(file.open(QIODevice::ReadOnly) && resource.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), resource.readAll());
    QCOMPARE(file.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QVERIFY(AudioClipPlayer::isPlaying());
}

void TestAudioPlayer::clipPlaysWithoutAUsableCacheFolder()
{
    // A file where the cache folder would be: the clip is then read from the resource itself.
    QFile blocker(StorageLocation::cacheDirectory());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    AudioClipPlayer::setRecorder({});
    if (!AudioClipPlayer::play(clipPath("passed")))
        QSKIP("no usable multimedia backend here");
    QCOMPARE(AudioClipPlayer::source(), QUrl(QStringLiteral("qrc:/voice/passed.mp3")));
    QVERIFY(AudioClipPlayer::isPlaying());
}

void TestAudioPlayer::missingGStreamerPluginsStaySilent()
{
    // GStreamer scans its plugin folders once per process, so the bare machine is a child run.
    QTemporaryDir bare;
    QVERIFY(bare.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("GST_PLUGIN_SYSTEM_PATH_1_0", bare.path());
    environment.insert("GST_PLUGIN_PATH_1_0", bare.path());
    environment.insert("GST_REGISTRY_1_0", bare.filePath("registry.bin"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"realPlaybackStartsAndStops"});
    QVERIFY(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
    QVERIFY2(output.contains("GStreamer elements missing"), output.constData());
}

void TestAudioPlayer::quitDuringAClipReadsNoFreedMemory()
{
    // A decoder left in the player's pipeline calls back into the player as it is torn down; once
    // the player is gone, that reads freed memory and crashes now and then. The memory checker sees
    // every such read.
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (valgrind.isEmpty())
        QSKIP("valgrind is not installed");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString log = folder.filePath(QStringLiteral("memcheck.log"));
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(valgrind, {QStringLiteral("--log-file=") + log, QStringLiteral(SHEBAO_CLIP_AT_QUIT_PATH)});
    QVERIFY(child.waitForFinished(240000));
    if (child.exitCode() == 3)
        QSKIP("no usable multimedia backend here");
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, child.readAllStandardError().constData());
    QVERIFY(child.readAllStandardOutput().contains("decoding"));
    QFile report(log);
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QString findings = QString::fromUtf8(report.readAll());
    QVERIFY2(!findings.contains(QLatin1String("Invalid read")) && !findings.contains(QLatin1String("Invalid write")),
             qPrintable(findings));
}

QTEST_MAIN(TestAudioPlayer)
#include "tst_audio_player.moc"
