#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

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
};

namespace Platform {

void setServices(std::shared_ptr<PlatformServices> services);

// Nothing when no desktop implementation is installed or the user cancels.
std::optional<QString> chooseFile(const QString &title, const QStringList &nameFilters);

// False when no desktop implementation is installed or the desktop refused the address.
bool openUrl(const QUrl &url);

// There is no biometric sensor support on this platform: always absent.
std::optional<QString> biometryName();

// Biometric authentication is unavailable: always false, so the PIN is typed.
bool authenticate(const QString &reason);

} // namespace Platform
