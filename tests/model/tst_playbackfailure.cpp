/*
 * Tests how PlaybackFailure sorts its technical key/value lines, which ignores insertion order,
 * and checks its equality and per-object id. It also tests which fields of PlaybackErrorContext
 * lead isTLSProblem to report a secure-connection failure.
 */
#include "model/PlaybackErrorContext.h"
#include "model/PlaybackFailure.h"

#include <QTest>

namespace {

// Collects the keys in the order technicalLines returned them.
QStringList keysOf(const QList<TechnicalLine> &lines)
{
    QStringList keys;
    for (const auto &line : lines)
        keys << line.key;
    return keys;
}

} // namespace

class PlaybackFailureTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void technicalLinesFollowTheLeadingNumbers()
    {
        // Eleven entries, so ordering by number can be told apart from ordering by text: as text
        // "10." would come before "2.", but it must come after "9.".
        const QStringList numbered = {
            "1. Dirección", "2. Formato",   "3. Estado HTTP", "4. Tipo",   "5. Mensaje del servidor",    "6. Motor",
            "7. Error",     "8. Detalle del reproductor",     "9. Dominio", "10. Código", "11. Causa interna",
        };
        PlaybackFailure failure;
        for (const auto &key : numbered)
            failure.technical.insert(key, key + QStringLiteral(" value"));

        const auto lines = failure.technicalLines();
        QCOMPARE(keysOf(lines), numbered);
        QCOMPARE(lines.at(9).value, QStringLiteral("10. Código value"));
    }

    void unnumberedKeysComeLastInTextOrder()
    {
        PlaybackFailure failure;
        failure.technical = {{"Zeta", "z"}, {"2. b", "b"}, {"Alfa", "a"}, {"2. a", "a"}, {"10", "ten"}, {"", "empty"}};
        // Keys with a leading number sort by that number, and ties ("2. a", "2. b") sort by text.
        // "10" with no dot still counts as numbered. Unnumbered keys, including the empty one,
        // follow in text order.
        QCOMPARE(keysOf(failure.technicalLines()), (QStringList{"2. a", "2. b", "10", "", "Alfa", "Zeta"}));
    }

    void hugeLeadingNumbersDoNotOverflow()
    {
        PlaybackFailure failure;
        // 99999999999999999999999 is beyond any 64-bit integer, yet it must still sort after 3
        // rather than wrap around to a small or negative value.
        failure.technical = {{"99999999999999999999999. x", "x"}, {"3. y", "y"}};
        QCOMPARE(keysOf(failure.technicalLines()), (QStringList{"3. y", "99999999999999999999999. x"}));
    }

    void failuresAreComparedByEveryField()
    {
        PlaybackFailure a;
        a.headline = QStringLiteral("No se pudo abrir la emisión");
        PlaybackFailure b = a;
        QCOMPARE(a, b);
        b.canSwitchFormat = true;
        QVERIFY(!(a == b));
        // Two newly made failures get different ids, while the copy above compares equal, so a
        // copy keeps the id of its source.
        QVERIFY(PlaybackFailure().id != PlaybackFailure().id);
    }

    void tlsProblem_data()
    {
        QTest::addColumn<PlaybackErrorContext>("context");
        QTest::addColumn<bool>("tls");

        PlaybackErrorContext certificate;
        // Error code -1202 is expected to count as TLS; -1001 with a time-out description is not.
        certificate.errorCode = -1202;
        QTest::newRow("certificate code") << certificate << true;

        PlaybackErrorContext timeout;
        timeout.errorCode = -1001;
        timeout.errorDescription = QStringLiteral("The request timed out.");
        QTest::newRow("time-out") << timeout << false;

        PlaybackErrorContext logCode;
        logCode.logStatusCode = -2000;
        QTest::newRow("log status code") << logCode << true;

        PlaybackErrorContext shouting;
        shouting.logComment = QStringLiteral("SSL handshake failed");
        // The word match ignores case: "SSL" in capitals is found in the log comment.
        QTest::newRow("SSL in capitals") << shouting << true;

        PlaybackErrorContext secure;
        secure.errorDescription = QStringLiteral("A TLS error caused the Secure Connection to fail.");
        QTest::newRow("description") << secure << true;

        PlaybackErrorContext split;
        split.errorDescription = QStringLiteral("secure");
        split.logComment = QStringLiteral("connection");
        // The description and the log comment are matched as one text joined by a blank, so
        // "secure" and "connection" in separate fields still match.
        QTest::newRow("words joined by the blank") << split << true;

        PlaybackErrorContext domainOnly;
        domainOnly.errorDomain = QStringLiteral("ssl");
        domainOnly.underlying = QStringLiteral("certificate");
        domainOnly.logDomain = QStringLiteral("tls");
        // The domain fields and the underlying cause are not searched, even when they hold TLS
        // words.
        QTest::newRow("other fields are not read") << domainOnly << false;

        QTest::newRow("empty") << PlaybackErrorContext() << false;
    }

    void tlsProblem()
    {
        QFETCH(PlaybackErrorContext, context);
        QFETCH(bool, tls);
        QCOMPARE(context.isTLSProblem(), tls);
    }
};

QTEST_GUILESS_MAIN(PlaybackFailureTest)
#include "tst_playbackfailure.moc"
