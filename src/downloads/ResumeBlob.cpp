/*
 * Reads and writes a ResumeBlob as JSON in two forms that share one object layout. The record's
 * resume data is Base64 of compact JSON and carries the offset. The sidecar is plain compact JSON
 * without it. Reading needs an object whose v is 1 and whose total is a number; otherwise nothing
 * comes back.
 */
#include "downloads/ResumeBlob.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonObject toObject(const ResumeBlob &blob, bool withOffset)
{
    // Sizes are stored as JSON numbers, which are doubles and hold whole values exactly up to
    // 2^53. Validators that are absent are left out, not written as null.
    QJsonObject object { { QStringLiteral("v"), 1 }, { QStringLiteral("total"), double(blob.total) } };
    if (withOffset)
        object.insert(QStringLiteral("offset"), double(blob.offset));
    if (blob.etag)
        object.insert(QStringLiteral("etag"), *blob.etag);
    if (blob.lastModified)
        object.insert(QStringLiteral("lastModified"), *blob.lastModified);
    return object;
}

std::optional<ResumeBlob> fromObject(const QByteArray &json, bool withOffset)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    if (object.value(QStringLiteral("v")).toInt() != 1 || !object.value(QStringLiteral("total")).isDouble())
        return std::nullopt;
    ResumeBlob blob;
    blob.total = qint64(object.value(QStringLiteral("total")).toDouble());
    // The data form refuses a missing or negative offset; the sidecar form leaves the offset at 0.
    if (withOffset) {
        if (!object.value(QStringLiteral("offset")).isDouble())
            return std::nullopt;
        blob.offset = qint64(object.value(QStringLiteral("offset")).toDouble());
        if (blob.offset < 0)
            return std::nullopt;
    }
    // A validator of any other JSON type is ignored rather than treated as an error.
    if (object.value(QStringLiteral("etag")).isString())
        blob.etag = object.value(QStringLiteral("etag")).toString();
    if (object.value(QStringLiteral("lastModified")).isString())
        blob.lastModified = object.value(QStringLiteral("lastModified")).toString();
    return blob;
}

} // namespace

QByteArray ResumeBlob::toData() const
{
    return QJsonDocument(toObject(*this, true)).toJson(QJsonDocument::Compact).toBase64();
}

std::optional<ResumeBlob> ResumeBlob::fromData(const QByteArray &data)
{
    return fromObject(QByteArray::fromBase64(data), true);
}

QByteArray ResumeBlob::toSidecar() const
{
    return QJsonDocument(toObject(*this, false)).toJson(QJsonDocument::Compact);
}

std::optional<ResumeBlob> ResumeBlob::fromSidecar(const QByteArray &bytes)
{
    return fromObject(bytes, false);
}
