#pragma once

#include <vector>

struct TextPair {
    const char *spanish;
    const char *english;
};

// The fixed Spanish -> English table.
const std::vector<TextPair> &englishTextPairs();

// Texts this program adds beyond the fixed table (Linux wording, messages of its own),
// with their English values.
const std::vector<TextPair> &addedTextPairs();
