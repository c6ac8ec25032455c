#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <initializer_list>
#include <vector>

// The names of one kind's items folded for search, position for position. All of them sit in one
// UTF-8 buffer, each followed by a NUL, with the end of each name beside it: a few bytes per name
// instead of one string (and one heap block) per name. Looking for a text walks the whole buffer
// at once. Matching is exactly what QString::contains and startsWith answer on the folded names;
// the rare name that is not valid UTF-16 (a lone surrogate) is kept as it is, outside the buffer.
class FoldedNames
{
public:
    // A text to look for, prepared once for the many names it is compared with.
    class Needle
    {
    public:
        explicit Needle(const QString &text);
        const QString &text() const { return m_text; }

    private:
        friend class FoldedNames;
        QString m_text;
        QByteArray m_utf8;
        // False when the text is not valid UTF-16: it is then compared as UTF-16 with each name.
        bool m_bytewise = true;
        // A NUL in the text could match across two names of the buffer.
        bool m_hasNul = false;
    };

    FoldedNames() = default;
    explicit FoldedNames(const QStringList &names);
    FoldedNames(std::initializer_list<QString> names);

    // Room for `count` names of about `bytes` bytes in all.
    void reserve(qsizetype count, qsizetype bytes);
    void append(QStringView folded);
    // Gives back the room reserved beyond what the names took.
    void squeeze();

    qsizetype size() const { return m_ends.size(); }
    bool isEmpty() const { return m_ends.isEmpty(); }
    QString at(qsizetype position) const;
    QStringList toList() const;

    bool contains(qsizetype position, const Needle &needle) const;
    bool startsWith(qsizetype position, const Needle &needle) const;
    // The positions whose name contains the needle, in increasing order.
    std::vector<qsizetype> positionsContaining(const Needle &needle) const;

    // The bytes held beyond the object itself, for measuring.
    qsizetype heapBytes() const;

    bool operator==(const FoldedNames &) const = default;
    friend bool operator==(const FoldedNames &names, const QStringList &list);

private:
    QByteArrayView bytesAt(qsizetype position) const
    {
        const qsizetype begin = position ? m_ends.at(position - 1) : 0;
        return QByteArrayView(m_bytes.constData() + begin, m_ends.at(position) - 1 - begin);
    }

    QByteArray m_bytes;
    // Where each name's NUL ends, position for position.
    QList<quint32> m_ends;
    // Names that are not valid UTF-16 (or would overflow the buffer), by position; their place in
    // the buffer is empty.
    QHash<qsizetype, QString> m_exact;
};
