#include "app/AppConfig.h"
#include "app/AppDelegate.h"
#include "platform/ProcessEnd.h"

#include <QApplication>
#include <cstdio>

namespace {

int runApplication(int argc, char* argv[])
{
    // The bank page's web engine, loaded later, shares its GL contexts with the app's.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Shebao"));
    QApplication::setOrganizationName(QStringLiteral("Shebao"));
    QApplication::setApplicationVersion(AppConfig::instance().version());

    AppConfig::instance().load(QApplication::arguments());
    // Nothing is sent and nothing is written under a configuration that breaks these rules.
    const QStringList problems = AppConfig::instance().problems();
    if (!problems.isEmpty()) {
        for (const QString& problem : problems)
            std::fprintf(stderr, "shebao: %s\n", problem.toLocal8Bit().constData());
        return 2;
    }

    AppDelegate delegate;
    delegate.application(QApplication::arguments());
    return QApplication::exec();
}

} // namespace

int main(int argc, char* argv[])
{
    endProcess(runApplication(argc, argv));
}
