/*
 * Tests the voice layer at two depths. AudioPlayer's type-to-clip table and guidance setting are
 * checked through the event recorder that AudioClipPlayer calls in place of playing; init installs
 * a recorder that appends to m_events, so most tests compare the sequence of stops and plays. The
 * sink tests clear the recorder so their plays reach the real player. They record the sound
 * server's sink and slide each clip's decoded envelope along the recording, and they skip when
 * there is no server of their own. Two tests run the ClipAtQuit helper as a child process, once
 * with an unreachable server and once under gdb, to see how the process ends.
 */
#include "app/SessionKeys.h"
#include "platform/AudioClipPlayer.h"
#include "platform/UserDefaults.h"
#include "support/SinkRecording.h"
#include "support/TestEnvironment.h"
#include "voice/AudioPlayer.h"

#include <QFile>
#include <QDeadlineTimer>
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
    // Events are turned into short strings so that a whole sequence fails as one readable
    // comparison instead of field by field.
    QStringList out;
    for (const Event& event : events)
        out << (event.kind == Event::Play ? QStringLiteral("P:") + event.resource : QStringLiteral("S"));
    return out;
}

QString clipPath(const QString& clip)
{
    // Clips are Qt resources under :/voice; "passed" becomes ":/voice/passed.mp3". The name goes
    // in as it is, so names holding a space keep it.
    return QStringLiteral(":/voice/%1.mp3").arg(clip);
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array rather than a failure, so callers cannot
    // tell a missing file from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // True only when the open succeeds and every byte was written; a short write counts as
    // failure. Truncate drops any earlier content.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QString describe(const SoundEnvelope::Match& match)
{
    // Offsets are in 10 ms windows, so a match with share 0.953 at offset 12 reads "95.3 % of its
    // speech, … at 120 ms of the recording".
    return QStringLiteral("%1 % of its speech, %2 % of its first second, at %3 ms of the recording")
        .arg(match.share * 100, 0, 'f', 1)
        .arg(match.headShare * 100, 0, 'f', 1)
        .arg(match.offset * SoundEnvelope::kWindowMs);
}

// Lets the event loop run, as the app's would, until speech reaches the sink.
bool waitForSpeech(SinkRecording& recording)
{
    // Gives up after 30 s so a silent sink fails the test instead of hanging it. Each pass pumps
    // events for at most 20 ms, then drains the recorder so the envelope sees the newest samples.
    const QDeadlineTimer deadline(30000);
    while (recording.envelope().firstVoiced() < 0 && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        recording.collect();
    }
    // Checked again from the recording, so speech that arrived on the very pass the deadline
    // expired still counts.
    return recording.envelope().firstVoiced() >= 0;
}

// Lets the event loop run, as the app's would, until the player says the clip has ended.
bool waitForTheEnd(SinkRecording& recording)
{
    const QDeadlineTimer deadline(30000);
    // Polls the player's own state, not the sink. Callers then collect a little longer to catch
    // audio still on its way.
    while (AudioClipPlayer::isPlaying() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        recording.collect();
    }
    return !AudioClipPlayer::isPlaying();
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
    void clipIsHeardWholeFromItsFirstWord_data();
    void clipIsHeardWholeFromItsFirstWord();
    void switchAndStopSilenceTheClipAtOnce_data();
    void switchAndStopSilenceTheClipAtOnce();
    void clipThatDoesNotDecodeIsSkipped_data();
    void clipThatDoesNotDecodeIsSkipped();
    void noSoundServerLeavesClipsSilent();
    void quitLeavesTheSoundServerConnectionToTheSystem();

private:
    // Made anew in init and dropped in cleanup, so each test gets a fresh data folder, user
    // defaults and manual clock.
    std::unique_ptr<TestEnvironment> m_environment;
    // Every stop and play the player asks for while init's recorder is installed, in order.
    QList<Event> m_events;
    // Shared instance, not owned here. init sets its type back to 0 so no test inherits the last
    // one's choice.
    AudioPlayer* m_player = nullptr;
};

void TestAudioPlayer::init()
{
    m_environment = std::make_unique<TestEnvironment>();
    m_events.clear();
    // Installed after the TestEnvironment, whose constructor sets a silent recorder; this one
    // replaces it and keeps the events.
    AudioClipPlayer::setRecorder([this](const Event& event) { m_events << event; });
    m_player = AudioPlayer::shareManager();
    m_player->setMusicType(0);
}

void TestAudioPlayer::cleanup()
{
    // The recorder goes and the player is stopped before the environment is reset, so nothing
    // started by this test is still playing when the next init builds a new one.
    AudioClipPlayer::setRecorder({});
    AudioClipPlayer::stop();
    m_environment.reset();
}

void TestAudioPlayer::clipTable_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("clip");

    // The index in this list is the music type. Entry 18 is empty: a type whose screen plays
    // nothing. Names with a space are kept as they are, because clipPath inserts them unchanged.
    const QStringList clips = {
        "ss_main", "ss_login", "ss_password", "ss_ forget_pwd", "verify_phone_num1", "ss_add_ person",
        "ss_add_newginseng", "ss_see_paymentrecords", "apply_treatment1", "pay_record", "grant_record",
        "apply_record", "agency_auth", "processing", "passed", "unpass", "agency_pay", "has_paid", "",
        "pay_operation", "employment_payment", "employment_getment", "employment_grade", "medical_payment",
        "adduser_pay", "addpay_user_mp3", "insuranceneed_mp3",
    };
    // One row per entry, so a clip added to the player's table needs its name at the same index
    // here.
    for (int type = 0; type < clips.size(); ++type)
        QTest::addRow("type %d", type) << type << clips[type];
    // Types outside 0..26, the most negative int among them, map to ss_main rather than to
    // nothing.
    QTest::newRow("negative") << -1 << "ss_main";
    QTest::newRow("above the table") << 27 << "ss_main";
    QTest::newRow("int min") << std::numeric_limits<int>::min() << "ss_main";
}

