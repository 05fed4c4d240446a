#include "CertificationRoutes.h"

#include "DemoData.h"
#include "ImageStore.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// A form field of an upload or a query item of a GET, whichever the request carries.
QString field(const RecordedRequest& request, const QString& key)
{
    if (request.formFields.contains(key))
        return request.formFields.value(key);
    return request.queryValue(key);
}

ScriptedAnswer answer(const char* code, const QString& message, const QJsonValue& data = QJsonValue::Null)
{
    return ScriptedAnswer::result(QString::fromLatin1(code), message, data);
}

// The person the request is made for: the sender themselves, or a person on the sender's
// reporting list. Null, with the refusal to answer, otherwise.
const DemoPerson* subject(const RecordedRequest& request, DemoData& data, const DemoPerson& sender,
                          QString* refusal)
{
    const DemoPerson* person = data.findPerson(field(request, QStringLiteral("toIdNumber")));
    if (!person) {
        *refusal = QStringLiteral("查无此人");
        return nullptr;
    }
    const bool own = person->idNumber.compare(sender.idNumber, Qt::CaseInsensitive) == 0;
    if (!own && !data.agentCharges().inCharge(sender.idNumber, QStringLiteral("1"), person->idNumber)) {
        *refusal = QStringLiteral("该人员不在您的代办名单中");
        return nullptr;
    }
    return person;
}

} // namespace

namespace CertificationRoutes {

ScriptedAnswer userImage(const RecordedRequest& request, DemoData& data)
{
    const DemoPerson* sender = data.personForToken(field(request, QStringLiteral("token")));
    if (!sender)
        return ScriptedAnswer::tokenError();
    QString refusal;
    const DemoPerson* person = subject(request, data, *sender, &refusal);
    if (!person)
        return answer("1", refusal);
    const QJsonObject photo = data.monthPhoto(person->idNumber);
    return answer("0", QStringLiteral("成功"), photo.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(photo));
}

ScriptedAnswer upload(const RecordedRequest& request, DemoData& data, ImageStore& images, quint16 imagePort)
{
    const DemoPerson* sender = data.personForToken(field(request, QStringLiteral("token")));
    if (!sender)
        return ScriptedAnswer::tokenError();
    QString refusal;
    const DemoPerson* person = subject(request, data, *sender, &refusal);
    if (!person)
        return answer("1", refusal);
    const auto file = request.files.constFind(QStringLiteral("file"));
    if (file == request.files.constEnd() || file->data.isEmpty())
        return answer("1", QStringLiteral("请上传照片"));

    // A name of its own per upload, so an address never shows a later photo nor names the person.
    const QString name = images.add(file->data);
    const QJsonObject photo{
        {"imageurl", QStringLiteral("http://127.0.0.1:%1/images/%2").arg(imagePort).arg(name)},
        {"status", data.photoVerdict()},
    };
    data.setMonthPhoto(person->idNumber, photo);
    return answer("0", QStringLiteral("上传成功"), photo);
}

ScriptedAnswer storeLookup(const RecordedRequest&, const DemoData& data)
{
    return ScriptedAnswer::json(QJsonObject{
        {"resultCount", 1},
        {"results", QJsonArray{QJsonObject{{"version", data.storeVersion()}}}},
    });
}

} // namespace CertificationRoutes
