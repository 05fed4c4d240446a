#include "app/ScreenFactory.h"

#include "common/QVBasisViewController.h"

namespace {

// A pushed screen with its title and nothing else yet.
class PlaceholderScreen : public QVBasisViewController {
public:
    explicit PlaceholderScreen(const QString& title)
        : m_title(title)
    {
        setObjectName(title);
    }

    void viewDidLoad() override
    {
        setBarIsDiss(true);
        QVBasisViewController::viewDidLoad();
        setTitleText(m_title);
    }

private:
    QString m_title;
};

} // namespace

namespace ScreenFactory {

ViewController* registration(const QString&, const QString& type, const QString&)
{
    return new PlaceholderScreen(type == QLatin1String("0") ? QStringLiteral("注册") : QStringLiteral("找回密码"));
}

ViewController* enrolmentNotice()
{
    return new PlaceholderScreen(QStringLiteral("参保须知"));
}

ViewController* paymentOperation(const PaymentContext&)
{
    return new PlaceholderScreen(QStringLiteral("缴费档次"));
}

ViewController* paymentRecords(const QString& getType)
{
    return new PlaceholderScreen(getType == QLatin1String("0") ? QStringLiteral("缴费记录") : QStringLiteral("发放记录"));
}

ViewController* recordsMenu()
{
    return new PlaceholderScreen(QStringLiteral("养老保险"));
}

ViewController* recordsList(const QString& type, bool)
{
    return new PlaceholderScreen(type == QLatin1String("2") ? QStringLiteral("医疗保险") : QStringLiteral("缴费记录"));
}

ViewController* personalPage()
{
    return new PlaceholderScreen(QStringLiteral("个人中心"));
}

} // namespace ScreenFactory
