#include "TestEnvironment.h"

#include <QDir>
#include <QDirIterator>

TestDataFolder::TestDataFolder()
{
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
