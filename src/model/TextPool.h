#pragma once

#include <QString>

#include <string_view>
#include <unordered_map>

// Shares one QString among the many entries of a catalogue that carry the same short text (group
// titles, category identifiers, container extensions, years, genres), which saves an allocation and a
// copy of the text per entry. Texts are looked up by their UTF-8 bytes, which must outlive the pool:
// a reader keeps one pool for the bytes it reads.
class TextPool
{
public:
    QString text(std::string_view utf8)
    {
        if (utf8.size() > maxLength)
            return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
        const auto found = m_texts.find(utf8);
        if (found != m_texts.end())
            return found->second;
        QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
        if (m_texts.size() < maxEntries)
            m_texts.emplace(utf8, text);
        return text;
    }

private:
    static constexpr size_t maxLength = 48;
    static constexpr size_t maxEntries = 4096;
    std::unordered_map<std::string_view, QString> m_texts;
};
