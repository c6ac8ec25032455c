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
    return std::nullopt;
}

bool authenticate(const QString &)
{
    return false;
}

} // namespace Platform
