#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;

// Asks the program's web service once per launch, or when the user asks, whether a newer build
// exists, and holds the notice the main window shows. Nothing is ever downloaded or run: the
// notice only opens the download page.
class UpdateChecker : public QObject
{
    Q_OBJECT
public:
    // A newer build on offer.
    struct Aviso
    {
        // As the feed gives it (at most 40 characters), shown as plain text.
        QString version;
        qint64 build = 0;
        // Mandatory: it cannot be put off or dismissed.
        bool obligatorio = false;
        QUrl url;

        bool operator==(const Aviso &) const = default;
    };

    // The outcome of a check: a newer build (its notice published, or put off), up to date, or no
    // readable answer.
    enum class Resultado { nueva, alDia, fallo };

    struct Options
    {
        // Where the service lives; nothing: every check fails without asking anyone.
        std::optional<QUrl> service;
        // Opened when the feed gives no usable address.
        std::optional<QUrl> downloadPage;
        // The installed build as text (a whole number, or anything else for 0).
        QString installedBuild;
    };

    static UpdateChecker &shared();

    explicit UpdateChecker(Options options, QObject *parent = nullptr);

    const std::optional<Aviso> &aviso() const { return m_aviso; }
    // A check was made in this launch; the automatic check then does not run.
    bool comprobada() const { return m_comprobada; }
    void setComprobada(bool checked) { m_comprobada = checked; }

    // Asks the feed and calls `done` on this thread with the outcome. `aMano`: the user asked,
    // so a build put off earlier is shown again.
    void preguntar(bool aMano, std::function<void(Resultado)> done = {});
    // Opens the notice's address; an optional notice then goes away, a mandatory one stays.
    void descargar();
    // Puts the optional notice's build off: the automatic checks stay silent about it.
    void posponer();
    // The alert closed without a choice: an optional notice goes until the next launch.
    void cerrar();

    // The build put off last, 0 when none.
    static qint64 pospuesta();
    // A whole number in base 10 with an optional sign; anything else counts as 0.
    static qint64 buildNumber(const QString &text);
    // What a feed answer means for an installed build; `fallo` when it cannot be read.
    // `aviso` gets the notice when the outcome is `nueva` and one is to be shown.
    static Resultado decide(int status, const QByteArray &body, qint64 installed, bool aMano, qint64 postponed,
                            const QUrl &service, const QUrl &fallbackPage, std::optional<Aviso> *aviso);

    static constexpr int versionLength = 40;

Q_SIGNALS:
    void avisoChanged();

private:
    void setAviso(std::optional<Aviso> aviso);
    QUrl fallbackPage() const;

    Options m_options;
    QNetworkAccessManager *m_network = nullptr;
    std::optional<Aviso> m_aviso;
    bool m_comprobada = false;
};
