#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Each item's genre text trimmed and folded, position for position. A catalogue holds only a few
// distinct genre texts: each is kept once, and each position holds the number of its text.
class FoldedGenres
{
public:
    qsizetype size() const { return m_numbers.size(); }
    bool isEmpty() const { return m_numbers.isEmpty(); }
    QString at(qsizetype position) const { return m_texts.at(m_numbers.at(position)); }

    // The distinct texts, and the number of a position's text among them.
    const QStringList &texts() const { return m_texts; }
    quint32 number(qsizetype position) const { return m_numbers.at(position); }

    // Keeps one more distinct text and gives its number.
    quint32 addText(const QString &folded)
    {
        m_texts.append(folded);
        return quint32(m_texts.size() - 1);
    }
    // The next position's text, by its number.
    void append(quint32 number) { m_numbers.append(number); }
    void reserve(qsizetype count) { m_numbers.reserve(count); }

    bool operator==(const FoldedGenres &) const = default;

private:
    QStringList m_texts;
    QList<quint32> m_numbers;
};
