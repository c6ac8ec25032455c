#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class DownloadManager;

// One live transfer of a download. Its description is "<record id>#<file name>", so that the
// engine can pair it with its record after a restart.
class DownloadTransfer
{
public:
    virtual ~DownloadTransfer() = default;

    virtual QString description() const = 0;
    // Stops the transfer for good.
    virtual void cancel() = 0;
    // Stops the transfer and hands over what it needs to continue later (empty when nothing),
    // once, on any thread.
    virtual void cancelProducingResumeData(std::function<void(const QByteArray &)> done) = 0;
};

// Runs the pre-flight stage and the transfer of a record. The engine sets the record preparing
// before it calls begin(); the starter reports back through the engine (attachTransfer, fail…),
// and creates a transfer only for a record that is still preparing.
class TransferStarter
{
public:
    virtual ~TransferStarter() = default;

    virtual void begin(DownloadManager &engine, const QString &recordID) = 0;
};
