/*
 * Prefixes a path with the configured API base, adding no separator.
 */
#include "service/StringUtility.h"

#include "app/AppConfig.h"

QString StringUtility::generateURL(const QString& path)
{
    return AppConfig::instance().apiBase() + path;
}
