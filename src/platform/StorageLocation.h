#pragma once

#include <QString>
#include <QStringList>

// Where the per-user files live. Folders are created owner-only (0700), files made 0600.
class StorageLocation {
public:
    // QStandardPaths' app data and config folders, unless a root was set (tests, SHEBAO_DATA_DIR),
    // in which case both are that root.
    static QString dataDirectory();
    static QString configDirectory();
    static void setRoot(const QString& directory);

    static bool ensurePrivateDirectory(const QString& path);
    static void makeFilePrivate(const QString& path);

    // Renames a damaged file (or whatever stands in its place) to "<path>.damaged-<time>", with
    // its companion files (path + suffix) beside it, so a fresh one can take its place and the old
    // one is still there to look at. The new path, or a null QString when it could not be moved.
    static QString moveAside(const QString& path, const QStringList& companionSuffixes = {});
};
