#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What an interrupted transfer needs to continue: how much of the file the partial holds, the
// validators the server showed and the full size. Stored in a record's resume data as Base64
// JSON, and beside a partial as a small JSON file (without the offset, which is then the
// partial's size) so that a transfer cut by a crash can continue.
struct ResumeBlob
{
    qint64 offset = 0;
    std::optional<QString> etag;
    std::optional<QString> lastModified;
    qint64 total = 0;

    bool operator==(const ResumeBlob &) const = default;

    // The validator sent as If-Range: the ETag, else the modification date; nothing without one.
    std::optional<QString> validator() const { return etag ? etag : lastModified; }

    QByteArray toData() const;
    // Nothing for data this program did not make.
    static std::optional<ResumeBlob> fromData(const QByteArray &data);

    QByteArray toSidecar() const;
    static std::optional<ResumeBlob> fromSidecar(const QByteArray &bytes);
};
