// Mapping payment records into models against a bare JSON parse of the same bytes.
#include "models/ModelMapper.h"
#include "models/PayOrderModel.h"

#include "BenchTiming.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

namespace {

QByteArray paymentRecords(int count)
{
    QJsonArray records;
    for (int i = 0; i < count; ++i) {
        records.append(QJsonObject{
            {"id", qint64(9000000000000000000LL) + i},
            {"actualMoney", QString::number(100 + i % 12 * 100)},
            {"dbIdNumber", "110101195001011234"},
            {"idNumber", "110101195001011234"},
            {"isDb", "0"},
            {"months", QString::number(i % 12 + 1)},
            {"orderId", QStringLiteral("ORD%1").arg(i)},
            {"payTime", "2026-03-01 10:00:00"},
            {"payType", "1"},
            {"status", 1},
            {"years", "2026"},
        });
    }
    return QJsonDocument(QJsonObject{{"resultCode", "0"}, {"message", "成功"}, {"data", records}}).toJson(QJsonDocument::Compact);
}

// Kept out of line so that an instruction count (valgrind --tool=callgrind) shows each one's
// inclusive cost next to the other.
Q_NEVER_INLINE qsizetype parseOnly(const QByteArray& bytes)
{
    return QJsonDocument::fromJson(bytes).object().value("data").toArray().size();
}

Q_NEVER_INLINE qsizetype parseAndMap(const QByteArray& bytes)
{
    return ModelMapper::mapArray<PayOrderModel>(QJsonDocument::fromJson(bytes).object().value("data")).size();
}

// Models form a field's text when it is read: this is what a screen pays to show them all.
Q_NEVER_INLINE qsizetype parseMapAndRead(const QByteArray& bytes)
{
    qsizetype characters = 0;
    for (const PayOrderModel& order : ModelMapper::mapArray<PayOrderModel>(QJsonDocument::fromJson(bytes).object().value("data"))) {
        for (const ModelField<PayOrderModel>& field : PayOrderModel::fields())
            characters += order.text(field.member).size();
    }
    return characters;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const int count = 10000;
    // Fewer rounds keep a run under callgrind short: bench_mapping 3
    const int rounds = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : benchRounds(15);
    const QByteArray bytes = paymentRecords(count);

    qsizetype sink = 0;
    const double parseTime = medianMicroseconds(rounds, [&] { sink += parseOnly(bytes); });
    const double mapTime = medianMicroseconds(rounds, [&] { sink += parseAndMap(bytes); });
    const double readTime = medianMicroseconds(rounds, [&] { sink += parseMapAndRead(bytes); });

    std::printf("mapping %d payment records (%lld bytes), median of %d rounds\n", count, qlonglong(bytes.size()), rounds);
    std::printf("  QJsonDocument parse only : %10.0f us\n", parseTime);
    std::printf("  parse + ModelMapper      : %10.0f us\n", mapTime);
    std::printf("  ratio mapped / parse     : %10.2f\n", mapTime / parseTime);
    std::printf("  ... + every field read   : %10.0f us (%.2f x parse)\n", readTime, readTime / parseTime);
    return sink > 0 ? 0 : 1;
}
