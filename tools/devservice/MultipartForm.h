#pragma once

#include <QByteArray>
#include <QList>

// A multipart/form-data body split into its parts.
class MultipartForm {
public:
    struct Part {
        QByteArray name;
        QByteArray fileName;
        bool hasFileName = false;  // a file part, even when its file name is empty
        QByteArray contentType;
        QByteArray data;
    };

    // The boundary parameter of a Content-Type value; empty when the type is not multipart or has
    // no boundary.
    static QByteArray boundary(const QByteArray& contentType);

    // False when the body is not a well-formed multipart body for that Content-Type.
    static bool parse(const QByteArray& contentType, const QByteArray& body, QList<Part>* parts);
};