void TestAudioPlayer::clipTable()
{
    QFETCH(int, type);
    QFETCH(QString, clip);

    // The static lookup and the player's stored choice must agree.
    QCOMPARE(AudioPlayer::clipForType(type), clip);
    m_player->setMusicType(type);
    QCOMPARE(m_player->musicStr(), clip);
    QVERIFY(m_events.isEmpty());  // choosing a clip plays nothing

    // The empty type has no file to check.
    if (!clip.isEmpty()) {
        QFile resource(clipPath(clip));
        QVERIFY2(resource.exists(), qPrintable(resource.fileName()));
        QVERIFY(resource.open(QIODevice::ReadOnly));
        // Fewer than three bytes fails both branches, so an empty or truncated resource is
        // rejected.
        const QByteArray head = resource.read(3);
        // An MP3 begins with an ID3 tag or an MPEG frame sync.
        QVERIFY2(head == "ID3" || (head.size() == 3 && uchar(head[0]) == 0xFF && (uchar(head[1]) & 0xE0) == 0xE0),
                 qPrintable(resource.fileName()));
    }

    // Every play records a stop first, then a play only when the type has a clip.
    m_player->play();
    const QStringList expected = clip.isEmpty() ? QStringList{"S"} : QStringList{"S", "P:" + clipPath(clip)};
    QCOMPARE(describe(m_events), expected);
}

void TestAudioPlayer::guidanceSetting_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("on");

    // Only a value of exactly "0" turns guidance off. Absent, empty, blanks, a padded " 0 " and
    // any other text all leave it on.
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

    // Rows that are not stored leave the key unset, as on a first start.
    if (stored)
        UserDefaults::standard().setValue(SessionKeys::voiceGuidance, value);
    // Type 1 is ss_login, as the expected play shows.
    m_player->setMusicType(1);
    m_player->play();

    QCOMPARE(m_player->isplay(), on);
    const QStringList expected = on ? QStringList{"S", "P:" + clipPath("ss_login")} : QStringList{"S"};
    QCOMPARE(describe(m_events), expected);
    // With guidance off, play still records its stop, so nothing is left playing.
    QCOMPARE(AudioClipPlayer::isPlaying(), on);
}

