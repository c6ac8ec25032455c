#pragma once

#include <QColor>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class ImageLoader;

// A person's round avatar: the photo through the image loader (its memory first, so a photo seen
// before shows at once), else the initials on the name's tint. While a new photo loads the
// previous one stays; a photo that cannot be had leaves the initials.
class PersonAvatarModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QUrl photo READ photo WRITE setPhoto NOTIFY photoChanged)
    Q_PROPERTY(QString initials READ initials NOTIFY nameChanged)
    Q_PROPERTY(QColor tint READ tint NOTIFY nameChanged)
    // The address of the photo shown; empty while the initials show.
    Q_PROPERTY(QUrl shownPhoto READ shownPhoto NOTIFY shownChanged)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY shownChanged)
public:
    // Tests replace the loader; by default the shared one.
    static void setLoaderForTesting(ImageLoader *loader);

    explicit PersonAvatarModel(QObject *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);
    QUrl photo() const { return m_photo; }
    void setPhoto(const QUrl &photo);
    QString initials() const;
    QColor tint() const;
    QUrl shownPhoto() const { return m_shown; }
    bool hasImage() const { return !m_shown.isEmpty(); }

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void nameChanged();
    void photoChanged();
    void shownChanged();

private:
    void load();
    void show(const QUrl &address);

    QString m_name;
    QUrl m_photo;
    QUrl m_shown;
    bool m_complete = false;
    quint64 m_generation = 0;
};
