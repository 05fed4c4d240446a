#pragma once

#include <QString>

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
};
