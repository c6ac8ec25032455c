#pragma once

#include <QString>

#include <vector>

// A text first worded for the Mac and the wording this program shows on Linux in its place.
struct TextAdaptation {
    const char *original;
    const char *adapted;
};

// Every text reworded for Linux: names of Apple systems, devices and frameworks, the platform engine
// (GStreamer), and shortcuts with Ctrl in place of the Command key. Only the adapted texts are keys of the
// English table.
const std::vector<TextAdaptation> &linuxTextAdaptations();

// The Linux wording of a text, or the text itself when it needs none. L applies it, so a text written in
// its Mac wording still shows the Linux one in both languages.
QString linuxWording(const QString &text);
