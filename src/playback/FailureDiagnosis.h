#pragma once

#include "model/AppSettings.h"
#include "model/PlaybackErrorContext.h"
#include "model/PlaybackFailure.h"
#include "model/PlaybackRequest.h"
#include "playback/ProbeResult.h"
#include "playback/StreamProbe.h"
#include "sources/StreamResolver.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The slow half of a platform-engine failure: for an on-demand title, look once for the same
// file under another extension; then ask the server directly (StreamProbe); then either hand
// the stream to libVLC, because the server does deliver media, or explain the failure
// (FailureBuilder). Deleting the object ends it without a result.
class FailureDiagnosis : public QObject
{
    Q_OBJECT
public:
    struct Input
    {
        PlaybackRequest request;
        PlaybackErrorContext context;
        LiveFormat liveFormat = LiveFormat::hls;
        bool triedInsecure = false;
        QString userAgent;
    };

    struct Outcome
    {
        enum class Kind {
            restart, // the file was found under another address: play `request` with `notice`
            handOver, // the server delivers media the platform engine does not decode
            failure, // `failure` explains it
        };

        Kind kind = Kind::failure;
        std::optional<PlaybackRequest> request;
        QString notice;
        std::optional<PlaybackFailure> failure;
        std::optional<ProbeResult> probe;
    };

    // `canHandOver` is asked when the probe has answered: whether someone takes the stream.
    FailureDiagnosis(Input input, std::function<bool()> canHandOver, QObject *parent = nullptr);
    ~FailureDiagnosis() override;

    // Tests shorten the network waits.
    double resolverTimeoutSeconds = 8;
    StreamProbe::Timeouts probeTimeouts;

    void start();

Q_SIGNALS:
    void finished(const FailureDiagnosis::Outcome &outcome);

private:
    void probe();
    void finishWith(const ProbeResult &result);

    Input m_input;
    std::function<bool()> m_canHandOver;
    QFuture<StreamResolver::Outcome> m_resolution;
    QFuture<ProbeResult> m_probe;
};
