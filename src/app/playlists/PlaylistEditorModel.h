#pragma once

#include "model/Playlist.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class AppStore;

// The form of the playlist editor sheet: the kind, the fields, the chosen file, the connection
// test and saving. The sheet only binds to it. It changes nothing stored until save() succeeds.
class PlaylistEditorModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // PlaylistKind as an integer: 0 panel account, 1 list address, 2 local file.
    Q_PROPERTY(int kind READ kind WRITE setKind NOTIFY formChanged)
    // PlaylistFormat as an integer: 0 automatic, 1 M3U, 2 JSON, 3 Enigma2.
    Q_PROPERTY(int format READ format WRITE setFormat NOTIFY formChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY formChanged)
    Q_PROPERTY(QString serverURL READ serverURL WRITE setServerURL NOTIFY formChanged)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY formChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY formChanged)
    Q_PROPERTY(QString sourceURL READ sourceURL WRITE setSourceURL NOTIFY formChanged)
    Q_PROPERTY(QString pickedFileName READ pickedFileName NOTIFY formChanged)
    Q_PROPERTY(QString fileRowText READ fileRowText NOTIFY formChanged)
    Q_PROPERTY(bool hasFileName READ hasFileName NOTIFY formChanged)
    Q_PROPERTY(bool isEditing READ isEditing NOTIFY editingChanged)
    Q_PROPERTY(QString title READ title NOTIFY editingChanged)
    Q_PROPERTY(QString primaryButtonText READ primaryButtonText NOTIFY editingChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY formChanged)
    Q_PROPERTY(bool canTest READ canTest NOTIFY stateChanged)
    Q_PROPERTY(bool canPressSave READ canPressSave NOTIFY stateChanged)
    Q_PROPERTY(bool showsConversionBanner READ showsConversionBanner NOTIFY formChanged)
    Q_PROPERTY(bool testing READ testing NOTIFY stateChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY stateChanged)
    Q_PROPERTY(bool hasTestResult READ hasTestResult NOTIFY resultChanged)
    Q_PROPERTY(QString testResult READ testResult NOTIFY resultChanged)
    Q_PROPERTY(bool testOK READ testOK NOTIFY resultChanged)

public:
    explicit PlaylistEditorModel(QObject *parent = nullptr);
    ~PlaylistEditorModel() override;

    int kind() const { return int(m_kind); }
    void setKind(int kind);
    int format() const { return int(m_format); }
    void setFormat(int format);
    QString name() const { return m_name; }
    void setName(const QString &name);
    QString serverURL() const { return m_serverURL; }
    void setServerURL(const QString &text);
    QString username() const { return m_username; }
    void setUsername(const QString &text);
    QString password() const { return m_password; }
    void setPassword(const QString &text);
    QString sourceURL() const { return m_sourceURL; }
    void setSourceURL(const QString &text);

    QString pickedFileName() const { return m_pickedFileName.value_or(QString()); }
    std::optional<QString> pickedFilePath() const { return m_pickedFilePath; }
    // The chosen file's name, else "Ningún archivo seleccionado".
    QString fileRowText() const;
    bool hasFileName() const { return m_pickedFileName.has_value(); }

    bool isEditing() const { return m_existing.has_value(); }
    QString title() const;
    QString primaryButtonText() const;
    // The stored copy of the local playlist being edited; nothing when adding, or when its stored
    // name is not a bare file name inside the data folder.
    std::optional<QString> existingLocalFilePath() const;

    // Whether the form holds what its kind needs.
    bool canSave() const;
    bool canTest() const { return canSave() && !m_testing && !m_saving; }
    bool canPressSave() const { return canSave() && !m_saving; }
    bool showsConversionBanner() const;

    bool testing() const { return m_testing; }
    bool saving() const { return m_saving; }
    bool hasTestResult() const { return m_testResult.has_value(); }
    QString testResult() const { return m_testResult.value_or(QString()); }
    bool testOK() const { return m_testOK; }

    // The file chooser's filters: the list types, then all files.
    static QStringList fileFilters();

    // Empties the form; with the identifier of a stored playlist, fills it from that playlist
    // (its password from the keyring). An unknown identifier gives an empty form.
    Q_INVOKABLE void begin(const QString &playlistID = QString());
    // Asks the desktop for a list file; a cancelled chooser changes nothing.
    Q_INVOKABLE void chooseFile();
    // Takes a chosen file: its name shows, and becomes the playlist's name when none is typed.
    Q_INVOKABLE void adopt(const QString &path);
    // A list address that carries a panel account becomes that panel account.
    Q_INVOKABLE void convertToXtream();
    // The connection test; its outcome lands in the result box.
    Q_INVOKABLE void test();
    // Stores the playlist and emits saved(); a chosen file that cannot be read or copied keeps
    // the sheet open with the reason in the result box, and nothing is stored.
    Q_INVOKABLE void save();
    // The sheet closes: a running test or copy is dropped and writes nothing.
    Q_INVOKABLE void close();

Q_SIGNALS:
    void formChanged();
    void editingChanged();
    void stateChanged();
    void resultChanged();
    // The playlist is stored: the sheet closes.
    void saved();

private:
    AppStore &store() const;
    void dropRunningWork();
    void setTesting(bool testing);
    void setSaving(bool saving);
    void finishTest(bool ok, const QString &message);
    void testPanel();
    void testAddress();
    void testFile();
    void parseThenReport(QString text, quint64 generation);
    // Builds the record and hands it to the store; `fileName` is the local copy's name.
    void commit(const QUuid &id, const std::optional<QString> &fileName);

    std::optional<Playlist> m_existing;
    PlaylistKind m_kind = PlaylistKind::xtream;
    PlaylistFormat m_format = PlaylistFormat::automatic;
    QString m_name;
    QString m_serverURL;
    QString m_username;
    QString m_password;
    QString m_sourceURL;
    std::optional<QString> m_pickedFilePath;
    std::optional<QString> m_pickedFileName;
    bool m_testing = false;
    bool m_saving = false;
    std::optional<QString> m_testResult;
    bool m_testOK = false;
    // Work started for an earlier generation (a closed sheet, a later test) is dropped when it ends.
    quint64 m_generation = 0;
    std::function<void()> m_abort;
};
