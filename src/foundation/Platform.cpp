#include "foundation/Platform.h"

namespace {
std::shared_ptr<PlatformServices> &services()
{
    static std::shared_ptr<PlatformServices> instance;
    return instance;
}
} // namespace

namespace Platform {

void setServices(std::shared_ptr<PlatformServices> implementation)
{
    services() = std::move(implementation);
}

std::optional<QString> chooseFile(const QString &title, const QStringList &nameFilters)
{
    if (!services())
        return std::nullopt;
    return services()->chooseFile(title, nameFilters);
}

bool openUrl(const QUrl &url)
{
    if (!services() || !url.isValid())
        return false;
    return services()->openUrl(url);
}

std::optional<QString> biometryName()
{
    if (!services())
        return std::nullopt;
    return services()->biometryName();
}

void authenticate(const QString &reason, std::function<void(bool)> done)
{
    if (!services()) {
        done(false);
        return;
    }
    services()->authenticate(reason, std::move(done));
}

} // namespace Platform
