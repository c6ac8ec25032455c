#pragma once

#include "downloads/DownloadRecord.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <utility>

// "downloads.json": the whole list, written atomically in the shared encoder's layout. A record
// that has not changed since the last write keeps its encoded text, so that a save after one
// download's change encodes one record, not the logs of every download.
class DownloadsFile
{
public:
    explicit DownloadsFile(QString path);

    bool write(const QList<DownloadRecord> &records);

    // The same text the shared encoder gives for the list of the records' JSON forms.
    QByteArray encode(const QList<DownloadRecord> &records);

private:
    const QByteArray &encoded(const DownloadRecord &record);
    // Hands the text to the sink in pieces; false as soon as the sink fails.
    template <typename Sink> bool writeTo(const QList<DownloadRecord> &records, Sink &&sink);

    QString m_path;
    QHash<QString, std::pair<DownloadRecord, QByteArray>> m_cache;
};
