/*
 * Sends HTTP requests to the local service for tests of the service alone; each call blocks on its
 * reply through QTest::qWaitFor, running events, for up to ten seconds. A reply that never
 * finishes, or a body that is not a JSON object, yields an empty object from the JSON calls. pay()
 * posts an order and gets a bank page back, then pressPay() takes the order id from that page and
 * posts it as a form.
 */
#include "support/ServiceClient.h"

#include "DemoData.h"
#include "DevService.h"

#include <QDate>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QTest>
#include <memory>

namespace {

QByteArray answerOf(QNetworkReply* sent)
{
    // Owning the reply deletes it on every return, the timeout included, where empty bytes are
    // returned.
    std::unique_ptr<QNetworkReply> reply(sent);
    if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 10000))
        return {};
    return reply->readAll();
}

QJsonObject jsonOf(const QByteArray& bytes)
{
    // Bytes that are not a JSON object give an empty object.
    return QJsonDocument::fromJson(bytes).object();
}

} // namespace

ServiceClient::ServiceClient(DevService& service)
    : m_service(service)
{
}

QJsonObject ServiceClient::post(const QString& path, const QJsonObject& body)
{
    // Shares send() with the text calls; the answer is turned back into UTF-8 bytes for parsing.
    return jsonOf(send(path, QJsonDocument(body).toJson(), "application/json").toUtf8());
}

QJsonObject ServiceClient::get(const QString& path, const QUrlQuery& query)
{
    QUrl url(m_service.apiBase() + path);
    url.setQuery(query);
    return jsonOf(answerOf(m_network.get(QNetworkRequest(url))));
}

QJsonObject ServiceClient::upload(const QString& path, const QMap<QString, QString>& fields, const QByteArray& jpeg)
{
    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    // A QMap iterates in key order, so the fields go out sorted by name.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        QHttpPart field;
        field.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"%1\"").arg(it.key()));
        field.setBody(it.value().toUtf8());
        form->append(field);
    }
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"file\"; filename=\"photo.jpg\"");
    file.setHeader(QNetworkRequest::ContentTypeHeader, "image/jpeg");
    file.setBody(jpeg);
    form->append(file);
    QNetworkReply* reply = m_network.post(QNetworkRequest(QUrl(m_service.apiBase() + path)), form);
    // The multipart must live until the reply finishes; parented to the reply, it is freed when
    // answerOf deletes the reply.
    form->setParent(reply);
    return jsonOf(answerOf(reply));
}

QString ServiceClient::send(const QString& path, const QByteArray& body, const QByteArray& contentType)
{
    QNetworkRequest request(QUrl(m_service.apiBase() + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    return QString::fromUtf8(answerOf(m_network.post(request, body)));
}

QString ServiceClient::pressPay(const QString& bankPage)
{
    // A page holding name="orderId" value="A123" gives A123. Without that marker the id is empty
    // and "orderId=" is posted.
    const QString orderId = bankPage.section(QStringLiteral("name=\"orderId\" value=\""), 1).section('"', 0, 0);
    return send(QStringLiteral("/bank/pay"), "orderId=" + QUrl::toPercentEncoding(orderId),
                "application/x-www-form-urlencoded");
}

QString ServiceClient::logIn(const DemoPerson& person)
{
    // A missing data object or token reads as an empty string, which is how a refused login shows.
    return post(QStringLiteral("/user/login"), {{"idNumber", person.idNumber}, {"userPwd", person.password}})
        .value("data")
        .toObject()
        .value("token")
        .toString();
}

bool ServiceClient::enrol(const DemoPerson& person)
{
    // Every document picture points at the service's image endpoint.
    const QString document = m_service.imageEndpoint();
    const QJsonObject form{{"userName", person.name}, {"idNumber", person.idNumber},
                           {"phoneNumber", person.phoneNumber}, {"national", "汉族"}, {"familType", "2"},
                           {"ginsengType", "1"}, {"familProvince", "山东省"}, {"familTownShip", "泉城路街道"},
                           {"familCommunity", "芙蓉社区"}, {"positiveImageUrl", document},
                           {"reverseImageUrl", document}, {"homePageUrl1", document}, {"homePageUrl2", document}};
    // Accepted only when resultCode is the string "0".
    return post(QStringLiteral("/user/updateUserInfo"), form).value("resultCode").toString() == QLatin1String("0");
}

bool ServiceClient::pay(const QString& token, const QString& idNumber, const QString& insuranceType,
                        const QString& grade)
{
    // The grade is sent as both payType and actualMoney; the year comes from the machine's current
    // date.
    const QJsonObject order{{"token", token}, {"payType", grade}, {"actualMoney", grade},
                            {"years", QString::number(QDate::currentDate().year())},
                            {"insuranceType", insuranceType}, {"isDb", "1"}, {"toIdNumber", idNumber}};
    const QString page = send(QStringLiteral("/userPayPension/payPension"), QJsonDocument(order).toJson(),
                              "application/json");
    // Success is judged by the bank's receipt containing the success text.
    return pressPay(page).contains(QStringLiteral("支付成功"));
}
