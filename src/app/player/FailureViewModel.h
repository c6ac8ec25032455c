#pragma once

#include "model/PlaybackFailure.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// What the failure view shows of a PlaybackFailure in its full or compact size: which boxes and
// buttons are present, the technical rows with their display keys, and the plain-text report
// that "Copiar informe" puts on the clipboard.
class FailureViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlaybackFailure failure READ failure WRITE setFailure NOTIFY changed)
    // The same failure as QML holds it: a PlaybackFailure, or nothing (an empty failure).
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY changed)
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY changed)
    // The stage gave an action for switching the live format.
    Q_PROPERTY(bool hasSwitchAction READ hasSwitchAction WRITE setHasSwitchAction NOTIFY changed)
    Q_PROPERTY(bool showTechnical READ showTechnical WRITE setShowTechnical NOTIFY changed)
    Q_PROPERTY(int languageRevision READ languageRevision WRITE setLanguageRevision NOTIFY changed)

    Q_PROPERTY(QString headline READ headline NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(QStringList suggestions READ suggestions NOTIFY changed)
    Q_PROPERTY(bool showsSuggestions READ showsSuggestions NOTIFY changed)
    Q_PROPERTY(bool showsSwitchFormat READ showsSwitchFormat NOTIFY changed)
    Q_PROPERTY(bool showsDetailsButton READ showsDetailsButton NOTIFY changed)
    Q_PROPERTY(QString detailsButtonText READ detailsButtonText NOTIFY changed)
    Q_PROPERTY(bool showsTechnicalSection READ showsTechnicalSection NOTIFY changed)
    Q_PROPERTY(QVariantList technicalRows READ technicalRows NOTIFY changed)
    Q_PROPERTY(double blockSpacing READ blockSpacing NOTIFY changed)
    Q_PROPERTY(double padding READ padding NOTIFY changed)
    Q_PROPERTY(double iconSize READ iconSize NOTIFY changed)
    Q_PROPERTY(double headlineSize READ headlineSize NOTIFY changed)
    Q_PROPERTY(double summarySize READ summarySize NOTIFY changed)

public:
    using QObject::QObject;

    const PlaybackFailure &failure() const { return m_failure; }
    void setFailure(const PlaybackFailure &failure);
    QVariant value() const { return QVariant::fromValue(m_failure); }
    void setValue(const QVariant &value) { setFailure(value.value<PlaybackFailure>()); }
    bool compact() const { return m_compact; }
    void setCompact(bool compact);
    bool hasSwitchAction() const { return m_hasSwitchAction; }
    void setHasSwitchAction(bool has);
    bool showTechnical() const { return m_showTechnical; }
    void setShowTechnical(bool show);
    int languageRevision() const { return m_languageRevision; }
    void setLanguageRevision(int revision);

    QString headline() const { return m_failure.headline; }
    QString summary() const { return m_failure.summary; }
    QStringList suggestions() const { return m_failure.suggestions; }
    bool showsSuggestions() const { return !m_compact && !m_failure.suggestions.isEmpty(); }
    bool showsSwitchFormat() const { return m_hasSwitchAction && m_failure.canSwitchFormat; }
    bool showsDetailsButton() const { return !m_compact; }
    QString detailsButtonText() const;
    // The compact panel never opens it: it has no details button.
    bool showsTechnicalSection() const { return m_showTechnical && !m_compact; }
    // Maps {key, value}, the key as displayed.
    QVariantList technicalRows() const;
    double blockSpacing() const { return m_compact ? 10 : 16; }
    double padding() const { return m_compact ? 16 : 30; }
    double iconSize() const { return m_compact ? 22 : 32; }
    double headlineSize() const { return m_compact ? 13 : 17; }
    double summarySize() const { return m_compact ? 11 : 12; }

    // The key after its first ". " ("10. Error del motor" shows as "Error del motor"); whole without one.
    static QString displayKey(const QString &key);
    // Heading, headline, summary, an empty line, then "key: value" per technical line, joined by line feeds.
    static QString report(const PlaybackFailure &failure);

    Q_INVOKABLE void toggleTechnical() { setShowTechnical(!m_showTechnical); }
    // Replaces the clipboard's text with the report.
    Q_INVOKABLE void copyReport() const;

Q_SIGNALS:
    void changed();

private:
    PlaybackFailure m_failure;
    bool m_compact = false;
    bool m_hasSwitchAction = false;
    bool m_showTechnical = false;
    int m_languageRevision = 0;
};
