/*
 * Serializes the download records as an indented JSON array, either into memory (encode) or
 * streamed piece by piece into a QSaveFile (write); both go through writeTo with a different sink.
 * Each record's indented text is cached by id together with a copy of the record, and is reused
 * while the record compares equal, so unchanged records are not re-encoded on every save.
 */
#include "downloads/DownloadsFile.h"

#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSet>

DownloadsFile::DownloadsFile(QString path)
    : m_path(std::move(path))
{ }

const QByteArray &DownloadsFile::encoded(const DownloadRecord &record)
{
    // The returned reference points into the cache; writeTo hands it to the sink before the next
    // call changes the cache.
    auto cached = m_cache.find(record.id);
    if (cached != m_cache.end() && cached->first == record)
        return cached->second;
    // The object as the shared encoder writes it inside a list: every line one level deeper.
    QByteArray text = QJsonDocument(record.toJson()).toJson(QJsonDocument::Indented);
    if (text.endsWith('\n'))
        text.chop(1);
    // The object's "{" line becomes "    {" and each inner line gains four more spaces, matching
    // its nesting inside the array.
    text.replace("\n", "\n    ");
    text.prepend("    ");
    cached = m_cache.insert(record.id, { record, text });
    return cached->second;
}

template <typename Sink> bool DownloadsFile::writeTo(const QList<DownloadRecord> &records, Sink &&sink)
{
    // Stops at the first failed piece: an opening bracket line, then each record followed by a
    // comma line except the last, then the closing bracket line.
    bool ok = sink(QByteArrayView("[\n"));
    for (qsizetype i = 0; i < records.size() && ok; ++i)
        ok = sink(QByteArrayView(encoded(records.at(i)))) && sink(QByteArrayView(i + 1 < records.size() ? ",\n" : "\n"));
    ok = ok && sink(QByteArrayView("]\n"));
    // Forget the records that have gone.
    if (m_cache.size() > records.size()) {
        QSet<QString> ids;
        for (const DownloadRecord &record : records)
            ids.insert(record.id);
        m_cache.removeIf([&ids](const auto &entry) { return !ids.contains(entry.key()); });
    }
    return ok;
}

QByteArray DownloadsFile::encode(const QList<DownloadRecord> &records)
{
    QByteArray text;
    writeTo(records, [&text](QByteArrayView part) {
        text.append(part);
        return true;
    });
    return text;
}

bool DownloadsFile::write(const QList<DownloadRecord> &records)
{
    // Written piece by piece: the list with full logs runs to megabytes.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const bool written = writeTo(records, [&file](QByteArrayView part) { return file.write(part.data(), part.size()) == part.size(); });
    // A failed piece cancels the save file, so the file on disk keeps its previous contents.
    if (!written) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return false;
    // After the commit, the file is limited to owner read and write.
    QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}