void TestAudioPlayer::silentTypeStopsThePreviousClip()
{
    // Type 16 plays agency_pay; type 18 has no clip.
    m_player->setMusicType(16);
    m_player->play();
    QVERIFY(AudioClipPlayer::isPlaying());

    m_player->setMusicType(18);
    m_player->play();

    // The second play only stops: switching to the silent type ends the earlier clip instead of
    // letting it run on.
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
    // Each play stops whatever is playing, even the same clip, so a second play starts the clip
    // over.
    QCOMPARE(describe(m_events), (QStringList{"S", play, "S", play}));
}

void TestAudioPlayer::missingClipIsSkipped()
{
    // A resource that does not exist, with init's recorder still installed.
    const QString missing = clipPath("no_such_clip");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no_such_clip"));
    // The play fails before the recorder sees any event, and the warning naming the clip is
    // expected.
    QVERIFY(!AudioClipPlayer::play(missing));
    QVERIFY(m_events.isEmpty());
    QVERIFY(!AudioClipPlayer::isPlaying());

    // The real player skips it too, before any multimedia is touched.
    AudioClipPlayer::setRecorder({});
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no_such_clip"));
    QVERIFY(!AudioClipPlayer::play(missing));
    QVERIFY(!AudioClipPlayer::isPlaying());
}

void TestAudioPlayer::clipIsHeardWholeFromItsFirstWord_data()
{
    QTest::addColumn<QString>("before");   // a clip played just before, or none
    QTest::addColumn<int>("delayMs");      // between the two plays
    QTest::addColumn<QString>("clip");
    QTest::addColumn<int>("starvedMs");    // the main thread does nothing else once the clip is heard

    // The rows cover a clip played alone, one played straight after another, one played 400 ms
    // after another, and one whose main thread is blocked for 1.5 s once speech is heard.
    QTest::newRow("alone") << QString() << 0 << "passed" << 0;
    QTest::newRow("right after another, as a screen push") << "ss_main" << 0 << "unpass" << 0;
    QTest::newRow("400 ms after another") << "has_paid" << 400 << "processing" << 0;
    QTest::newRow("main thread starved") << QString() << 0 << "unpass" << 1500;
}

// What counts is what reached the sound server's sink, not what the player reports. The player says
// the clip ended only once the sink has carried all of it.
void TestAudioPlayer::clipIsHeardWholeFromItsFirstWord()
{
    QFETCH(QString, before);
    QFETCH(int, delayMs);
    QFETCH(QString, clip);
    QFETCH(int, starvedMs);
    // Started before any play so the recording holds the clip's first word. start returns only
    // once the sink runs.
    SinkRecording recording;
    QString whyNot;
    if (!recording.start(&whyNot))
        QSKIP(qPrintable(whyNot));
    // init's recorder would catch the plays; clearing it sends them to the real player.
    AudioClipPlayer::setRecorder({});

    if (!before.isEmpty()) {
        QVERIFY(AudioClipPlayer::play(clipPath(before)));
        QTest::qWait(delayMs);
    }
    QVERIFY(AudioClipPlayer::play(clipPath(clip)));
    // The starved row waits until speech reaches the sink and then blocks the main thread, so
    // playback must keep feeding the sink without the event loop.
    if (starvedMs > 0) {
        QVERIFY(waitForSpeech(recording));
        QThread::msleep(starvedMs);
    }
    // Checked before waiting, so a clip that ended at once fails here instead of passing
    // waitForTheEnd.
    QVERIFY(AudioClipPlayer::isPlaying());
    QVERIFY(waitForTheEnd(recording));
    recording.collectFor(200);  // what the sink carried by the end, on its way here
    const SoundEnvelope expected = SoundEnvelope::ofClip(clipPath(clip));
    // The clip's decoded envelope is slid along the recording. At the best offset it must carry 95
    // % of the clip's speech windows and 90 % of its first second, so a lost first word fails even
    // when the rest arrived.
    const SoundEnvelope::Match atTheEnd = SoundEnvelope::find(expected, recording.envelope());
    QVERIFY2(atTheEnd.share >= 0.95 && atTheEnd.headShare >= 0.9, qPrintable(describe(atTheEnd)));
}

void TestAudioPlayer::switchAndStopSilenceTheClipAtOnce_data()
{
    QTest::addColumn<QString>("next");  // the clip that follows, or none for a stop

    QTest::newRow("stop") << QString();
    QTest::newRow("switch to another clip") << "passed";
}

