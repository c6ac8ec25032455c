/*
 * Backs the playlist editor sheet: QML writes the form fields, each change emits formChanged, and
 * that is relayed to stateChanged so the derived flags (canTest, canPressSave) refresh too. test()
 * picks a check by kind: a panel account query, a download, or a background file read, where the
 * last two then parse and report on a worker. save() either commits at once or first copies a
 * chosen file into the data folder on a worker. All asynchronous work shares m_generation and
 * m_abort: dropRunningWork() bumps the generation and calls the abort, so any completion whose
 * captured generation no longer matches returns without touching the form.
 */
#include "PlaylistEditorModel.h"

#include "PlaylistTestReport.h"
#include "app/Application.h"
#include "foundation/AppPaths.h"
#include "foundation/Localized.h"
#include "foundation/Platform.h"
#include "foundation/Redaction.h"
#include "foundation/WhenFinished.h"
#include "model/UUIDText.h"
#include "sources/PlaylistDownload.h"
#include "sources/PlaylistParser.h"
#include "sources/XtreamClient.h"
#include "store/AppStore.h"
#include "foundation/DataFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <memory>

namespace {

// A list file read whole, or why it could not be.
struct FileText
{
    // Set only when the whole file was read and decoded; otherwise `error` holds the reason to
    // show.
    std::optional<QString> text;
    QString error;
};

// Runs on a worker thread (testFile starts it through QtConcurrent), so a large list does not
// block the interface while it is read.
FileText readUTF8(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return { std::nullopt, file.errorString() };
    const QByteArray bytes = file.readAll();
    // readAll() gives back what it got even when reading stops partway, so the device error is
    // checked afterwards to catch a truncated read.
    if (file.error() != QFileDevice::NoError)
        return { std::nullopt, file.errorString() };
    // Stateless with a single call over all the bytes: any malformed sequence sets hasError(), so
    // the file is refused rather than shown with replacement characters.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        return { std::nullopt, L("El archivo de la lista no es texto UTF-8.") };
    return { std::move(text), {} };
}

// unreadable and unwritable get different messages in save(); dropped is reported to nobody.
enum class CopyOutcome { copied, unreadable, unwritable, dropped };

// `dropped` is raised when the sheet closes: a copy whose reading is still under way then writes
// nothing into the data folder.
CopyOutcome copyFile(const QString &source, const QString &destination, const std::atomic_bool &dropped)
{
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return CopyOutcome::unreadable;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return CopyOutcome::unreadable;
    // Checked between reading and writing, so a close that came in during the read stops the copy
    // before anything reaches the data folder.
    if (dropped)
        return CopyOutcome::dropped;
    return DataFiles::writeBytes(destination, bytes) ? CopyOutcome::copied : CopyOutcome::unwritable;
}

} // namespace

PlaylistEditorModel::PlaylistEditorModel(QObject *parent)
    : QObject(parent)
{
    // Every derived flag follows the form and the running work.
    connect(this, &PlaylistEditorModel::formChanged, this, &PlaylistEditorModel::stateChanged);
    // The title and the file row's placeholder follow the interface language.
    connect(&store(), &AppStore::languageRevisionChanged, this, [this] {
        // Both signals are needed: title and primaryButtonText are notified by editingChanged,
        // while fileRowText's placeholder is notified by formChanged.
        Q_EMIT editingChanged();
        Q_EMIT formChanged();
    });
}

PlaylistEditorModel::~PlaylistEditorModel()
{
    // Cancels whatever test, parse or copy is still running; for a copy this also raises its
    // dropped flag, so nothing is written after the model is gone.
    if (m_abort)
        m_abort();
}

AppStore &PlaylistEditorModel::store() const
{
    return NabrioApp::store();
}

// --- The form ----------------------------------------------------------------------------------

void PlaylistEditorModel::setKind(int kind)
{
    // The integer indexes allPlaylistKinds(); an index out of range, such as -1 from an unset
    // combo box, becomes nullopt and the call is ignored.
    const std::optional<PlaylistKind> chosen = kind >= 0 && kind < allPlaylistKinds().size()
        ? std::optional(allPlaylistKinds().at(kind))
        : std::nullopt;
    // An existing playlist keeps its kind; only the conversion changes it.
    if (!chosen || *chosen == m_kind || isEditing())
        return;
    // convertToXtream() is the only other place that changes the kind, and it does so even while
    // editing.
    m_kind = *chosen;
    Q_EMIT formChanged();
}

