#include "app/SessionKeys.h"
#include "platform/AudioClipPlayer.h"
#include "platform/LocalResourceCopy.h"
#include "platform/Scheduler.h"
#include "platform/StorageLocation.h"
#include "platform/UserDefaults.h"
#include "support/TestEnvironment.h"
#include "voice/AudioPlayer.h"

#include <QFile>
#include <QMediaPlayer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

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

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// What the app must leave as it found it: whether it is a link, its mode and owner (a link's
// target's), and what it holds.
QString snapshot(const QString& path)
{
    const QFileInfo info(path);
    const QStringList entries =
        QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return QStringLiteral("link %1 mode %2 owner %3 [%4]")
        .arg(info.isSymLink())
        .arg(uint(info.permissions()), 0, 16)
        .arg(info.ownerId())
        .arg(entries.join(u','));
}

// Counts the player's "playing it again" lines while it lives, and passes every other line on.
int announcements = 0;

class AnnouncementCounter {
public:
    AnnouncementCounter() { s_next = qInstallMessageHandler(count); }
    ~AnnouncementCounter() { qInstallMessageHandler(s_next); }

private:
    static void count(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (message.startsWith(QLatin1String("AudioClipPlayer: "))
            && message.endsWith(QLatin1String(" ended as it began; playing it again")))
            ++announcements;
        else
            s_next(type, context, message);
    }
    static inline QtMessageHandler s_next = nullptr;
};

constexpr QFileDevice::Permissions kOwnerReadWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerAll = kOwnerReadWrite | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kModeBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner
    | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
    | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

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
    void clipPlaysWithoutAUsableCacheFolder_data();
    void clipPlaysWithoutAUsableCacheFolder();
    void foldersTheCopierMakesAreOwnerOnly();
    void readerOfAnOlderCopyKeepsItWhole();
    void clipThatEndedAtOnceIsPlayedAgain_data();
    void clipThatEndedAtOnceIsPlayedAgain();
    void replayIsHeardToItsEnd();
    void clipThatNeitherEndsNorFailsIsGivenUp_data();
    void clipThatNeitherEndsNorFailsIsGivenUp();
    void missingGStreamerPluginsStaySilent();
    void quitDuringAClipReadsNoFreedMemory();
    void quitLeavesTheSoundServerConnectionToTheSystem();

private:
    static bool useRealPlayer();

    std::unique_ptr<TestEnvironment> m_environment;
    QList<Event> m_events;
    AudioPlayer* m_player = nullptr;
};

// Switches to the real player and makes its backend; false where no backend is usable. The cache
// folder is left as it was before.
bool TestAudioPlayer::useRealPlayer()
{
    AudioClipPlayer::setRecorder({});
    const bool usable = AudioClipPlayer::play(clipPath("passed")) && qApp->findChild<QMediaPlayer*>();
    AudioClipPlayer::stop();
    QDir(StorageLocation::cacheDirectory()).removeRecursively();
    return usable;
}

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
    QTest::newRow("open to others") << QStringLiteral("loosen");
    QTest::newRow("a link to a file of the user's") << QStringLiteral("link");
    QTest::newRow("a link to nowhere") << QStringLiteral("dangling");
}

