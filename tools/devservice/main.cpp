/*
 * Reads the command line, checks the two ports and each --delay against the service's paths, sets
 * up a DevService and makes it listen, then prints its addresses and demo logins. A bad argument
 * ends the run with status 2 and a failed listen with status 1, both before the event loop starts.
 * Once running, each received request is printed as method and path, and the stored records are
 * then cleared.
 */
#include "DemoData.h"
#include "DevService.h"
#include "PathDelay.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

namespace {

// Leaves the default in *port and succeeds when the option is absent; otherwise only 1 to 65535 is
// accepted, so "0", "70000" or "abc" make it return false.
bool readPort(const QCommandLineParser& parser, const QCommandLineOption& option, quint16* port)
{
    if (!parser.isSet(option))
        return true;
    bool ok = false;
    const uint value = parser.value(option).toUInt(&ok);
    if (!ok || value == 0 || value > 65535)
        return false;
    *port = static_cast<quint16>(value);
    return true;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("shebao-devservice"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Local stand-in of the social-insurance service, on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption apiPortOption(QStringLiteral("api-port"),
                                           QStringLiteral("Port of the API (default 8082)."),
                                           QStringLiteral("N"));
    const QCommandLineOption imagePortOption(
        QStringLiteral("image-port"), QStringLiteral("Port of the image endpoint (default 8083)."),
        QStringLiteral("N"));
    const QCommandLineOption storeVersionOption(
        QStringLiteral("store-version"),
        QStringLiteral("Version that the store lookup answers (default 1.0.0)."), QStringLiteral("V"));
    const QCommandLineOption refusePhotosOption(
        QStringLiteral("refuse-photos"), QStringLiteral("Judge every certification photo unusable."));
    const QCommandLineOption delayOption(
        QStringLiteral("delay"),
        QStringLiteral("Answer PATH (as logged, e.g. /grant/getGrantList) SECONDS late; repeatable."),
        QStringLiteral("PATH=SECONDS"));
    parser.addOption(apiPortOption);
    parser.addOption(imagePortOption);
    parser.addOption(storeVersionOption);
    parser.addOption(refusePhotosOption);
    parser.addOption(delayOption);
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    quint16 apiPort = 8082;
    quint16 imagePort = 8083;
    // Both ports are checked before either is used, so one bad value stops the run without binding
    // anything.
    if (!readPort(parser, apiPortOption, &apiPort)
        || !readPort(parser, imagePortOption, &imagePort)) {
        err << "shebao-devservice: a port is a number from 1 to 65535\n";
        return 2;
    }
    // The same number for both would make the second listen fail, so it is rejected here with a
    // clearer message.
    if (apiPort == imagePort) {
        err << "shebao-devservice: the API and the image endpoint need two different ports\n";
        return 2;
    }

    DevService service;
    for (const QString& text : parser.values(delayOption)) {
        const std::optional<PathDelay> delay = PathDelay::parse(text);
        if (!delay) {
            err << "shebao-devservice: --delay takes PATH=SECONDS, a path starting with / and 0 to "
                << PathDelay::maxSeconds << " seconds: " << text << "\n";
            return 2;
        }
        // A path that parses but that the service does not route, such as a misspelt one, is
        // rejected instead of being silently ignored.
        if (!service.serves(delay->path)) {
            err << "shebao-devservice: --delay: the service has no path " << delay->path << "\n";
            return 2;
        }
        service.setDelay(delay->path, delay->milliseconds);
        // Milliseconds are shown as seconds, so 1500 prints as "1.5 s late".
        out << "Answers " << delay->path << " " << delay->milliseconds / 1000.0 << " s late\n";
    }

    if (!service.listen(apiPort, imagePort)) {
        err << "shebao-devservice: cannot listen on 127.0.0.1 ports " << apiPort << " and "
            << imagePort << "\n";
        return 1;
    }

    // These two settings are applied only after a successful listen, but before the summary is
    // printed, so the printed store version is the one in effect.
    if (parser.isSet(storeVersionOption))
        service.data().setStoreVersion(parser.value(storeVersionOption));
    if (parser.isSet(refusePhotosOption))
        service.data().setPhotoVerdict(DemoData::refusedPhotoStatus);

    out << "API base:       " << service.apiBase() << "\n";
    out << "Image endpoint: " << service.imageEndpoint() << "\n";
    out << "Store lookup:   http://127.0.0.1:" << service.apiPort() << "/lookup (version "
        << service.data().storeVersion() << ")\n";
    out << "Demo people (identity number, name, role, password):\n";
    for (const DemoPerson& person : service.data().people()) {
        // The residents in the agent's charge have no login of their own.
        if (person.password.isEmpty())
            continue;
        out << "  " << person.idNumber << "  " << person.name << "  " << person.roleText() << "  "
            << person.password << "\n";
    }
    out.flush();

    // Method and path only: parameters carry tokens and passwords. The records are dropped once
    // logged so a long run does not keep every upload in memory.
    QObject::connect(&service, &DevService::requestReceived, &service, [&service, &out] {
        const QList<RecordedRequest> received = service.requests();
        if (!received.isEmpty())
            out << received.last().method << " " << received.last().path << Qt::endl;
        service.clearRequests();
    });

    return app.exec();
}
