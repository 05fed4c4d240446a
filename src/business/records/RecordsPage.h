#pragma once

#include "models/PayOrderModel.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

// Sums of a list of payment records: what was paid (status "1") in fen, and the span of years.
struct PaymentTotals {
    qint64 paidFen = 0;
    int years = 0;

    static PaymentTotals of(const QList<PayOrderModel>& records);
};

// What one records list shows: its rows, the lines of its header (none: no header) and the text
// of its empty state. Built from one accepted answer, or standing for a load not yet answered or
// one that failed.
struct RecordsPage {
    QStringList rows;
    QStringList headerLines;
    QString emptyText;

    // Before the answer: no rows, and a header of blank lines when the list has one.
    static RecordsPage waiting(int headerLineCount, const QString& emptyText);
    static RecordsPage failed(const QString& failureText);
    // Payment records from the "data" array, with the total paid and the contribution years.
    static RecordsPage payments(const QJsonValue& data, const QString& emptyText);
    // Grant records from the "data" array; records without an amount are left out.
    static RecordsPage grants(const QJsonValue& data, const QString& emptyText);
    // The monthly reporting states of a year from the "data" object keyed by month number, the
    // latest month first, with its state in the header.
    static RecordsPage monthlyReports(const QJsonValue& data, const QString& year, const QString& emptyText);
};
