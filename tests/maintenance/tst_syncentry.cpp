/*
 * Checks SyncEntry's JSON mapping. toJson writes only the fields that are set. fromJson drops
 * fields of the wrong type instead of failing, and rejects an entry only for a missing or
 * non-integral t stamp, or when the value is not an object. isDeletion is tested on its own for
 * unset, zero, positive and negative markers.
 */
#include "maintenance/SyncEntry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

class SyncEntryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesOnlyThePresentFields()
    {
        SyncEntry seen;
        seen.t = 0;
        // An entry with only t set gives a one-key object, so unset optional fields are left out
        // rather than written as null.
        QCOMPARE(seen.toJson(), QJsonObject({ { "t", 0 } }));

        SyncEntry progress;
        progress.t = 1767225600123;
        progress.d = 0;
        progress.title = QStringLiteral("Rivera · T1E5");
        progress.kind = QStringLiteral("series");
        progress.logo = QStringLiteral("http://img.example/r.png");
        progress.pos = 13;
        progress.dur = 2700;
        progress.ext = QStringLiteral("mkv");
        progress.sid = QStringLiteral("series-9");
        progress.s = 1;
        progress.e = 5;
        const QJsonObject json = progress.toJson();
        // QJsonObject returns its keys sorted, so this list is alphabetical, not in field order.
        QCOMPARE(json.keys(), QStringList({ "d", "dur", "e", "ext", "kind", "logo", "pos", "s", "sid", "t", "title" }));
        // Read with toInteger so the thirteen-digit millisecond stamp is compared as a whole
        // number.
        QCOMPARE(json.value("t").toInteger(), 1767225600123);
        // The round trip must give back an equal entry, so fromJson and toJson agree on every
        // field set above.
        QCOMPARE(SyncEntry::fromJson(json), progress);
    }

    void readsLooseFieldsAsAbsent()
    {
        const auto entry = SyncEntry::fromJson(
            QJsonDocument::fromJson(R"({"t": 9000, "d": "1", "title": 7, "kind": null, "pos": "12", "s": 1.5, "e": 2, "extra": true})")
                .object());
        QVERIFY(entry);
        QCOMPARE(entry->t, 9000);
        // d given as the string "1" is dropped, so the entry is not a deletion even though the
        // text reads like one.
        QVERIFY(!entry->d);
        QVERIFY(!entry->isDeletion());
        QVERIFY(!entry->title);
        QVERIFY(!entry->kind);
        QVERIFY(!entry->pos);
        // s = 1.5 is dropped because it is not whole, while e = 2 is kept. The unknown extra key
        // is ignored.
        QVERIFY(!entry->s);
        QCOMPARE(entry->e, 2);
    }

    void needsAWholeStamp_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("missing") << QByteArray(R"({"d": 1})");
        QTest::newRow("text") << QByteArray(R"({"t": "9000"})");
        // A fractional stamp rejects the whole entry, whereas a fractional s only drops that one
        // field.
        QTest::newRow("fraction") << QByteArray(R"({"t": 9000.5})");
        QTest::newRow("null") << QByteArray(R"({"t": null})");
        QTest::newRow("not an object") << QByteArray(R"([9000])");
    }

    void needsAWholeStamp()
    {
        QFETCH(QByteArray, json);
        const QJsonDocument document = QJsonDocument::fromJson(json);
        // The array case is wrapped as a QJsonValue so fromJson receives a value that is not an
        // object.
        const QJsonValue value = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
        QVERIFY(!SyncEntry::fromJson(value));
    }

    void deletionIsAnyNonZeroMarker()
    {
        SyncEntry entry;
        QVERIFY(!entry.isDeletion());
        entry.d = 0;
        QVERIFY(!entry.isDeletion());
        entry.d = 1;
        QVERIFY(entry.isDeletion());
        entry.d = -3;
        QVERIFY(entry.isDeletion());
    }
};

QTEST_GUILESS_MAIN(SyncEntryTest)
#include "tst_syncentry.moc"
