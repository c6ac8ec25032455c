#pragma once

#include <QStringList>

struct libvlc_instance_t;

// The one libVLC library object of the process, shared by every media player and never released.
namespace VLCBiblioteca {

// Created on first use with opciones(); nullptr only when libVLC itself cannot start.
libvlc_instance_t *compartida();

// The options the library object is created with. Silent audio uses libVLC's dummy output, for tests
// and headless runs where no sound device exists (else every clip logs hundreds of output errors).
QStringList opciones(bool silentAudio);

// True for test runs (NABRIO_TEST) and offscreen runs.
bool runsHeadless();

// Tests only: options added to opciones() when the library object is made; to count, call it before
// the first use. An option libVLC rejects makes it unable to start, as on a computer without it.
void addOptionsForTesting(const QStringList &options);

} // namespace VLCBiblioteca
