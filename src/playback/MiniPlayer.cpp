/*
 * Keeps one process-wide maker for the application's mini player and builds every engine's panel
 * from it. When no maker is set, or the maker returns nothing, it falls back to a panel that never
 * opens.
 */
#include "playback/MiniPlayer.h"

namespace {

// The mini player of a program without windows: it never opens.
class NoMiniPlayer final : public MiniPlayer
{
public:
    bool activa() const override { return false; }
    bool tienePanel() const override { return false; }
    bool animando() const override { return false; }
    void abrir(VLCVideoSurface *, VLCMacVideoContainer *, MiniPlayerControls) override { }
    // Closing still forgets where a drag began, so the shared `inicioArrastre` never outlives a
    // close.
    void cerrar(bool) override { inicioArrastre.reset(); }
    void actualizar(const QSizeF &) override { }
    void arrastrar() override { }
    void terminarArrastre() override { inicioArrastre.reset(); }
};

MiniPlayer::Maker &maker()
{
    // A function-local static, so the maker exists before the first setMaker whatever the order of
    // static initialisation.
    static MiniPlayer::Maker shared;
    return shared;
}

} // namespace

void MiniPlayer::setMaker(Maker made)
{
    maker() = std::move(made);
}

std::unique_ptr<MiniPlayer> MiniPlayer::make()
{
    if (maker()) {
        // A maker may decline by returning null, which also leads to the never-opening panel.
        if (std::unique_ptr<MiniPlayer> made = maker()())
            return made;
    }
    return std::make_unique<NoMiniPlayer>();
}
