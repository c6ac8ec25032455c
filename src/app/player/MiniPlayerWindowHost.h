#pragma once

#include "MiniPlayerPanelHost.h"

#include <QPointer>
#include <QQuickWindow>
#include <QVariantAnimation>

// The mini player's panel as a QML window (MiniPlayerPanel.qml): a frameless tool window that stays on top
// and takes no focus, with rounded corners cut by a window mask. It is not made sticky on every desktop.
class MiniPlayerWindowHost final : public MiniPlayerPanelHost
{
    Q_OBJECT
public:
    explicit MiniPlayerWindowHost(QObject *parent = nullptr);
    ~MiniPlayerWindowHost() override;

    std::optional<QRectF> pictureOnScreen(VLCMacVideoContainer *container) const override;
    std::optional<QRectF> availableAreaFor(VLCMacVideoContainer *container) const override;
    std::optional<QRectF> availableAreaAt(const QPointF &point) const override;
    bool showPanel(const QRectF &frame, VLCMacVideoContainer *source, VLCMacVideoContainer *own, MiniPlayerPanelModel *model) override;
    bool hasPanel() const override { return m_window; }
    QRectF panelFrame() const override;
    void setPanelFrame(const QRectF &frame) override;
    void animatePanel(const QRectF &target, std::function<void()> finished) override;
    void removePanel() override;
    QPointF cursorPosition() const override;

    QQuickWindow *window() const { return m_window; }

private:
    void cutCorners();

    QPointer<QQuickWindow> m_window;
    QVariantAnimation m_animation;
    std::function<void()> m_finished;
};