void TestAudioPlayer::switchAndStopSilenceTheClipAtOnce()
{
    QFETCH(QString, next);
    SinkRecording recording;
    QString whyNot;
    if (!recording.start(&whyNot))
        QSKIP(qPrintable(whyNot));
    AudioClipPlayer::setRecorder({});

    // The longest clip, stopped as soon as its first word reaches the sink.
    const QString first = clipPath("verify_phone_num1");
    QVERIFY(AudioClipPlayer::play(first));
    QVERIFY2(waitForSpeech(recording), "the first clip never reached the sink");
    // With no next clip, the first one is stopped right after its first word.
    if (next.isEmpty()) {
        AudioClipPlayer::stop();
        QVERIFY(!AudioClipPlayer::isPlaying());
    } else {
        QVERIFY(AudioClipPlayer::play(clipPath(next)));
        QVERIFY(waitForTheEnd(recording));
    }
    const SoundEnvelope firstClip = SoundEnvelope::ofClip(first);
    // Records for the first clip's whole length plus 500 ms, long enough for any of its speech
    // that went on playing to reach the sink.
    recording.collectFor(firstClip.size() * SoundEnvelope::kWindowMs + 500);
    const SoundEnvelope heard = recording.envelope();

    // Had the first clip gone on, the sink would carry all of its speech, or the rest of it after the
    // next clip's end.
    const auto speech = [](int windows) { return QStringLiteral("%1 ms").arg(windows * SoundEnvelope::kWindowMs); };
    if (next.isEmpty()) {
        // A stop allows at most half the clip's voiced windows. A clip with 300 voiced windows (3
        // s of speech) fails once more than 150 windows are heard.
        QVERIFY2(heard.voicedWindows() <= firstClip.voicedWindows() / 2,
                 qPrintable(speech(heard.voicedWindows()) + " of speech reached the sink, of the clip's "
                            + speech(firstClip.voicedWindows())));
        return;
    }
    const SoundEnvelope nextClip = SoundEnvelope::ofClip(clipPath(next));
    const SoundEnvelope::Match match = SoundEnvelope::find(nextClip, heard);
    // The next clip must be heard whole, as in the test above.
    QVERIFY2(match.share >= 0.95 && match.headShare >= 0.9, qPrintable(describe(match)));
    // The recording window of the next clip's last spoken window. Any voiced window after it would
    // be the first clip going on.
    const int nextEnd = match.offset + nextClip.lastVoiced();
    int after = 0;
    for (int window = nextEnd + 1; window < heard.size(); ++window)
        after += heard.isVoiced(window) ? 1 : 0;
    QVERIFY2(after == 0, qPrintable(speech(after) + " of speech reached the sink after the next clip's end"));
}

void TestAudioPlayer::clipThatDoesNotDecodeIsSkipped_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // The real clip's first ten bytes start the last row, a file that begins like the clip and is
    // noise after.
    const QByteArray clip = readAll(clipPath("passed"));
    QByteArray noise(20000, Qt::Uninitialized);
    // A fixed seed makes the noise the same on every run, so a failure reproduces.
    QRandomGenerator random(7);
    for (char& byte : noise)
        byte = char(random.bounded(256));
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("not a sound at all\n").repeated(100);
    QTest::newRow("an image") << readAll(QStringLiteral(":/images/add_button.png"));
    QTest::newRow("noise") << noise;
    QTest::newRow("its tag and then noise") << clip.left(10) + noise;
}

// One warning names it, and the next clip plays.
void TestAudioPlayer::clipThatDoesNotDecodeIsSkipped()
{
    QFETCH(QByteArray, bytes);
    // The bytes go to a temporary file with an .mp3 name, so only the content can reject them.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString damaged = folder.filePath(QStringLiteral("damaged.mp3"));
    QVERIFY(writeFile(damaged, bytes));
    AudioClipPlayer::setRecorder({});

    // Exactly this warning is expected; the path is escaped because it may hold regex characters.
    // failOnWarning then makes any further AudioClipPlayer warning fail the test.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^AudioClipPlayer: cannot play %1: it does not decode")
                                                .arg(QRegularExpression::escape(damaged))));
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^AudioClipPlayer:")));
    QVERIFY(!AudioClipPlayer::play(damaged));
    QVERIFY(!AudioClipPlayer::isPlaying());
    // A good clip is tried after the damaged one only when a sound server is named.
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        return;  // no output to play the next one on
    QVERIFY(AudioClipPlayer::play(clipPath("passed")));
    QVERIFY(AudioClipPlayer::isPlaying());
}

