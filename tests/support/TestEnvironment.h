#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Points the data folder at a fresh temporary folder for the whole test process.
// Call before anything reads AppPaths::folder().
class TestDataFolder
{
public:
    TestDataFolder();
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// The shared corpus of real playlists and panel answers.
QString corpusPath(const QString &relative);
// The corpus files under a folder of it (its subfolders too) whose names match the filters (every file
// when there are none), sorted.
QStringList corpusFiles(const QString &folder, const QStringList &nameFilters);
