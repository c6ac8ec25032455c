/*
 * Holds the texts and layout values for the install panel. Each setter emits changed only when its
 * value really changes. Every derived property notifies on that same signal, so changing the URL,
 * the compact flag or the language revision refreshes them all. The language revision is only
 * stored; changing it makes QML reread the texts translated through L.
 */
#include "InstallVLCModel.h"

#include "foundation/HintTexts.h"
#include "foundation/Localized.h"
#include "playback/VLCBiblioteca.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QVariantMap>

namespace {

QVariantMap step(int number, const char *text)
{
    // The keys the panel reads. The text goes through L each time, so it follows the current
    // language.
    return {{QStringLiteral("number"), number}, {QStringLiteral("text"), L(text)}};
}

} // namespace

void InstallVLCModel::setUrl(const QUrl &url)
{
    if (m_url == url)
        return;
    m_url = url;
    Q_EMIT changed();
}

void InstallVLCModel::setCompact(bool compact)
{
    if (m_compact == compact)
        return;
    m_compact = compact;
    Q_EMIT changed();
}

void InstallVLCModel::setLanguageRevision(int revision)
{
    if (m_languageRevision == revision)
        return;
    m_languageRevision = revision;
    Q_EMIT changed();
}

QString InstallVLCModel::containerOf(const QUrl &url)
{
    // Example: a path ending in "b.MKV" gives suffix "mkv" and so ".mkv"; only the path is looked
    // at, not the query.
    const QString extension = QFileInfo(url.path()).suffix().toLower();
    return extension.isEmpty() ? L("este formato") : QLatin1Char('.') + extension;
}

QString InstallVLCModel::title() const
{
    return L("Este formato necesita el motor VLC");
}

QString InstallVLCModel::explanation() const
{
    return L("macOS no sabe abrir contenedores") + QLatin1Char(' ') + container() + QStringLiteral(". ") + L(HintTexts::vlcExplanation);
}

QString InstallVLCModel::stepsTitle() const
{
    return L(HintTexts::vlcStepsTitle);
}

QVariantList InstallVLCModel::stepsBeforeCommand() const
{
    // Numbered here, because the command line sits between steps 2 and 3 in the panel.
    return {step(1, HintTexts::vlcStepOpenTerminal), step(2, HintTexts::vlcStepInstallPackages)};
}

QVariantList InstallVLCModel::stepsAfterCommand() const
{
    return {step(3, HintTexts::vlcAdminNote), step(4, HintTexts::vlcStepReopen)};
}

QString InstallVLCModel::command()
{
    // Not translated; the command is shown and copied exactly as it is.
    return QString::fromUtf8(HintTexts::vlcInstallCommand);
}

QString InstallVLCModel::copyButtonText() const
{
    return L(HintTexts::vlcCopyCommand);
}

QString InstallVLCModel::copyButtonHelp() const
{
    return L(HintTexts::vlcCopyCommandHelp);
}

bool InstallVLCModel::isNeeded()
{
    // Needed exactly when the shared libVLC instance is null.
    return VLCBiblioteca::compartida() == nullptr;
}

void InstallVLCModel::copyCommand()
{
    QGuiApplication::clipboard()->setText(command());
}