// Nothing plays, one warning says why, and nothing waits for a server.
void TestAudioPlayer::noSoundServerLeavesClipsSilent()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The child inherits everything but the server address, which points to a socket path inside
    // an empty temporary folder, where no server can answer.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + folder.filePath(QStringLiteral("none")));
    QProcess child;
    child.setProcessEnvironment(environment);
    // The ClipAtQuit helper, whose path comes from the build; it ends with code 3 when its first
    // clip cannot play.
    child.start(QStringLiteral(SHEBAO_CLIP_AT_QUIT_PATH));
    QVERIFY(child.waitForFinished(60000));
    const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 3, qPrintable(errors));
    // Only AudioClipPlayer lines count, and exactly one is allowed, even though the helper tried
    // two clips.
    const QStringList said = errors.split(u'\n').filter(QRegularExpression(QStringLiteral("^AudioClipPlayer:")));
    QCOMPARE(said, QStringList{QStringLiteral(
                       "AudioClipPlayer: no audio output (no sound server or no output device); voice clips stay silent")});
}

void TestAudioPlayer::quitLeavesTheSoundServerConnectionToTheSystem()
{
    // Qt Multimedia 6.4 closes its sound-server connection in an exit-time destructor without the lock
    // of that connection's thread, which still runs it; now and then the client library aborts the
    // process there. A quit in mid-clip ends before that: the debugger sees where each connection is
    // opened and closed.
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        QSKIP("needs a sound server of its own: scripts/with-sound-server runs these tests through one");
    const QString gdb = QStandardPaths::findExecutable(QStringLiteral("gdb"));
    if (gdb.isEmpty())
        QSKIP("gdb is not installed");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString commands = folder.filePath(QStringLiteral("commands.gdb"));
    // Each connect echoes <opening>; each disconnect prints its backtrace between <closing> tags;
    // then the program runs to its end. Pending breakpoints let gdb accept functions of a library
    // that may not be loaded yet.
    QVERIFY(writeFile(commands, "set debuginfod enabled off\n"
                                "set breakpoint pending on\n"
                                "break pa_context_connect\n"
                                "commands\n"
                                "silent\n"
                                "echo <opening>\n\n"
                                "continue\n"
                                "end\n"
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
    // -batch ends gdb after the script, and -nx skips any gdbinit file. Merged channels put the
    // helper's "playing" into the same text as gdb's.
    child.start(gdb, {QStringLiteral("-q"), QStringLiteral("-nx"), QStringLiteral("-batch"), QStringLiteral("-x"), commands,
                      QStringLiteral(SHEBAO_CLIP_AT_QUIT_PATH)});
    // A long limit, since the helper runs under a debugger that stops at every breakpoint.
    QVERIFY(child.waitForFinished(240000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    // The helper's no-audio exit, code 3, which gdb prints as 03.
    if (output.contains(QLatin1String("exited with code 03")))
        QSKIP("no audio output here");
    QVERIFY2(output.contains(QLatin1String("playing")) && output.contains(QLatin1String("exited normally")),
             qPrintable(output));
    const QRegularExpression closing(QStringLiteral("<closing>(.*?)</closing>"),
                                     QRegularExpression::DotMatchesEverythingOption);
    // Functions on the C runtime's exit path; a disconnect whose stack names any of them happened
    // during process exit.
    const QRegularExpression atExit(QStringLiteral("\\b(__cxa_finalize|_dl_fini|__run_exit_handlers|exit)\\b"));
    // Every disconnect's stack is checked, but a run with none passes, which is why the opening
    // check below is needed.
    for (auto it = closing.globalMatch(output); it.hasNext();) {
        const QString stack = it.next().captured(1);
        QVERIFY2(!atExit.match(stack).hasMatch(), qPrintable(stack));
    }
    QVERIFY2(output.contains(QLatin1String("<opening>")), qPrintable(output));  // it did reach the server
}

QTEST_MAIN(TestAudioPlayer)
#include "tst_audio_player.moc"
