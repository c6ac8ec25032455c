/*
 * Backs the smart-downloads chip. Each property read takes the download manager's current
 * preferences and builds the text again through L(). The manager's preference changes and the
 * store's language revision both re-emit changed, so QML reads every property again. open() only
 * asks the store to switch section.
 */
#include "SmartChipModel.h"

#include "app/Application.h"
#include "downloads/DownloadManager.h"
#include "foundation/Localized.h"
#include "store/AppStore.h"

using namespace Qt::StringLiterals;

// The QML-created form binds to the application's shared store and shared download manager.
SmartChipModel::SmartChipModel(QObject *parent)
    : SmartChipModel(&NabrioApp::store(), &DownloadManager::shared(), parent)
{ }

SmartChipModel::SmartChipModel(AppStore *store, DownloadManager *downloads, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_downloads(downloads)
{
    if (downloads)
        connect(downloads, &DownloadManager::preferencesChanged, this, &SmartChipModel::changed);
    if (store)
        connect(store, &AppStore::languageRevisionChanged, this, &SmartChipModel::changed);
}

bool SmartChipModel::smartEnabled() const
{
    // Without a manager, default preferences give the answer, so the chip still has a value.
    return m_downloads ? m_downloads->preferences().smartEnabled : DownloadPreferences().smartEnabled;
}

QString SmartChipModel::text() const
{
    const DownloadPreferences preferences = m_downloads ? m_downloads->preferences() : DownloadPreferences();
    // With smart downloads on and episodesAhead 2, this gives "2 por delante".
    const QString state = preferences.smartEnabled ? QString::number(preferences.episodesAhead) + u' ' + L("por delante")
                                                   : L("desactivadas");
    return L("Descargas inteligentes") + u": "_s + state;
}

QString SmartChipModel::toolTip() const
{
    return L("Ajustes de las descargas inteligentes");
}

void SmartChipModel::open()
{
    if (m_store)
        m_store->setSection(AppSection::downloads);
}
