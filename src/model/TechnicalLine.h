#pragma once

#include <QString>

// One key-value row of a technical table; identified by its key.
struct TechnicalLine {
    QString key;
    QString value;

    bool operator==(const TechnicalLine &) const = default;
};
