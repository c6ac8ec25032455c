/*
 * Stores secrets as bytes behind a replaceable backend. The Keychain functions reach it through
 * backend(), which creates a Secret Service store on first use unless one was installed. They also
 * convert between UTF-8 text and the stored bytes. Each Secret Service call runs an asynchronous
 * QtKeychain job and waits for it in a local event loop.
 */
#include "foundation/Keychain.h"

#include <QEventLoop>
#include <QMutex>
#include <QStringDecoder>

#include <qt6keychain/keychain.h>

namespace {

// The job lives on the caller's stack, so auto-delete is turned off to keep the job from deleting
// itself once finished.
template<typename Job>
void runJob(Job &job)
{
    // The jobs are asynchronous; callers expect a plain call, so wait here.
    job.setAutoDelete(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    // User input stays queued while waiting, so the interface cannot react mid-call; other events
    // still run.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// Guards installed, which stays empty until setBackend or the first backend() call fills it.
QMutex backendMutex;
std::shared_ptr<KeychainBackend> installed;

} // namespace

SecretServiceKeychain::SecretServiceKeychain(QString service)
    : m_service(std::move(service))
{
}

bool SecretServiceKeychain::write(const QString &account, const QByteArray &value)
{
    QKeychain::WritePasswordJob job(m_service);
    job.setInsecureFallback(false);
    job.setKey(account);
    job.setBinaryData(value);
    runJob(job);
    return job.error() == QKeychain::NoError;
}

std::optional<QByteArray> SecretServiceKeychain::read(const QString &account)
{
    QKeychain::ReadPasswordJob job(m_service);
    job.setInsecureFallback(false);
    job.setKey(account);
    runJob(job);
    if (job.error() != QKeychain::NoError)
        return std::nullopt;
    return job.binaryData();
}

bool SecretServiceKeychain::remove(const QString &account)
{
    // Reading first makes a missing item return false, as the interface requires, without relying
    // on how the delete job reports it.
    if (!read(account))
        return false;
    QKeychain::DeletePasswordJob job(m_service);
    job.setInsecureFallback(false);
    job.setKey(account);
    runJob(job);
    return job.error() == QKeychain::NoError;
}

bool MemoryKeychain::write(const QString &account, const QByteArray &value)
{
    m_items.insert(account, value);
    return true;
}

std::optional<QByteArray> MemoryKeychain::read(const QString &account)
{
    const auto found = m_items.constFind(account);
    if (found == m_items.cend())
        return std::nullopt;
    return found.value();
}

bool MemoryKeychain::remove(const QString &account)
{
    // QHash::remove returns how many entries it dropped; zero means the account was absent.
    return m_items.remove(account) > 0;
}

namespace Keychain {

void setBackend(std::shared_ptr<KeychainBackend> backend)
{
    QMutexLocker lock(&backendMutex);
    installed = std::move(backend);
}

KeychainBackend &backend()
{
    QMutexLocker lock(&backendMutex);
    // Also reached after setBackend(nullptr), which recreates the system store on the next call.
    if (!installed)
        installed = std::make_shared<SecretServiceKeychain>();
    return *installed;
}

bool set(const QString &value, const QString &account)
{
    // Any old item is cleared first. Its result is ignored, so a missing item does not stop the
    // write.
    remove(account);
    return backend().write(account, value.toUtf8());
}

std::optional<QString> get(const QString &account)
{
    const auto bytes = backend().read(account);
    if (!bytes)
        return std::nullopt;
    // Bytes that are not valid UTF-8, such as raw data put there by another program, give nothing
    // rather than text with replacement characters.
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(*bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

bool remove(const QString &account)
{
    return backend().remove(account);
}

} // namespace Keychain
