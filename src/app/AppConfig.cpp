/*
 * Holds the application's settings in one instance: compiled-in defaults from the constructor,
 * overridden in load by SHEBAO_* environment variables and then by command-line options. Before
 * start-up, problems checks the result and turns each address that is not allowed, and each
 * unusable folder, into one readable line. The store URLs are derived on demand from the store
 * identifier, which must read as a decimal number, together with the lookup URL or the store host.
 */
#include "app/AppConfig.h"

#include "platform/SecureAddress.h"
#include "platform/StorageLocation.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <utility>

namespace {

QString fromEnvironment(const char* name, const QString& fallback)
{
    // An empty variable counts as unset, so SHEBAO_API_BASE set to nothing keeps the current
    // value.
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

// The store identifier as a decimal number; empty when it is not one.
QString decimalId(const QString& text)
{
    bool ok = false;
    // Surrounding spaces are trimmed and the number is written back in canonical form: " 0042 "
    // gives 42, while 12a, or a value beyond the 64-bit unsigned range, gives empty.
    const qulonglong id = text.trimmed().toULongLong(&ok, 10);
    return ok ? QString::number(id) : QString();
}

// A service address that is not https (plain http only on this machine), as a line naming its setting.
QString insecureAddress(const QString& setting, const QString& address)
{
    // StrictMode parsing does not repair a malformed address before it is checked.
    if (SecureAddress::isAllowed(QUrl(address, QUrl::StrictMode)))
        return {};
    // The address is echoed in the message with any password removed.
    return QStringLiteral("%1 must be an https address (plain http only on this machine: 127.0.0.1, ::1, "
                          "localhost), not \"%2\"")
        .arg(setting, QUrl(address).toString(QUrl::RemovePassword));
}

QSize parseSize(const QString& text, const QSize& fallback)
{
    // Each side needs three or four digits: 375x667 gives 375 by 667, while 80x80, 375X667 or
    // 12345x667 keep the fallback.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{3,4})x(\\d{3,4})$"));
    const auto match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return fallback;
    return {match.captured(1).toInt(), match.captured(2).toInt()};
}

} // namespace

AppConfig& AppConfig::instance()
{
    // A function-local static built on first use; the private constructor makes this the only
    // instance.
    static AppConfig config;
    return config;
}

// The defaults are compiled in, and the data folder starts empty, which means the per-user
// default.
AppConfig::AppConfig()
    : m_apiBase(QStringLiteral(SHEBAO_DEFAULT_API_BASE))
    , m_imageEndpoint(QStringLiteral(SHEBAO_DEFAULT_IMAGE_ENDPOINT))
    , m_lookupUrl(QStringLiteral(SHEBAO_DEFAULT_LOOKUP_URL))
    , m_storeId(QStringLiteral(SHEBAO_DEFAULT_STORE_ID))
    , m_storeHost(QStringLiteral(SHEBAO_DEFAULT_STORE_HOST))
{
}

void AppConfig::load(const QStringList& arguments)
{
    // The environment is read first and the options after, so an option overrides its variable and
    // a variable overrides the compiled default.
    m_apiBase = fromEnvironment("SHEBAO_API_BASE", m_apiBase);
    m_imageEndpoint = fromEnvironment("SHEBAO_IMAGE_ENDPOINT", m_imageEndpoint);
    m_lookupUrl = fromEnvironment("SHEBAO_LOOKUP_URL", m_lookupUrl);
    m_storeId = fromEnvironment("SHEBAO_STORE_ID", m_storeId);
    m_storeHost = fromEnvironment("SHEBAO_STORE_HOST", m_storeHost);
    m_dataDirectory = fromEnvironment("SHEBAO_DATA_DIR", m_dataDirectory);

    // An empty argument list, which is load's default, skips option parsing entirely.
    if (!arguments.isEmpty()) {
        QCommandLineParser parser;
        parser.setApplicationDescription(QStringLiteral("Shebao social-insurance client"));
        parser.addHelpOption();
        const QCommandLineOption apiBase(QStringLiteral("api-base"), QStringLiteral("Service API base URL."), QStringLiteral("url"));
        const QCommandLineOption image(QStringLiteral("image-endpoint"), QStringLiteral("Image upload endpoint."), QStringLiteral("url"));
        const QCommandLineOption lookup(QStringLiteral("lookup-url"), QStringLiteral("Store version lookup URL."), QStringLiteral("url"));
        const QCommandLineOption storeId(QStringLiteral("store-id"), QStringLiteral("Store identifier."), QStringLiteral("id"));
        const QCommandLineOption storeHost(QStringLiteral("store-host"), QStringLiteral("Host of the store's page links."), QStringLiteral("host"));
        const QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("Folder for the session store and settings."), QStringLiteral("dir"));
        const QCommandLineOption screen(QStringLiteral("screen"), QStringLiteral("Screen size in points, e.g. 375x667."), QStringLiteral("WxH"));
        parser.addOptions({apiBase, image, lookup, storeId, storeHost, dataDir, screen});
        // QCommandLineParser::process prints and exits on --help or on an unknown or malformed
        // option.
        parser.process(arguments);
        if (parser.isSet(apiBase))
            m_apiBase = parser.value(apiBase);
        if (parser.isSet(image))
            m_imageEndpoint = parser.value(image);
        if (parser.isSet(lookup))
            m_lookupUrl = parser.value(lookup);
        if (parser.isSet(storeId))
            m_storeId = parser.value(storeId);
        if (parser.isSet(storeHost))
            m_storeHost = parser.value(storeHost);
        if (parser.isSet(dataDir))
            m_dataDirectory = parser.value(dataDir);
        if (parser.isSet(screen))
            m_screenSize = parseSize(parser.value(screen), m_screenSize);
    }
    // Only a given folder moves the storage root; otherwise StorageLocation keeps its own default.
    if (!m_dataDirectory.isEmpty())
        StorageLocation::setRoot(m_dataDirectory);
}

