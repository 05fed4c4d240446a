/*
 * Runs the built app as a child process, one refused configuration per row. Each run gets a
 * throwaway home, with the XDG data and config folders inside it and inherited variables of the
 * app's prefix removed. It may also get a pre-made folder with loose permissions, passed with
 * --data-dir or placed where the default folder falls. Each run must end on its own within 15
 * seconds with exit code 2. Its stderr must name the listed texts and none of the unlisted ones.
 * The folder's mode and emptiness must be unchanged, and no file may appear in the data or config
 * trees.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// All nine read, write and execute bits for owner, group and others; used both to make folders
// fully open and as the mask when reading modes back.
constexpr QFileDevice::Permissions kOpenToAll = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
    | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
    | QFileDevice::WriteOther | QFileDevice::ExeOther;

} // namespace

// The app itself, started with a configuration that breaks the transport or data folder rules:
// it stops at once, says which setting on stderr, and leaves everything as it found it.
class tst_StartChecks : public QObject {
    Q_OBJECT

private slots:
    void refusedConfigurations_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // Split at the first '=': the name before it, everything after it as the value.
        QTest::addColumn<QString>("variable");  // NAME=value, or empty
        // Where a folder stands that others may write into, relative to the home: given with
        // --data-dir, or the app's own default folder; empty for none.
        QTest::addColumn<QString>("openFolder");
        // True appends --data-dir with the folder's full path; false leaves the folder where the
        // app's default location under the temporary XDG folders puts it.
        QTest::addColumn<bool>("givenFolder");
        // Permission bits carried as an int and turned back into flags with fromInt; 0 when no
        // folder is made.
        QTest::addColumn<int>("openMode");
        QTest::addColumn<QStringList>("named");  // what stderr must name
        QTest::addColumn<QStringList>("unnamed");  // and must not

        // Every bit but write for others, so only the group can write; that row still expects the
        // same "other users may write" wording.
        const int writableByGroup = int(kOpenToAll & ~QFileDevice::WriteOther);
        // The unnamed lists check that the message names only the setting at fault; here it must
        // not mention --image-endpoint.
        QTest::newRow("API base over plain http to another host")
            << QStringList{"--api-base", "http://192.0.2.1/api"} << QString() << QString() << false << 0
            << QStringList{"--api-base", "https", "http://192.0.2.1/api"} << QStringList{"--image-endpoint"};
        QTest::newRow("image endpoint from the environment")
            << QStringList() << "SHEBAO_IMAGE_ENDPOINT=http://images.example/api/images" << QString() << false << 0
            << QStringList{"SHEBAO_IMAGE_ENDPOINT", "https"} << QStringList{"--api-base"};
        QTest::newRow("data folder others may write into, https service")
            << QStringList{"--api-base", "https://service.example/api"} << QString() << "shared" << true
            << int(kOpenToAll) << QStringList{"--data-dir", "other users may write"}
            << QStringList{"--api-base", "https address"};
        // The folders the app uses when none is given are held to the same rule.
        QTest::newRow("default data folder others may write into")
            << QStringList() << QString() << "data/Shebao/Shebao" << false << int(kOpenToAll)
            << QStringList{"the data folder", "other users may write", "data/Shebao/Shebao"}
            << QStringList{"https", "settings folder"};
        QTest::newRow("default settings folder the group may write into")
            << QStringList() << QString() << "config/Shebao/Shebao" << false << writableByGroup
            << QStringList{"the settings folder", "other users may write", "config/Shebao/Shebao"}
            << QStringList{"https", "data folder"};
    }

    void refusedConfigurations()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, variable);
        QFETCH(QString, openFolder);
        QFETCH(bool, givenFolder);
        QFETCH(int, openMode);
        QFETCH(QStringList, named);
        QFETCH(QStringList, unnamed);

        QTemporaryDir home;
        QVERIFY(home.isValid());
        // With an empty openFolder this is just the home path and is not used further.
        const QString open = home.filePath(openFolder);
        const auto mode = QFileDevice::Permissions::fromInt(openMode);
        if (!openFolder.isEmpty()) {
            QVERIFY(QDir().mkpath(open));
            // Permissions are set on the leaf only; the parents made by mkpath keep their default
            // mode.
            QVERIFY(QFile::setPermissions(open, mode));
            if (givenFolder)
                arguments << QStringLiteral("--data-dir") << open;
        }

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Inherited variables with the app's prefix could add or mask refusals, so all are removed
        // and only the row's own variable is set.
        for (const QString& name : environment.keys()) {
            if (name.startsWith(QLatin1String("SHEBAO_")))
                environment.remove(name);
        }
        // Home and both XDG folders point inside the temporary directory but are not created here,
        // so any folder found afterwards was made by the app.
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        // Offscreen lets the GUI app start without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (!variable.isEmpty())
            environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));

        QProcess app;
        app.setProcessEnvironment(environment);
        app.start(QStringLiteral(SHEBAO_APP_PATH), arguments);
        // Waits up to 15000 ms; on timeout the process is killed and reaped before stderr is read,
        // and the check below then fails with "the app started".
        const bool stopped = app.waitForFinished(15000);
        if (!stopped) {
            app.kill();
            app.waitForFinished();
        }
        const QString errors = QString::fromLocal8Bit(app.readAllStandardError());

        QVERIFY2(stopped, "the app started");
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        // Exit code 2 with a normal exit is the refusal the rows expect, not a crash or a plain
        // failure.
        QCOMPARE(app.exitCode(), 2);
        for (const QString& text : std::as_const(named))
            QVERIFY2(errors.contains(text), qPrintable(errors));
        for (const QString& text : std::as_const(unnamed))
            QVERIFY2(!errors.contains(text), qPrintable(errors));
        if (!openFolder.isEmpty()) {
            // Masking with the nine bits drops Qt's extra user bits, so only the mode the test set
            // is compared.
            QCOMPARE(QFileInfo(open).permissions() & kOpenToAll, mode);
            QVERIFY(QDir(open).isEmpty());
        }
        // Nothing was written in the user's folders either.
        for (const char* folder : {"data", "config"}) {
            // Files, hidden and system entries in every subfolder are listed; empty directories
            // are not, so a bare folder tree passes here.
            QDirIterator files(home.filePath(QLatin1String(folder)), QDir::Files | QDir::Hidden | QDir::System,
                               QDirIterator::Subdirectories);
            // The failure message names the first stray file found.
            QVERIFY2(!files.hasNext(), qPrintable(files.hasNext() ? files.next() : QString()));
            // A tree that does not hold the row's open folder must not exist at all; the "shared"
            // row needs both data and config absent, the default-data row only config.
            if (!openFolder.startsWith(QLatin1String(folder)))
                QVERIFY2(!QFileInfo::exists(home.filePath(QLatin1String(folder))), folder);
        }
    }
};

QTEST_GUILESS_MAIN(tst_StartChecks)
#include "tst_start_checks.moc"
