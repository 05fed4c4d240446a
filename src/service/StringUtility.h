#pragma once

#include <QString>

class StringUtility {
public:
    // The API base URL followed by the endpoint path.
    static QString generateURL(const QString& path);
};