// Under load the backend sometimes fails to decode a clip it streams from a resource, never one it
// reads from a file: it is given a private file in the app's own folders holding exactly the clip.
void TestAudioPlayer::backendReadsTheClipFromAFile()
{
    QFETCH(QString, before);
    QTemporaryDir outside;
    QVERIFY(outside.isValid());
    const QString notes = outside.filePath(QStringLiteral("notes.txt"));
    const QByteArray notesBytes = "the user's own notes\n";
    QVERIFY(writeFile(notes, notesBytes));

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
        QVERIFY(writeFile(path, readAll(clipPath("unpass"))));
    } else if (before == QLatin1String("remove")) {
        QVERIFY(QFile::remove(path));
    } else if (before == QLatin1String("loosen")) {
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0666) == 0);
    } else if (before == QLatin1String("link")) {
        QVERIFY(QFile::remove(path) && QFile::link(notes, path));
    } else if (before == QLatin1String("dangling")) {
        QVERIFY(QFile::remove(path) && QFile::link(outside.filePath(QStringLiteral("nowhere.mp3")), path));
    }
    if (!before.isEmpty())
        QVERIFY(AudioClipPlayer::play(clip));

    const QUrl source = AudioClipPlayer::source();
    QVERIFY2(source.isLocalFile(), qPrintable(source.toString()));
    QVERIFY(source.toLocalFile().startsWith(m_environment->root() + QLatin1Char('/')));
    const QFileInfo info(source.toLocalFile());
    QVERIFY(info.isFile() && !info.isSymLink());
    QCOMPARE(info.permissions() & kModeBits, kOwnerReadWrite);
    QCOMPARE(readAll(info.filePath()), readAll(clip));
    QVERIFY(AudioClipPlayer::isPlaying());
    // Nothing outside the app's folders was written or made.
    QCOMPARE(QDir(outside.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("notes.txt")});
    QCOMPARE(readAll(notes), notesBytes);
}

void TestAudioPlayer::clipPlaysWithoutAUsableCacheFolder_data()
{
    QTest::addColumn<QString>("cache");      // what stands where the cache folder goes
    QTest::addColumn<QString>("resources");  // what stands where the copies' folder in it goes

    QTest::newRow("a file in its place") << "file" << "";
    QTest::newRow("others may write into it") << "0777" << "";
    QTest::newRow("its group may write into it") << "0770" << "";
    QTest::newRow("another user's") << "another user's" << "";
    QTest::newRow("its copies' folder open to others") << "0700" << "0757";
    QTest::newRow("its copies' folder a link") << "0700" << "link";
}

// The clip is then read from the resource itself, and what stands there is left as it is.
void TestAudioPlayer::clipPlaysWithoutAUsableCacheFolder()
{
    QFETCH(QString, cache);
    QFETCH(QString, resources);
    if (cache == QLatin1String("another user's") && geteuid() != 0)
        QSKIP("only root gives a folder to another user");
    if (!useRealPlayer())
        QSKIP("no usable multimedia backend here");

    QTemporaryDir outside;
    QVERIFY(outside.isValid());
    const auto place = [](const QString& path, const QString& what) {
        const QByteArray name = QFile::encodeName(path);
        if (what == QLatin1String("file"))
            return writeFile(path, "not a folder");
        if (what == QLatin1String("another user's"))
            return ::mkdir(name.constData(), 0700) == 0 && ::chown(name.constData(), 65534, 65534) == 0;
        return ::mkdir(name.constData(), 0700) == 0 && ::chmod(name.constData(), what.toUInt(nullptr, 8)) == 0;
    };
    const QString cacheFolder = StorageLocation::cacheDirectory();
    const QString copiesFolder = cacheFolder + QStringLiteral("/resources");
    QStringList watched{cacheFolder};
    QVERIFY(place(cacheFolder, cache));
    if (resources == QLatin1String("link")) {
        QVERIFY(QFile::link(outside.path(), copiesFolder));
        watched << copiesFolder;
    } else if (!resources.isEmpty()) {
        QVERIFY(place(copiesFolder, resources));
        watched << copiesFolder;
    }
    QStringList before;
    for (const QString& path : watched)
        before << snapshot(path);

    // Said once, not on every play.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(StorageLocation|LocalResourceCopy):")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^LocalResourceCopy: the cache folder .* cannot be used")));
    for (int play = 0; play < 2; ++play) {
        QVERIFY(AudioClipPlayer::play(clipPath("passed")));
        QCOMPARE(AudioClipPlayer::source(), QUrl(QStringLiteral("qrc:/voice/passed.mp3")));
        QVERIFY(AudioClipPlayer::isPlaying());
    }
    for (int i = 0; i < watched.size(); ++i)
        QCOMPARE(snapshot(watched.at(i)), before.at(i));
}

