#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

// Operations that need the desktop. The app installs the real implementation
// (a file dialog); tests install a double.
class PlatformServices
{
public:
    virtual ~PlatformServices() = default;
    // Modal, single selection, files only. `nameFilters` are dialog filters such as "Listas (*.m3u *.m3u8)".
    // Nothing when the user cancels.
    virtual std::optional<QString> chooseFile(const QString &title, const QStringList &nameFilters) = 0;
    // Hands the address to the desktop (browser, file manager). False when nothing took it.
    virtual bool openUrl(const QUrl &) { return false; }
    // The name of the biometric sensor ("Touch ID", "Face ID"); nothing when there is none, as on
    // Linux desktops.
    virtual std::optional<QString> biometryName() { return std::nullopt; }
    // Asks for the biometric check with `reason`; `done` gets the outcome later, on the main thread
    // (false when the user cancelled or the check failed).
    virtual void authenticate(const QString &reason, std::function<void(bool)> done)
    {
        Q_UNUSED(reason);
        done(false);
    }
};

namespace Platform {

void setServices(std::shared_ptr<PlatformServices> services);

// Nothing when no desktop implementation is installed or the user cancels.
std::optional<QString> chooseFile(const QString &title, const QStringList &nameFilters);

// False when no desktop implementation is installed or the desktop refused the address.
bool openUrl(const QUrl &url);

// Absent without an installed implementation; the desktop one has no biometric sensor either.
std::optional<QString> biometryName();

// `done` gets false at once without an installed implementation, so the PIN is typed.
void authenticate(const QString &reason, std::function<void(bool)> done);

} // namespace Platform
