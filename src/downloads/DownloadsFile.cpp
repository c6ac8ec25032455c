#include "downloads/DownloadsFile.h"

#include "foundation/DataFiles.h"

#include <QJsonDocument>
#include <QSet>

DownloadsFile::DownloadsFile(QString path)
    : m_path(std::move(path))
{ }

const QByteArray &DownloadsFile::encoded(const DownloadRecord &record)
{
    auto cached = m_cache.find(record.id);
    if (cached != m_cache.end() && cached->first == record)
        return cached->second;
    // The object as the shared encoder writes it inside a list: every line one level deeper.
    QByteArray text = QJsonDocument(record.toJson()).toJson(QJsonDocument::Indented);
    if (text.endsWith('\n'))
        text.chop(1);
    text.replace("\n", "\n    ");
    text.prepend("    ");
    cached = m_cache.insert(record.id, { record, text });
    return cached->second;
}

QByteArray DownloadsFile::encode(const QList<DownloadRecord> &records)
{
    QList<const QByteArray *> parts;
    parts.reserve(records.size());
    qsizetype size = 4;
    for (const DownloadRecord &record : records) {
        parts.append(&encoded(record));
        size += parts.last()->size() + 2;
    }
    QByteArray text;
    text.reserve(size);
    text.append("[\n");
    for (qsizetype i = 0; i < parts.size(); ++i) {
        text.append(*parts.at(i));
        text.append(i + 1 < parts.size() ? ",\n" : "\n");
    }
    text.append("]\n");
    // Forget the records that have gone.
    if (m_cache.size() > records.size()) {
        QSet<QString> ids;
        for (const DownloadRecord &record : records)
            ids.insert(record.id);
        m_cache.removeIf([&ids](const auto &entry) { return !ids.contains(entry.key()); });
    }
    return text;
}

bool DownloadsFile::write(const QList<DownloadRecord> &records)
{
    return DataFiles::writeBytes(m_path, encode(records));
}
