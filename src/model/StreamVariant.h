#pragma once

#include <QHashFunctions>
#include <QString>

// One quality level that an adaptive stream offers; identified by `id`.
struct StreamVariant {
    QString id;
    int height = 0;
    int width = 0;
    double peakBitRate = 0; // bits per second

    bool operator==(const StreamVariant &) const = default;

    // The text of the quality menu: "1080p · 5.2 Mb/s".
    QString label() const;
};

size_t qHash(const StreamVariant &variant, size_t seed = 0) noexcept;