void PlaylistEditorModel::setFormat(int format)
{
    // The index rule is the same as setKind's, but the format may change while editing.
    if (format < 0 || format >= allPlaylistFormats().size() || allPlaylistFormats().at(format) == m_format)
        return;
    m_format = allPlaylistFormats().at(format);
    Q_EMIT formChanged();
}

// Each setter emits only on a real change, so a two-way binding that writes back the same text
// does not emit formChanged again.
#define NABRIO_TEXT_SETTER(setter, field)                                                                                      \
    void PlaylistEditorModel::setter(const QString &text)                                                                      \
    {                                                                                                                          \
        if (field == text)                                                                                                     \
            return;                                                                                                            \
        field = text;                                                                                                          \
        Q_EMIT formChanged();                                                                                                  \
    }
NABRIO_TEXT_SETTER(setName, m_name)
NABRIO_TEXT_SETTER(setServerURL, m_serverURL)
NABRIO_TEXT_SETTER(setUsername, m_username)
NABRIO_TEXT_SETTER(setPassword, m_password)
NABRIO_TEXT_SETTER(setSourceURL, m_sourceURL)
#undef NABRIO_TEXT_SETTER

QString PlaylistEditorModel::fileRowText() const
{
    return m_pickedFileName ? *m_pickedFileName : L("Ningún archivo seleccionado");
}

QString PlaylistEditorModel::title() const
{
    return isEditing() ? L("Editar lista") : L("Agregar lista");
}

QString PlaylistEditorModel::primaryButtonText() const
{
    // Shown as written in every language.
    return isEditing() ? QStringLiteral("Guardar") : QStringLiteral("Agregar");
}

std::optional<QString> PlaylistEditorModel::existingLocalFilePath() const
{
    return m_existing ? AppStore::localFilePath(*m_existing) : std::nullopt;
}

bool PlaylistEditorModel::canSave() const
{
    // A name made only of spaces counts as empty, matching commit(), which stores the trimmed
    // name.
    if (m_name.trimmed().isEmpty())
        return false;
    switch (m_kind) {
    case PlaylistKind::xtream:
        // The password counts as typed: one of spaces is a password.
        return !m_serverURL.trimmed().isEmpty() && !m_username.trimmed().isEmpty() && !m_password.isEmpty();
    case PlaylistKind::remoteURL: {
        const QUrl address(m_sourceURL.trimmed(), QUrl::StrictMode);
        return address.isValid() && !address.scheme().isEmpty();
    }
    case PlaylistKind::localFile:
        // While editing a local playlist, its stored copy is enough until another file is chosen.
        return m_pickedFilePath.has_value() || existingLocalFilePath().has_value();
    }
    // Reached only for a kind value outside the enum.
    return false;
}

bool PlaylistEditorModel::showsConversionBanner() const
{
    // Depends only on the list address text, not on the current kind.
    return PlaylistParser::xtreamCredentials(m_sourceURL).has_value();
}

QStringList PlaylistEditorModel::fileFilters()
{
    QStringList patterns;
    // Each extension is offered in lower and upper case for choosers that match case-sensitively:
    // "m3u" gives "*.m3u *.M3U".
    for (const char *extension : { "m3u", "m3u8", "tv", "radio", "json", "txt" }) {
        const QString lower = QString::fromLatin1(extension);
        patterns << QStringLiteral("*.") + lower << QStringLiteral("*.") + lower.toUpper();
    }
    return { L("Listas de reproducción") + QStringLiteral(" (") + patterns.join(u' ') + u')', L("Todos los archivos") + QStringLiteral(" (*)") };
}