void TestAudioPlayer::foldersTheCopierMakesAreOwnerOnly()
{
    // The usual umask would leave a folder made the plain way open to everyone's reading.
    const mode_t umaskBefore = ::umask(022);
    const QString copy = LocalResourceCopy::pathFor(clipPath("passed"));
    ::umask(umaskBefore);
    const QString cacheFolder = StorageLocation::cacheDirectory();
    QCOMPARE(copy, cacheFolder + QStringLiteral("/resources/voice-passed.mp3"));
    QCOMPARE(QFileInfo(cacheFolder).permissions() & kModeBits, kOwnerAll);
    QCOMPARE(QFileInfo(cacheFolder + QStringLiteral("/resources")).permissions() & kModeBits, kOwnerAll);
}

// Another instance of the app may be reading the copy while this one writes it again.
void TestAudioPlayer::readerOfAnOlderCopyKeepsItWhole()
{
    const QString clip = clipPath("passed");
    const QString path = LocalResourceCopy::pathFor(clip);
    QVERIFY(!path.isEmpty());
    const QByteArray older = readAll(clipPath("unpass"));
    QVERIFY(writeFile(path, older));
    QFile reader(path);
    QVERIFY(reader.open(QIODevice::ReadOnly));

    QCOMPARE(LocalResourceCopy::pathFor(clip), path);
    QCOMPARE(reader.readAll(), older);
    QCOMPARE(readAll(path), readAll(clip));
}

void TestAudioPlayer::clipThatEndedAtOnceIsPlayedAgain_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("announced");  // "playing it again" lines
    QTest::addColumn<int>("replays");    // starts the player made on its own
    QTest::addColumn<QString>("holds");  // the clip the backend is left with; empty for none

    // "play <clip>"; "early": the backend reports the clip's end as it begins; "heard": it reports
    // it once the clip's length has passed; "stop"; "turn": what was queued runs.
    const QString unpass = QStringLiteral("play unpass");
    const QString other = QStringLiteral("play ss_password");
    QTest::newRow("heard to its end") << QStringList{unpass, "heard", "turn"} << 0 << 0 << "unpass";
    QTest::newRow("ended at once") << QStringList{unpass, "early", "turn"} << 1 << 1 << "unpass";
    QTest::newRow("its replay ended at once too")
        << QStringList{unpass, "early", "turn", "early", "turn"} << 1 << 1 << "unpass";
    QTest::newRow("the next play ended at once too")
        << QStringList{unpass, "early", "turn", other, "early", "turn"} << 2 << 2 << "ss_password";
    QTest::newRow("stopped in the same turn") << QStringList{unpass, "early", "stop", "turn"} << 1 << 0 << "";
    QTest::newRow("another clip played in the same turn")
        << QStringList{unpass, "early", other, "turn"} << 1 << 0 << "ss_password";
    QTest::newRow("the same clip played in the same turn")
        << QStringList{unpass, "early", unpass, "turn"} << 1 << 0 << "unpass";
}

