#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrlQuery>

class DevService;
struct DemoPerson;

// Talks to the local service over HTTP as a client would, for tests of the service itself. Every
// call waits for its answer; an answer that does not come reads as empty.
class ServiceClient {
public:
    explicit ServiceClient(DevService& service);

    // A POST of a JSON object, its answer read as JSON.
    QJsonObject post(const QString& path, const QJsonObject& body);
    QJsonObject get(const QString& path, const QUrlQuery& query);
    // A multipart POST of text fields and a JPEG under "file".
    QJsonObject upload(const QString& path, const QMap<QString, QString>& fields, const QByteArray& jpeg);
    // Any POST, its answer as text (pages of the bank road).
    QString send(const QString& path, const QByteArray& body, const QByteArray& contentType);
    // Presses the "pay" button of a bank page the service answered: posts the page's order and
    // answers the bank's receipt.
    QString pressPay(const QString& bankPage);
    // A fresh session token of the person; empty when the login is refused.
    QString logIn(const DemoPerson& person);
    // Enrols the person with a complete form; true when the service accepts it.
    bool enrol(const DemoPerson& person);
    // Pays this year's premium of a type for the person at a grade (digits), as the payer whose
    // session the token is: the payment page, then its "pay" button. True when the bank confirms.
    bool pay(const QString& token, const QString& idNumber, const QString& insuranceType, const QString& grade);

private:
    DevService& m_service;
    QNetworkAccessManager m_network;
};
