#include "app/ScreenFactory.h"

#include "business/reporting/DbrReportingViewController.h"
#include "business/reporting/ResidentsEndowmentInsuranceViewController.h"
#include "common/QVBasisViewController.h"

#include <QVariantMap>

namespace {

// A pushed screen with its title and nothing else yet. It keeps what it was opened with as
// properties, so the roads that lead here can be checked.
class PlaceholderScreen : public QVBasisViewController {
public:
    explicit PlaceholderScreen(const QString& title, const QVariantMap& inputs = {})
        : m_title(title)
    {
        setObjectName(title);
        for (auto it = inputs.cbegin(); it != inputs.cend(); ++it)
            setProperty(it.key().toUtf8().constData(), it.value());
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

ViewController* registration(const QString& cead, const QString& type, const QString& userName)
{
    return new PlaceholderScreen(type == QLatin1String("0") ? QStringLiteral("注册") : QStringLiteral("找回密码"),
                                 {{"cead", cead}, {"type", type}, {"userName", userName}});
}

ViewController* enrolmentNotice()
{
    return new PlaceholderScreen(QStringLiteral("参保须知"));
}

ViewController* enrolmentForm()
{
    return new PlaceholderScreen(QStringLiteral("新参保"));
}

ViewController* paymentOperation(const PaymentContext& context)
{
    return new PlaceholderScreen(QStringLiteral("缴费档次"),
                                 {{"ispay", context.isPay},
                                  {"type", context.type},
                                  {"years", context.pom ? context.pom->years() : QString()},
                                  {"actualMoney", context.pom ? context.pom->actualMoney() : QString()},
                                  {"payerIdNumber", context.aum ? context.aum->idNumber() : QString()},
                                  {"gradeArray", context.gradeArray},
                                  {"userName", context.userName}});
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

ViewController* certificationUpload(const QImage& image, const QString& idNumber,
                                    const std::optional<AgentUserModel>& aum,
                                    CertificationImageViewControllerDelegate*)
{
    return new PlaceholderScreen(QStringLiteral("审报认证"),
                                 {{"image", image},
                                  {"idNumber", idNumber},
                                  {"aumIdNumber", aum ? aum->idNumber() : QString()}});
}

ViewController* agentPaymentList(const QString& type)
{
    auto* list = new ResidentsEndowmentInsuranceViewController;
    list->setType(type);
    return list;
}

ViewController* noLoginPay(int type)
{
    return new PlaceholderScreen(QStringLiteral("缴费"), {{"type", type}});
}

ViewController* agentReportingList(const QString& type)
{
    auto* list = new DbrReportingViewController;
    list->setType(type);
    return list;
}

ViewController* certificationResults(const QJsonValue& dataDic)
{
    return new PlaceholderScreen(QStringLiteral("审报结果"), {{"dataDic", dataDic.toVariant()}});
}

} // namespace ScreenFactory