void PlaylistEditorModel::begin(const QString &playlistID)
{
    // Work from an earlier opening is cancelled and its generation retired before the form is
    // overwritten.
    dropRunningWork();
    const std::optional<QUuid> id = uuidFromText(playlistID);
    // An identifier that does not parse, or names no stored playlist, leaves m_existing empty,
    // which means add mode.
    m_existing = id ? store().playlist(*id) : std::nullopt;
    const Playlist blank;
    const Playlist &from = m_existing ? *m_existing : blank;
    m_kind = m_existing ? from.kind : PlaylistKind::xtream;
    m_format = m_existing ? from.format : PlaylistFormat::automatic;
    m_name = m_existing ? from.name : QString();
    m_serverURL = m_existing ? from.serverURL : QString();
    m_username = m_existing ? from.username : QString();
    m_sourceURL = m_existing ? from.sourceURLString : QString();
    // The password is not kept in the Playlist record, so it is asked of the store separately.
    m_password = m_existing ? store().password(*m_existing) : QString();
    // An existing local playlist goes on using its stored copy until another file is chosen.
    m_pickedFilePath.reset();
    // The stored copy's name shows in the file row while the picked path stays empty, so canSave()
    // and testFile() fall back to existingLocalFilePath().
    m_pickedFileName = m_existing ? from.localFileName : std::nullopt;
    m_testResult.reset();
    m_testOK = false;
    Q_EMIT editingChanged();
    Q_EMIT formChanged();
    Q_EMIT resultChanged();
}

void PlaylistEditorModel::chooseFile()
{
    if (const std::optional<QString> path = Platform::chooseFile(L("Selecciona tu lista"), fileFilters()))
        adopt(*path);
}

void PlaylistEditorModel::adopt(const QString &path)
{
    const QFileInfo file(path);
    // Only the path is kept here; the file is read at test or save time.
    m_pickedFilePath = path;
    m_pickedFileName = file.fileName();
    if (m_name.trimmed().isEmpty())
        m_name = file.completeBaseName();
    Q_EMIT formChanged();
}

void PlaylistEditorModel::convertToXtream()
{
    const std::optional<XtreamListAccount> account = PlaylistParser::xtreamCredentials(m_sourceURL);
    if (!account)
        return;
    // The list address is left in m_sourceURL; commit() stores only the panel fields for this
    // kind.
    m_kind = PlaylistKind::xtream;
    m_serverURL = account->server;
    m_username = account->username;
    m_password = account->password;
    Q_EMIT formChanged();
    // A result from testing the list address no longer describes the form.
    if (m_testResult) {
        m_testResult.reset();
        Q_EMIT resultChanged();
    }
}

// --- The connection test -----------------------------------------------------------------------

void PlaylistEditorModel::dropRunningWork()
{
    // The generation is bumped before cancelling, so a completion already queued for the old work
    // is ignored even if the cancel comes too late to stop it.
    ++m_generation;
    if (m_abort)
        std::exchange(m_abort, {})();
    // The flags are cleared here because the callbacks of dropped work return before reaching
    // finishTest().
    setTesting(false);
    setSaving(false);
}

void PlaylistEditorModel::close()
{
    dropRunningWork();
}

void PlaylistEditorModel::setTesting(bool testing)
{
    if (m_testing == testing)
        return;
    m_testing = testing;
    Q_EMIT stateChanged();
}

void PlaylistEditorModel::setSaving(bool saving)
{
    if (m_saving == saving)
        return;
    m_saving = saving;
    Q_EMIT stateChanged();
}

void PlaylistEditorModel::finishTest(bool ok, const QString &message)
{
    // The work has ended, so there is nothing left to cancel.
    m_abort = {};
    m_testOK = ok;
    // System texts and parser warnings may quote what was typed or fetched.
    m_testResult = Redaction::redact(message);
    setTesting(false);
    // save() also reports a failed copy through this method, so saving is cleared as well.
    setSaving(false);
    Q_EMIT resultChanged();
}

void PlaylistEditorModel::test()
{
    // A second press while testing or saving is ignored instead of restarting the work.
    if (m_testing || m_saving)
        return;
    dropRunningWork();
    setTesting(true);
    if (m_testResult) {
        m_testResult.reset();
        Q_EMIT resultChanged();
    }
    // Each branch either fails at once on bad input or stores an abort and finishes later through
    // finishTest().
    switch (m_kind) {
    case PlaylistKind::xtream:
        return testPanel();
    case PlaylistKind::remoteURL:
        return testAddress();
    case PlaylistKind::localFile:
        return testFile();
    }
}

