#pragma once

#include <QByteArray>
#include <QIODevice>

// A request body that can be read once only. Qt's network access sends a request again on its own
// when the connection closes before any answer; a body it cannot rewind makes it report the
// failure instead, so a request that changes something never reaches the service twice.
class SingleReadBody : public QIODevice {
    Q_OBJECT
public:
    explicit SingleReadBody(const QByteArray& data, QObject* parent = nullptr);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    bool atEnd() const override { return bytesAvailable() == 0; }
    bool reset() override { return false; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_position = 0;
};
