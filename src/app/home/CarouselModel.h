#pragma once

#include "HomeFeature.h"
#include "foundation/StoreTimer.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>

// The home carousel's state: which slide shows, whether the pointer is over it, the arrows and
// dots, and the advance every 8 s. A tick while the pointer is over the carousel is skipped, not
// postponed; a new list of slides (other identifiers) goes back to the first slide and restarts
// the rhythm; arrows and dots move without restarting it.
class CarouselModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // HomeFeature values, in the order shown.
    Q_PROPERTY(QVariantList slides READ slidesValue WRITE setSlidesValue NOTIFY slidesChanged)
    Q_PROPERTY(int count READ count NOTIFY slidesChanged)
    Q_PROPERTY(int indice READ indice NOTIFY indiceChanged)
    // The slide shown: slides[min(indice, count - 1)]; undefined without slides.
    Q_PROPERTY(QVariant current READ current NOTIFY indiceChanged)
    Q_PROPERTY(bool encima READ encima WRITE setEncima NOTIFY encimaChanged)
    // Arrows and dots show only with two slides or more.
    Q_PROPERTY(bool showsControls READ showsControls NOTIFY slidesChanged)
    // Each slide's ficha.id: the banners' identity, so that a slide with another title gets a new banner.
    Q_PROPERTY(QStringList ids READ ids NOTIFY slidesChanged)
    // The dots' tooltips: each slide's title.
    Q_PROPERTY(QStringList names READ names NOTIFY slidesChanged)

public:
    static constexpr std::chrono::milliseconds period { 8000 };

    // Where carousels made from QML take their timer; tests replace it.
    static StoreTimerFactory &timers();

    explicit CarouselModel(QObject *parent = nullptr);
    CarouselModel(StoreTimerFactory timers, QObject *parent = nullptr);

    QList<HomeFeature> slides() const { return m_slides; }
    void setSlides(const QList<HomeFeature> &slides);
    QVariantList slidesValue() const;
    void setSlidesValue(const QVariantList &values);
    int count() const { return int(m_slides.size()); }
    int indice() const { return m_indice; }
    QVariant current() const;
    bool encima() const { return m_encima; }
    void setEncima(bool encima);
    bool showsControls() const { return m_slides.size() >= 2; }
    QStringList names() const;
    QStringList ids() const { return m_ids; }

    // Moves by a signed step, wrapping around both ends.
    Q_INVOKABLE void move(int step);
    // Shows the slide at `index` (a dot's click); out of range does nothing.
    Q_INVOKABLE void select(int index);
    // The 8-second tick: advances unless the pointer is over the carousel.
    Q_INVOKABLE void tick();

    bool advancing() const { return m_timer->isActive(); }

Q_SIGNALS:
    void slidesChanged();
    void indiceChanged();
    void encimaChanged();

private:
    void setIndice(int indice);
    void restartRhythm();

    std::unique_ptr<StoreTimer> m_timer;
    QList<HomeFeature> m_slides;
    QStringList m_ids;
    int m_indice = 0;
    bool m_encima = false;
};
