#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// What the rating badge shows: the score text on the user's scale, the stars on five, the scale
// mark, the optional source badge and the tooltip.
class RatingViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // On the 0-10 scale.
    Q_PROPERTY(double rating READ rating WRITE setRating NOTIFY changed)
    // "ten" or "five", as the settings store it.
    Q_PROPERTY(QString scale READ scale WRITE setScale NOTIFY changed)
    // Empty: no source badge.
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY changed)
    // Negative: no count.
    Q_PROPERTY(int votes READ votes WRITE setVotes NOTIFY changed)
    Q_PROPERTY(int languageRevision READ languageRevision WRITE setLanguageRevision NOTIFY changed)

    Q_PROPERTY(bool fiveScale READ fiveScale NOTIFY changed)
    Q_PROPERTY(QString scoreText READ scoreText NOTIFY changed)
    Q_PROPERTY(QString scaleMark READ scaleMark NOTIFY changed)
    // Five symbols on the five scale; empty on ten.
    Q_PROPERTY(QStringList stars READ stars NOTIFY changed)
    Q_PROPERTY(bool hasSource READ hasSource NOTIFY changed)
    Q_PROPERTY(QString ayuda READ ayuda NOTIFY changed)
public:
    explicit RatingViewModel(QObject *parent = nullptr);

    double rating() const { return m_rating; }
    void setRating(double rating);
    QString scale() const { return m_scale; }
    void setScale(const QString &scale);
    QString source() const { return m_source; }
    void setSource(const QString &source);
    int votes() const { return m_votes; }
    void setVotes(int votes);
    int languageRevision() const { return m_languageRevision; }
    void setLanguageRevision(int revision);

    bool fiveScale() const;
    QString scoreText() const;
    QString scaleMark() const;
    QStringList stars() const;
    bool hasSource() const { return !m_source.isEmpty(); }
    QString ayuda() const;

Q_SIGNALS:
    void changed();

private:
    double m_rating = 0;
    QString m_scale = QStringLiteral("ten");
    QString m_source;
    int m_votes = -1;
    int m_languageRevision = 0;
};
