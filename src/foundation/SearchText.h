#pragma once

#include <QString>
#include <QStringView>

// Text as search compares it: case and diacritics folded away ("Canción" and "CANCION" both give
// "cancion"). Safe on any thread.
namespace SearchText {

QString fold(const QString &text);
// What the user typed, trimmed of white space and line breaks, then folded.
QString foldTyped(const QString &text);

} // namespace SearchText
