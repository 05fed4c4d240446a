#pragma once

#include <QString>
#include <QStringList>

// Where the per-user files live. Folders the app creates are owner-only (0700) from the start, files
// are made 0600. A folder that already exists is never changed: it is used only when it belongs to
// the user and nobody else may write into it.
class StorageLocation {
public:
    // QStandardPaths' app data and config folders, unless a root was set (tests, SHEBAO_DATA_DIR),
    // in which case both are that root.
    static QString dataDirectory();
    static QString configDirectory();
    // QStandardPaths' app cache folder, or "cache" in the root when one was set: files the app can
    // make again at any time.
    static QString cacheDirectory();
    static void setRoot(const QString& directory);

    // Creates the folder, or checks the one that exists; false when it cannot be used.
    static bool ensurePrivateDirectory(const QString& path);
    // Why an existing folder cannot hold the files (not a folder, another user's, writable by
    // others); empty when it can, or when there is nothing there yet.
    static QString folderProblem(const QString& path);
    // Makes a plain file owner-only (0600); a link or a folder keeps its mode.
    static void makeFilePrivate(const QString& path);

    // Renames a damaged file (or whatever stands in its place) to "<path>.damaged-<time>", with
    // its companion files (path + suffix) beside it, so a fresh one can take its place and the old
    // one is still there to look at. The copy is owner-only, and it is the only one: the copies
    // of earlier damage go, as they may hold personal data. The new path, or a null QString when
    // it could not be moved.
    static QString moveAside(const QString& path, const QStringList& companionSuffixes = {});
    // Removes what moveAside left of the file, companions included, but the copy to keep.
    static void removeAsideCopies(const QString& path, const QStringList& companionSuffixes,
                                  const QString& keep = {});
};