// On a busy machine the backend now and then ends a clip as it begins. A damaged file cannot make
// that happen, so the backend's report is made here; the player's clock is the test's.
void TestAudioPlayer::clipThatEndedAtOnceIsPlayedAgain()
{
    QFETCH(QStringList, steps);
    QFETCH(int, announced);
    QFETCH(int, replays);
    QFETCH(QString, holds);
    if (!useRealPlayer())
        QSKIP("no usable multimedia backend here");
    auto* backend = qApp->findChild<QMediaPlayer*>();
    bool reporting = false;
    int endsOfItsOwn = 0;
    QObject watch;
    connect(backend, &QMediaPlayer::mediaStatusChanged, &watch, [&](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia && !reporting)
            ++endsOfItsOwn;
    });

    // The backend may still end a clip at once by itself, which the player rightly answers: such a
    // run says nothing of these steps and is run again.
    for (int run = 1;; ++run) {
        AudioClipPlayer::stop();
        QCoreApplication::sendPostedEvents(backend, QEvent::MetaCall);
        endsOfItsOwn = 0;
        announcements = 0;
        QSignalSpy states(backend, &QMediaPlayer::playbackStateChanged);
        int plays = 0;
        {
            const AnnouncementCounter counter;
            for (const QString& step : steps) {
                if (step.startsWith(QLatin1String("play "))) {
                    QVERIFY(AudioClipPlayer::play(clipPath(step.mid(5))));
                    ++plays;
                } else if (step == QLatin1String("early") || step == QLatin1String("heard")) {
                    QVERIFY(QTest::qWaitFor([backend] { return backend->duration() > 0; }, 30000));
                    if (step == QLatin1String("heard"))
                        Scheduler::advance(int(backend->duration()));
                    reporting = true;
                    emit backend->mediaStatusChanged(QMediaPlayer::EndOfMedia);
                    reporting = false;
                } else if (step == QLatin1String("stop")) {
                    AudioClipPlayer::stop();
                } else if (step == QLatin1String("turn")) {
                    QCoreApplication::sendPostedEvents(backend, QEvent::MetaCall);
                }
            }
        }
        if (endsOfItsOwn > 0) {
            if (run == 5)
                QSKIP("the backend kept ending clips at once by itself");
            continue;
        }
        QCOMPARE(announcements, announced);
        const auto starts = std::count_if(states.cbegin(), states.cend(), [](const QList<QVariant>& arguments) {
            return arguments.at(0).value<QMediaPlayer::PlaybackState>() == QMediaPlayer::PlayingState;
        });
        QCOMPARE(int(starts) - plays, replays);
        break;
    }
    const QUrl source = AudioClipPlayer::source();
    if (holds.isEmpty())
        QVERIFY2(source.isEmpty(), qPrintable(source.toString()));
    else
        QVERIFY2(source.fileName().endsWith(QLatin1Char('-') + holds + QLatin1String(".mp3")),
                 qPrintable(source.toString()));
}

// The test's clock stands still, so each end of a clip looks like one at once and the clip is played
// again. Rewound in place after its end, the replay stalled now and then in the sound server's sink
// (about one in four there), neither ending nor failing: several rounds show it.
void TestAudioPlayer::replayIsHeardToItsEnd()
{
    if (!useRealPlayer())
        QSKIP("no usable multimedia backend here");
    auto* backend = qApp->findChild<QMediaPlayer*>();
    const AnnouncementCounter counter;
    announcements = 0;
    for (int round = 1; round <= 6; ++round) {
        QVERIFY(AudioClipPlayer::play(clipPath("passed")));
        for (int end = 0; end < 2; ++end) {  // the clip's end, then its replay's
            QVERIFY2(QTest::qWaitFor([backend] { return backend->mediaStatus() == QMediaPlayer::EndOfMedia; }, 30000),
                     qPrintable(QStringLiteral("round %1, %2: %3 of %4 ms, status %5")
                                    .arg(round)
                                    .arg(end == 0 ? "the clip" : "its replay")
                                    .arg(backend->position())
                                    .arg(backend->duration())
                                    .arg(int(backend->mediaStatus()))));
            QCoreApplication::sendPostedEvents(backend, QEvent::MetaCall);
        }
        QCOMPARE(announcements, round);
    }
}

void TestAudioPlayer::clipThatNeitherEndsNorFailsIsGivenUp_data()
{
    QTest::addColumn<QString>("course");  // what the clip does once its length is known
    QTest::addColumn<bool>("givenUp");

    QTest::newRow("goes silent") << QStringLiteral("silent") << true;
    QTest::newRow("heard to its end") << QStringLiteral("heard") << false;
    QTest::newRow("stopped by the app") << QStringLiteral("stop") << false;
}

