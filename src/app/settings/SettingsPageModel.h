#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class AppStore;

// What the settings page shows and writes: every control reads one field of the store's settings
// and writes the whole settings back at once; the texts that follow a value live here. The page
// keeps no state of its own, so two pages on one store stay in step.
class SettingsPageModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // "Reproducción".
    Q_PROPERTY(bool autoplay READ autoplay WRITE setAutoplay NOTIFY changed)
    Q_PROPERTY(QStringList liveFormatTitles READ liveFormatTitles NOTIFY changed)
    Q_PROPERTY(int liveFormatIndex READ liveFormatIndex WRITE setLiveFormatIndex NOTIFY changed)
    Q_PROPERTY(QString liveFormatDetail READ liveFormatDetail NOTIFY changed)
    Q_PROPERTY(double vodBufferSeconds READ vodBufferSeconds WRITE setVodBufferSeconds NOTIFY changed)
    Q_PROPERTY(QString vodBufferLabel READ vodBufferLabel NOTIFY changed)
    Q_PROPERTY(double nextEpisodeLeadSeconds READ nextEpisodeLeadSeconds WRITE setNextEpisodeLeadSeconds NOTIFY changed)
    Q_PROPERTY(QString nextEpisodeLeadLabel READ nextEpisodeLeadLabel NOTIFY changed)
    Q_PROPERTY(QStringList videoEngineTitles READ videoEngineTitles NOTIFY changed)
    Q_PROPERTY(int videoEngineIndex READ videoEngineIndex WRITE setVideoEngineIndex NOTIFY changed)
    Q_PROPERTY(QString videoEngineDetail READ videoEngineDetail NOTIFY changed)
    Q_PROPERTY(bool allowInsecureFallback READ allowInsecureFallback WRITE setAllowInsecureFallback NOTIFY changed)
    Q_PROPERTY(QString userAgent READ userAgent WRITE setUserAgent NOTIFY changed)
    // "Apariencia".
    Q_PROPERTY(QStringList appearanceTitles READ appearanceTitles NOTIFY changed)
    Q_PROPERTY(int appearanceIndex READ appearanceIndex WRITE setAppearanceIndex NOTIFY changed)
    Q_PROPERTY(QStringList darkPaletteTitles READ darkPaletteTitles NOTIFY changed)
    Q_PROPERTY(int darkPaletteIndex READ darkPaletteIndex WRITE setDarkPaletteIndex NOTIFY changed)
    Q_PROPERTY(QStringList ratingScaleTitles READ ratingScaleTitles NOTIFY changed)
    Q_PROPERTY(int ratingScaleIndex READ ratingScaleIndex WRITE setRatingScaleIndex NOTIFY changed)
    Q_PROPERTY(QStringList languageTitles READ languageTitles NOTIFY changed)
    Q_PROPERTY(int languageIndex READ languageIndex WRITE setLanguageIndex NOTIFY changed)
    Q_PROPERTY(QString languageDetail READ languageDetail NOTIFY changed)
    Q_PROPERTY(bool showSignalMeter READ showSignalMeter WRITE setShowSignalMeter NOTIFY changed)
    // "Datos".
    Q_PROPERTY(int cacheMinutes READ cacheMinutes NOTIFY changed)
    Q_PROPERTY(QString cacheMinutesLabel READ cacheMinutesLabel NOTIFY changed)
    // "Acerca de".
    Q_PROPERTY(QString versionDetail READ versionDetail NOTIFY changed)
    // The update check by hand needs the program's own service.
    Q_PROPERTY(bool offersUpdateCheck READ offersUpdateCheck CONSTANT)

public:
    static constexpr double bufferMinimum = 5, bufferMaximum = 120;
    static constexpr double leadMinimum = 5, leadMaximum = 180;
    static constexpr double sliderStep = 5;
    static constexpr int cacheMinutesMinimum = 5, cacheMinutesMaximum = 1440, cacheMinutesStep = 15;

    // On the application's store.
    explicit SettingsPageModel(QObject *parent = nullptr);
    explicit SettingsPageModel(AppStore *store, QObject *parent = nullptr);

    bool autoplay() const;
    void setAutoplay(bool on);
    QStringList liveFormatTitles() const;
    int liveFormatIndex() const;
    void setLiveFormatIndex(int index);
    QString liveFormatDetail() const;
    double vodBufferSeconds() const;
    void setVodBufferSeconds(double seconds);
    QString vodBufferLabel() const;
    double nextEpisodeLeadSeconds() const;
    void setNextEpisodeLeadSeconds(double seconds);
    QString nextEpisodeLeadLabel() const;
    QStringList videoEngineTitles() const;
    int videoEngineIndex() const;
    void setVideoEngineIndex(int index);
    QString videoEngineDetail() const;
    bool allowInsecureFallback() const;
    void setAllowInsecureFallback(bool on);
    QString userAgent() const;
    void setUserAgent(const QString &agent);

    QStringList appearanceTitles() const;
    int appearanceIndex() const;
    void setAppearanceIndex(int index);
    QStringList darkPaletteTitles() const;
    int darkPaletteIndex() const;
    void setDarkPaletteIndex(int index);
    QStringList ratingScaleTitles() const;
    int ratingScaleIndex() const;
    void setRatingScaleIndex(int index);
    QStringList languageTitles() const;
    int languageIndex() const;
    void setLanguageIndex(int index);
    QString languageDetail() const;
    bool showSignalMeter() const;
    void setShowSignalMeter(bool on);

    int cacheMinutes() const;
    QString cacheMinutesLabel() const;
    QString versionDetail() const;
    bool offersUpdateCheck() const;

    // The stepper of "Refrescar el catálogo": one step up (1) or down (-1), kept within the range.
    Q_INVOKABLE void stepCacheMinutes(int direction);
    // "Borrar historial": the active playlist's history goes at once; nothing without a playlist.
    Q_INVOKABLE void clearRecents();
    // "Abrir en Finder": the data folder in the desktop's file manager.
    Q_INVOKABLE void openDataFolder();

    // A slider's label: the value cut to whole seconds and " s"; a value that is not a finite
    // number or lies beyond whole numbers shows as "0 s".
    static QString secondsLabel(double seconds);
    // What a slider writes for a position: the nearest multiple of the step inside the range.
    static double snapped(double value, double minimum, double maximum, double step);
    static QString videoEngineDetail(int engineIndex);
    static QString versionDetail(const QString &number, const QString &build);

Q_SIGNALS:
    void changed();

private:
    template<typename Edit> void write(Edit edit);

    QPointer<AppStore> m_store;
};
