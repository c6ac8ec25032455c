#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The state of one seek track: the drag under way, its time, and the played and buffered parts.
// A press starts a drag (a click without movement counts), each move previews the time under the
// pointer, and the release asks for one seek there.
class ScrubBarModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(double position MEMBER m_position NOTIFY changed)
    Q_PROPERTY(double lower MEMBER m_lower NOTIFY changed)
    Q_PROPERTY(double upper MEMBER m_upper NOTIFY changed)
    Q_PROPERTY(double bufferedAhead MEMBER m_bufferedAhead NOTIFY changed)
    Q_PROPERTY(bool knowsBuffer MEMBER m_knowsBuffer NOTIFY changed)
    Q_PROPERTY(bool dragging READ dragging NOTIFY changed)
    Q_PROPERTY(double dragValue READ dragValue NOTIFY changed)
    Q_PROPERTY(double playedFraction READ playedFraction NOTIFY changed)
    Q_PROPERTY(double bufferedFraction READ bufferedFraction NOTIFY changed)

public:
    explicit ScrubBarModel(QObject *parent = nullptr);

    bool dragging() const { return m_dragging; }
    double dragValue() const { return m_dragValue; }
    double playedFraction() const;
    double bufferedFraction() const;

    // The pointer at x on a track `width` wide: pressed or moved, then released.
    Q_INVOKABLE void move(double x, double width);
    Q_INVOKABLE void release(double x, double width);
    // A drag ended without a release (the press was taken away): no seek.
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void changed();
    void scrubbingChanged(bool dragging);
    void previewed(double time);
    void seekRequested(double time);

private:
    double m_position = 0;
    double m_lower = 0;
    double m_upper = 1;
    double m_bufferedAhead = 0;
    bool m_knowsBuffer = false;
    bool m_dragging = false;
    double m_dragValue = 0;
};
