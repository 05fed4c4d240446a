#include "app/AppConfig.h"
#include "app/AppDelegate.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Shebao"));
    QApplication::setOrganizationName(QStringLiteral("Shebao"));
    QApplication::setApplicationVersion(AppConfig::instance().version());

    AppConfig::instance().load(QApplication::arguments());

    AppDelegate delegate;
    delegate.application(QApplication::arguments());
    return QApplication::exec();
}
