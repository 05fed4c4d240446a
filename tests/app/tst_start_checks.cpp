#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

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
        QTest::addColumn<QString>("variable");  // NAME=value, or empty
        QTest::addColumn<bool>("openDataFolder");  // --data-dir at a folder everybody may write into
        QTest::addColumn<QStringList>("named");  // what stderr must name
        QTest::addColumn<QStringList>("unnamed");  // and must not

        QTest::newRow("API base over plain http to another host")
            << QStringList{"--api-base", "http://192.0.2.1/api"} << QString() << false
            << QStringList{"--api-base", "https", "http://192.0.2.1/api"} << QStringList{"--image-endpoint"};
        QTest::newRow("image endpoint from the environment")
            << QStringList() << "SHEBAO_IMAGE_ENDPOINT=http://images.example/api/images" << false
            << QStringList{"SHEBAO_IMAGE_ENDPOINT", "https"} << QStringList{"--api-base"};
        QTest::newRow("data folder others may write into, https service")
            << QStringList{"--api-base", "https://service.example/api"} << QString() << true
            << QStringList{"--data-dir", "other users may write"} << QStringList{"--api-base", "https address"};
    }

    void refusedConfigurations()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, variable);
        QFETCH(bool, openDataFolder);
        QFETCH(QStringList, named);
        QFETCH(QStringList, unnamed);

        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString shared = home.filePath(QStringLiteral("shared"));
        if (openDataFolder) {
            QVERIFY(QDir().mkdir(shared));
            QVERIFY(QFile::setPermissions(shared, kOpenToAll));
            arguments << QStringLiteral("--data-dir") << shared;
        }

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& name : environment.keys()) {
            if (name.startsWith(QLatin1String("SHEBAO_")))
                environment.remove(name);
        }
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (!variable.isEmpty())
            environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));

        QProcess app;
        app.setProcessEnvironment(environment);
        app.start(QStringLiteral(SHEBAO_APP_PATH), arguments);
        const bool stopped = app.waitForFinished(15000);
        if (!stopped) {
            app.kill();
            app.waitForFinished();
        }
        const QString errors = QString::fromLocal8Bit(app.readAllStandardError());

        QVERIFY2(stopped, "the app started");
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 2);
        for (const QString& text : std::as_const(named))
            QVERIFY2(errors.contains(text), qPrintable(errors));
        for (const QString& text : std::as_const(unnamed))
            QVERIFY2(!errors.contains(text), qPrintable(errors));
        if (openDataFolder) {
            QCOMPARE(QFileInfo(shared).permissions() & kOpenToAll, kOpenToAll);
            QVERIFY(QDir(shared).isEmpty());
        }
        // Nothing was written in the user's folders either.
        QVERIFY(!QFileInfo::exists(home.filePath(QStringLiteral("data"))));
        QVERIFY(!QFileInfo::exists(home.filePath(QStringLiteral("config"))));
    }
};

QTEST_GUILESS_MAIN(tst_StartChecks)
#include "tst_start_checks.moc"