void PlaylistEditorModel::testPanel()
{
    const std::optional<QUrl> base = XtreamClient::normalizedServerURL(m_serverURL);
    // A server text that does not normalise fails without touching the network.
    if (!base)
        return finishTest(false, L("La dirección del servidor no es válida."));
    // The username is trimmed but the password is not, matching canSave().
    const XtreamClient client({ *base, m_username.trimmed(), m_password }, store().settings().userAgent);
    QFuture<XtreamResult<XtreamAccountInfo>> answer = client.accountInfo();
    m_abort = [answer]() mutable { answer.cancel(); };
    // Captured by value, so the callback can tell whether this test is still the current one.
    const quint64 generation = m_generation;
    whenFinished(answer, this, [this, generation](const QFuture<XtreamResult<XtreamAccountInfo>> &done) {
        if (generation != m_generation)
            return;
        if (done.isCanceled() || done.resultCount() == 0)
            return finishTest(false, transportErrorMessage(QNetworkReply::OperationCanceledError));
        const XtreamResult<XtreamAccountInfo> result = done.result();
        if (!result)
            return finishTest(false, result.errorMessage());
        finishTest(true, PlaylistTestReport::account(result.value()));
    });
}

void PlaylistEditorModel::testAddress()
{
    const QUrl address(m_sourceURL.trimmed(), QUrl::StrictMode);
    // isRelative() catches text with no scheme, the same text canSave() refuses.
    if (!address.isValid() || address.isRelative())
        return finishTest(false, L("La dirección no es válida."));
    QFuture<XtreamResult<QString>> download = PlaylistParser::download(address, store().settings().userAgent);
    m_abort = [download]() mutable { download.cancel(); };
    const quint64 generation = m_generation;
    whenFinished(download, this, [this, generation](const QFuture<XtreamResult<QString>> &done) {
        if (generation != m_generation)
            return;
        if (done.isCanceled() || done.resultCount() == 0)
            return finishTest(false, transportErrorMessage(QNetworkReply::OperationCanceledError));
        XtreamResult<QString> text = done.result();
        if (!text)
            return finishTest(false, text.errorMessage());
        // A successful download is not enough: the text must also parse before the test reports
        // success.
        parseThenReport(text.takeValue(), generation);
    });
}

void PlaylistEditorModel::testFile()
{
    // A newly chosen file takes precedence over the stored copy.
    const std::optional<QString> path = m_pickedFilePath ? m_pickedFilePath : existingLocalFilePath();
    if (!path)
        return finishTest(false, L("Elige primero un archivo."));
    QFuture<FileText> read = QtConcurrent::run([path = *path] { return readUTF8(path); });
    m_abort = [read]() mutable { read.cancel(); };
    const quint64 generation = m_generation;
    whenFinished(read, this, [this, generation](const QFuture<FileText> &done) {
        if (generation != m_generation)
            return;
        if (done.isCanceled() || done.resultCount() == 0)
            return finishTest(false, L("No se pudo leer el archivo:"));
        FileText file = done.result();
        if (!file.text)
            return finishTest(false, L("No se pudo leer el archivo:") + u' ' + file.error);
        parseThenReport(std::move(*file.text), generation);
    });
}

void PlaylistEditorModel::parseThenReport(QString text, quint64 generation)
{
    // The format is the one chosen now that the text has arrived. The report is written in the
    // worker too, so that the parsed entries (hundreds of thousands in a big list) are also freed
    // there and never on the main thread.
    QFuture<PlaylistTestReport::Outcome> reported = QtConcurrent::run(
        [text = std::move(text), format = m_format] { return PlaylistTestReport::list(PlaylistParser::parse(text, format)); });
    // Replaces the previous stage's abort, so close() now cancels the parse instead of the
    // finished download.
    m_abort = [reported]() mutable { reported.cancel(); };
    // Reuses the generation of the download or read stage, so a close during either stage retires
    // both.
    whenFinished(reported, this, [this, generation](const QFuture<PlaylistTestReport::Outcome> &done) {
        if (generation != m_generation)
            return;
        // A cancelled or empty parse is reported with the store's empty-list message.
        if (done.isCanceled() || done.resultCount() == 0)
            return finishTest(false, AppStore::emptyListMessage({}));
        const PlaylistTestReport::Outcome outcome = done.result();
        finishTest(outcome.ok, outcome.message);
    });
}

