#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

// Where keychain items live. The application uses the system's Secret Service;
// unit tests may install an in-memory store behind the same interface.
class KeychainBackend
{
public:
    virtual ~KeychainBackend() = default;
    virtual bool write(const QString &account, const QByteArray &value) = 0;
    // Nothing when the item is missing or cannot be read.
    virtual std::optional<QByteArray> read(const QString &account) = 0;
    // False when the item is missing or cannot be removed.
    virtual bool remove(const QString &account) = 0;
};

// The system keyring (Secret Service through QtKeychain). No plain-text fallback:
// without a keyring every write fails.
class SecretServiceKeychain final : public KeychainBackend
{
public:
    explicit SecretServiceKeychain(QString service = QStringLiteral("NabrioIPTVPlayer"));
    bool write(const QString &account, const QByteArray &value) override;
    std::optional<QByteArray> read(const QString &account) override;
    bool remove(const QString &account) override;

private:
    QString m_service;
};

class MemoryKeychain final : public KeychainBackend
{
public:
    bool write(const QString &account, const QByteArray &value) override;
    std::optional<QByteArray> read(const QString &account) override;
    bool remove(const QString &account) override;
    // Test hook: stores raw bytes, as another program might have.
    void putRaw(const QString &account, const QByteArray &value) { m_items.insert(account, value); }

private:
    QHash<QString, QByteArray> m_items;
};

namespace Keychain {

inline constexpr const char *service = "NabrioIPTVPlayer";
inline constexpr const char *parentalPinAccount = "parental-pin";

// Replaces the backend (tests); nullptr restores the system keyring.
void setBackend(std::shared_ptr<KeychainBackend> backend);
KeychainBackend &backend();

bool set(const QString &value, const QString &account);
std::optional<QString> get(const QString &account);
bool remove(const QString &account);

} // namespace Keychain
