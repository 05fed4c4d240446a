// One service answer through everything that reads answers: the transport's judgement and JSON
// decoding, the expiry test, the text form and every model the screens map from "data".
//
// Input: an optional first line "<status> <content type>" (as a recorded answer starts), then the
// body. Without such a line the whole input is a 200 JSON body.
#include "AnswerFuzzTarget.h"

#include "models/AccountInfo.h"
#include "models/AgentUserModel.h"
#include "models/BankEntity.h"
#include "models/GrantEntity.h"
#include "models/KTFUtilityClass.h"
#include "models/ModelMapper.h"
#include "models/PayOrderModel.h"
#include "models/SScardInfo.h"
#include "models/TextForm.h"
#include "models/UserEntity.h"
#include "platform/HttpClient.h"
#include "service/HttpService.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

HttpResponse responseFrom(const QByteArray& input)
{
    HttpResponse response;
    response.status = 200;
    response.contentType = "application/json;charset=UTF-8";
    response.body = input;
    const qsizetype lineEnd = input.indexOf('\n');
    if (lineEnd < 0 || lineEnd > 200)
        return response;
    const QList<QByteArray> header = input.left(lineEnd).trimmed().split(' ');
    bool isStatus = false;
    const int status = header.first().toInt(&isStatus);
    if (!isStatus || status < 100 || status > 599)
        return response;
    response.status = status;
    response.contentType = header.value(1);
    response.body = input.mid(lineEnd + 1);
    return response;
}

// The text form of every value, as deep as the screens would ever look, with a budget so a
// 10,000-deep answer costs no more than a flat one.
void readTexts(const QJsonValue& value, int depth, int& budget)
{
    if (--budget < 0 || depth > 64)
        return;
    TextForm::of(value);
    KTFUtilityClass::stringIsNil(value);
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            TextForm::of(it.value());
            readTexts(it.value(), depth + 1, budget);
        }
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (auto it = array.constBegin(); it != array.constEnd(); ++it)
            readTexts(*it, depth + 1, budget);
    }
}

// Models form their texts when read, so every mapped field is read back through the archive.
template<class Model>
void mapAndRead(const QJsonValue& value)
{
    if (const std::optional<Model> model = ModelMapper::map<Model>(value))
        ModelFields::toArchive(*model);
    for (const Model& model : ModelMapper::mapArray<Model>(value))
        ModelFields::toArchive(model);
}

template<class... Models>
void mapAll(const QJsonValue& value)
{
    (mapAndRead<Models>(value), ...);
}

} // namespace

void fuzzServiceAnswer(const QByteArray& input)
{
    HttpResponse response = responseFrom(input);
    if (HttpClient::decode(response, false, HttpService::acceptedContentTypes()))
        return;
    const QJsonValue& answer = response.json;
    HttpService::reportsExpiredToken(answer);

    const QJsonObject object = answer.toObject();
    TextForm::equals(object.value(QStringLiteral("resultCode")), QStringLiteral("0"));
    KTFUtilityClass::stringIsNil(object.value(QStringLiteral("message")));
    const QJsonValue data = object.value(QStringLiteral("data"));
    for (const QJsonValue& candidate : {answer, data}) {
        mapAll<UserEntity, AccountInfo, SScardInfo, PayOrderModel, AgentUserModel, GrantEntity, BankEntity>(candidate);
        int budget = 100000;
        readTexts(candidate, 0, budget);
    }
}