// --- Saving ------------------------------------------------------------------------------------

void PlaylistEditorModel::save()
{
    // The saving guard stops a second copy; a running test is not a guard, because
    // dropRunningWork() then cancels it.
    if (!canSave() || m_saving)
        return;
    dropRunningWork();
    // Editing keeps the identifier, so a new copy with the same extension gets the same file name
    // as the stored one.
    const QUuid id = m_existing ? m_existing->id : QUuid::createUuid();
    // For a local playlist without a new file, the stored copy's name is kept; commit() ignores it
    // for other kinds.
    const std::optional<QString> keptName = m_existing ? m_existing->localFileName : std::nullopt;
    if (m_kind != PlaylistKind::localFile || !m_pickedFilePath)
        return commit(id, keptName);

    // The chosen file is copied into the data folder under the playlist's identifier; the user's
    // own file is only read.
    const QString extension = QFileInfo(*m_pickedFilePath).suffix();
    // A picked file with no suffix is stored with a "txt" suffix.
    const QString copyName = uuidText(id) + u'.' + (extension.isEmpty() ? QStringLiteral("txt") : extension);
    setSaving(true);
    // Shared, so the worker and the abort lambda both still reach the flag after save() returns.
    auto dropped = std::make_shared<std::atomic_bool>(false);
    QFuture<CopyOutcome> copied = QtConcurrent::run([source = *m_pickedFilePath, destination = AppPaths::file(copyName), dropped] {
        return copyFile(source, destination, *dropped);
    });
    // cancel() can stop the task only before it starts; once copyFile is running, the flag is what
    // keeps it from writing.
    m_abort = [copied, dropped]() mutable {
        *dropped = true;
        copied.cancel();
    };
    const quint64 generation = m_generation;
    whenFinished(copied, this, [this, generation, id, copyName](const QFuture<CopyOutcome> &done) {
        if (generation != m_generation)
            return;
        // The copy has ended, so there is nothing left to cancel.
        m_abort = {};
        // A cancelled future with no result counts as unreadable.
        const CopyOutcome outcome = done.resultCount() ? done.result() : CopyOutcome::unreadable;
        switch (outcome) {
        case CopyOutcome::unreadable:
            return finishTest(false, L("No se pudo leer el archivo elegido. Comprueba que sigue ahí y vuelve a elegirlo."));
        case CopyOutcome::unwritable:
            return finishTest(false, L("No se pudo guardar la copia de la lista en la carpeta de datos."));
        case CopyOutcome::dropped:
            // The sheet was closed; dropRunningWork() has already cleared the saving flag.
            return;
        case CopyOutcome::copied:
            // The saving flag is cleared before commit(), because saved() closes the sheet.
            setSaving(false);
            return commit(id, copyName);
        }
    });
}

void PlaylistEditorModel::commit(const QUuid &id, const std::optional<QString> &fileName)
{
    // Fields that do not belong to the kind stay at their defaults, so a list address typed before
    // switching to a panel account is not stored.
    Playlist record;
    record.id = id;
    record.name = m_name.trimmed();
    record.kind = m_kind;
    record.format = m_format;
    if (m_kind == PlaylistKind::xtream) {
        const std::optional<QUrl> base = XtreamClient::normalizedServerURL(m_serverURL);
        // The normalised server address is stored when there is one; otherwise the trimmed text as
        // typed.
        record.serverURL = base ? base->toString() : m_serverURL.trimmed();
        record.username = m_username.trimmed();
    }
    if (m_kind == PlaylistKind::remoteURL)
        record.sourceURLString = m_sourceURL.trimmed();
    if (m_kind == PlaylistKind::localFile)
        record.localFileName = fileName;
    if (m_existing)
        record.createdAt = m_existing->createdAt;
    // Only a panel account passes a password; nullopt for the other kinds.
    const std::optional<QString> password = m_kind == PlaylistKind::xtream ? std::optional(m_password) : std::nullopt;

    if (m_existing)
        store().updatePlaylist(record, password);
    else
        store().addPlaylist(record, password);
    Q_EMIT saved();
}