QStringList AppConfig::problems() const
{
    QStringList found;
    // The bank page is the API base's too.
    for (const QString& problem :
         {insecureAddress(QStringLiteral("the API base (--api-base, SHEBAO_API_BASE; also the bank page's)"), m_apiBase),
          insecureAddress(QStringLiteral("the image endpoint (--image-endpoint, SHEBAO_IMAGE_ENDPOINT)"),
                          m_imageEndpoint)}) {
        if (!problem.isEmpty())
            found.append(problem);
    }
    // A folder given or the per-user default: the same rule for both. A folder given holds the
    // settings too, and so does a default data folder that is the settings folder as well.
    const bool given = !m_dataDirectory.isEmpty();
    // The data folder is always checked, and the settings folder only when it differs, so a single
    // folder shared by both yields at most one line.
    QList<std::pair<QString, QString>> folders{{StorageLocation::dataDirectory(), QStringLiteral("the data folder")}};
    if (StorageLocation::configDirectory() != folders.constFirst().first)
        folders.append({StorageLocation::configDirectory(), QStringLiteral("the settings folder")});
    for (const auto& [folder, name] : std::as_const(folders)) {
        const QString problem = StorageLocation::folderProblem(folder);
        if (problem.isEmpty())
            continue;
        // When a folder was given, the message names the option and variable that set it;
        // otherwise it names which default folder failed.
        found.append(given ? QStringLiteral("the data folder (--data-dir, SHEBAO_DATA_DIR) cannot be used: %1; give a "
                                            "folder of your own that only you can write to (or one that does not "
                                            "exist yet)")
                                 .arg(problem)
                           : QStringLiteral("%1 cannot be used: %2; make it a folder of your own that only you can "
                                            "write to, or give another with --data-dir")
                                 .arg(name, problem));
    }
    return found;
}

QUrl AppConfig::storeWebPage() const
{
    QUrl url = storePageUrl();
    // Only the scheme changes, from itms-apps to https; an empty store URL stays empty.
    if (!url.isEmpty())
        url.setScheme(QStringLiteral("https"));
    return url;
}

QString AppConfig::version() const
{
    return QStringLiteral(SHEBAO_VERSION);
}

QUrl AppConfig::versionLookupUrl() const
{
    const QString id = decimalId(m_storeId);
    QUrl url(m_lookupUrl);
    // Both a decimal identifier and a valid lookup URL are needed. Store id 123 gives the lookup
    // URL with ?id=123, replacing any query the URL already had.
    if (id.isEmpty() || !url.isValid())
        return {};
    url.setQuery(QStringLiteral("id=") + id);
    return url;
}

QUrl AppConfig::storePageUrl() const
{
    const QString id = decimalId(m_storeId);
    if (id.isEmpty() || m_storeHost.isEmpty())
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("itms-apps"));
    url.setHost(m_storeHost);
    url.setPath(QStringLiteral("/app/id") + id);
    return url.isValid() ? url : QUrl();
}
