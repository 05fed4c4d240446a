#pragma once

#include <QString>
#include <QTemporaryDir>

// A clean per-test world: a private data folder for the store and the user defaults, the manual
// clock, and no real reachability backend.
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();

    QString root() const { return m_directory.path(); }
    // What a process restart does to the persisted state: memory tiers dropped, files reread.
    void restart();

private:
    QTemporaryDir m_directory;
};
