#pragma once

// A sync service for tests on a TestServer: it keeps entries per sync key, takes in a sent entry
// when its stamp is not older than the one it holds (deletion markers included) and answers with
// everything it holds for the key. A test may script the answer instead, or hold it.

#include "TestServer.h"
#include "maintenance/SyncEntry.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

class FakeSyncService
{
public:
    void install(TestServer &server)
    {
        server.route(QStringLiteral("/v1/sync"), [this](const RecordedRequest &request) {
            const QJsonObject body = QJsonDocument::fromJson(request.body).object();
            const QString key = body.value(QStringLiteral("key")).toString();
            SyncEntries &held = stored[key];
            const QJsonObject sent = body.value(QStringLiteral("entries")).toObject();
            for (auto entry = sent.constBegin(); entry != sent.constEnd(); ++entry) {
                const std::optional<SyncEntry> read = SyncEntry::fromJson(entry.value());
                if (!read)
                    continue;
                const auto before = held.constFind(entry.key());
                if (before == held.cend() || before.value().t <= read->t)
                    held.insert(entry.key(), *read);
            }
            TestResponse response;
            if (scripted) {
                response = *scripted;
            } else {
                QJsonObject entries;
                for (auto entry = held.cbegin(); entry != held.cend(); ++entry)
                    entries.insert(entry.key(), entry.value().toJson());
                response = TestResponse::json(QJsonDocument(QJsonObject { { QStringLiteral("entries"), entries } }).toJson());
            }
            response.held = hold;
            return response;
        });
    }

    QHash<QString, SyncEntries> stored;
    std::optional<TestResponse> scripted;
    bool hold = false;
};
