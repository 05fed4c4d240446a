#pragma once

#include <QString>

// Plain files on disk that hold the bytes of resources, for readers that need a real file: under
// load, Qt 6.4's GStreamer backend now and then fails to decode a clip that it streams from a
// resource, never one it reads from a file. The copies live in the app's cache folder.
class LocalResourceCopy {
public:
    // A file holding exactly the resource's bytes, written when it is missing or differs; null when
    // the resource cannot be read or the cache folder cannot be used. The file only ever changes by
    // an atomic rename, so another instance of the app reading it meanwhile sees a whole file. It is
    // a plain owner-only file: a link in its place is replaced, never written through.
    static QString pathFor(const QString& resource);
};
