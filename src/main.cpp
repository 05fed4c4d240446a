#include "app/AppConfig.h"
#include "app/AppDelegate.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // The bank page's web engine, loaded later, shares its GL contexts with the app's.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Shebao"));
    QApplication::setOrganizationName(QStringLiteral("Shebao"));
    QApplication::setApplicationVersion(AppConfig::instance().version());

    AppConfig::instance().load(QApplication::arguments());

    AppDelegate delegate;
    delegate.application(QApplication::arguments());
    return QApplication::exec();
}
