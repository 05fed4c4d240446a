// The baseline of bench_startup: a bare Qt Widgets window of the app's size showing one CJK label.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("社保卡"));
    label.setAlignment(Qt::AlignCenter);
    label.resize(375, 667);
    label.show();
    return QApplication::exec();
}
