#include "TestEnvironment.h"

#include <QDir>
#include <QDirIterator>

#include <vector>

namespace {

// Data folders are removed when the process ends, not with their test: services the application owns
// write their last saves into the data folder as the application goes, after the test object.
struct FoldersRemovedAtExit
{
    std::vector<QString> paths;

    ~FoldersRemovedAtExit()
    {
        for (const QString &path : paths)
            QDir(path).removeRecursively();
    }
};

FoldersRemovedAtExit &foldersRemovedAtExit()
{
    static FoldersRemovedAtExit folders;
    return folders;
}

} // namespace

TestDataFolder::TestDataFolder()
{
    m_dir.setAutoRemove(false);
    foldersRemovedAtExit().paths.push_back(m_dir.path());
    qputenv("NABRIO_DATA_DIR", m_dir.path().toUtf8());
}

QString corpusPath(const QString &relative)
{
#ifdef NABRIO_CORPUS_DIR
    return QDir::cleanPath(QStringLiteral(NABRIO_CORPUS_DIR) + QLatin1Char('/') + relative);
#else
    return QDir::cleanPath(QStringLiteral("../shared/corpus/") + relative);
#endif
}

QStringList corpusFiles(const QString &folder, const QStringList &nameFilters)
{
    QStringList files;
    QDirIterator it(corpusPath(folder), nameFilters, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    return files;
}