// Now and then the backend neither ends a clip nor fails it. Such a clip is given up once its length
// and a margin have passed, so that the next one plays; the player's clock is the test's.
void TestAudioPlayer::clipThatNeitherEndsNorFailsIsGivenUp()
{
    QFETCH(QString, course);
    QFETCH(bool, givenUp);
    if (!useRealPlayer())
        QSKIP("no usable multimedia backend here");
    auto* backend = qApp->findChild<QMediaPlayer*>();
    const QRegularExpression givingUp(QStringLiteral("cannot play .*-unpass\\.mp3: it neither ended nor failed"));

    QVERIFY(AudioClipPlayer::play(clipPath("unpass")));
    QVERIFY(QTest::qWaitFor([backend] { return backend->duration() > 0; }, 30000));
    if (course == QLatin1String("silent"))
        backend->pause();  // behind the player's back: no end and no error come
    else if (course == QLatin1String("heard"))
        for (int end = 0; end < 2; ++end) {  // its end, and again after the replay of a clip that ended at once
            QVERIFY(QTest::qWaitFor([backend] { return backend->mediaStatus() == QMediaPlayer::EndOfMedia; }, 30000));
            QCoreApplication::sendPostedEvents(backend, QEvent::MetaCall);
        }
    else
        AudioClipPlayer::stop();
    const QUrl source = AudioClipPlayer::source();
    if (!givenUp)
        QTest::failOnWarning(QRegularExpression(QStringLiteral("it neither ended nor failed")));

    Scheduler::advance(int(backend->duration()));
    QCOMPARE(AudioClipPlayer::source(), source);  // still within the margin
    if (givenUp)
        QTest::ignoreMessage(QtWarningMsg, givingUp);
    Scheduler::advance(60000);

    QCOMPARE(AudioClipPlayer::source().isEmpty(), givenUp || course == QLatin1String("stop"));
    if (givenUp)
        QCOMPARE(backend->playbackState(), QMediaPlayer::StoppedState);
    QVERIFY(AudioClipPlayer::play(clipPath("passed")));
    QVERIFY(AudioClipPlayer::isPlaying());
    QVERIFY(AudioClipPlayer::source().fileName().endsWith(QLatin1String("-passed.mp3")));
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

void TestAudioPlayer::quitLeavesTheSoundServerConnectionToTheSystem()
{
    // Qt Multimedia 6.4 closes its sound-server connection in an exit-time destructor without the lock
    // of that connection's thread, which still runs it; now and then the client library aborts the
    // process there. A quit ends before that: the debugger sees where each connection is closed.
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        QSKIP("needs a sound server of its own: scripts/with-sound-server runs these tests through one");
    const QString gdb = QStandardPaths::findExecutable(QStringLiteral("gdb"));
    if (gdb.isEmpty())
        QSKIP("gdb is not installed");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString commands = folder.filePath(QStringLiteral("commands.gdb"));
    QVERIFY(writeFile(commands, "set debuginfod enabled off\n"
                                "set breakpoint pending on\n"
                                "break pa_context_disconnect\n"
                                "commands\n"
                                "silent\n"
                                "echo <closing>\\n\n"
                                "backtrace\n"
                                "echo </closing>\\n\n"
                                "continue\n"
                                "end\n"
                                "run\n"));
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(gdb, {QStringLiteral("-q"), QStringLiteral("-nx"), QStringLiteral("-batch"), QStringLiteral("-x"), commands,
                      QStringLiteral(SHEBAO_CLIP_AT_QUIT_PATH)});
    QVERIFY(child.waitForFinished(240000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    if (output.contains(QLatin1String("exited with code 03")))
        QSKIP("no usable multimedia backend here");
    QVERIFY2(output.contains(QLatin1String("decoding")) && output.contains(QLatin1String("exited normally")),
             qPrintable(output));
    const QRegularExpression closing(QStringLiteral("<closing>(.*?)</closing>"),
                                     QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression atExit(QStringLiteral("\\b(__cxa_finalize|_dl_fini|__run_exit_handlers|exit)\\b"));
    int closings = 0;
    for (auto it = closing.globalMatch(output); it.hasNext(); ++closings) {
        const QString stack = it.next().captured(1);
        QVERIFY2(!atExit.match(stack).hasMatch(), qPrintable(stack));
    }
    QVERIFY2(closings > 0, qPrintable(output));  // the player's own connection goes with the player
}

QTEST_MAIN(TestAudioPlayer)
#include "tst_audio_player.moc"
