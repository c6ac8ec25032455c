#pragma once

#include <QString>

// The last `size` characters of `text`, sharing text's block instead of a copy of their own: an entry's
// identifier ("movie-" and the panel's number) ends with the panel's identifier, and a catalogue holds hundreds
// of thousands of both. Either text may be changed later; the change then copies, as for any shared QString.
inline QString sharedTail(const QString &text, qsizetype size)
{
    if (size <= 0)
        return QString();
    if (size >= text.size())
        return text;
    QString::DataPointer whole = text.data_ptr();
    if (!whole.d_ptr()) // static text (a literal, raw data): nothing to share
        return text.right(size);
    whole.d_ptr()->ref(); // the tail's own reference to the block
    return QString(QString::DataPointer(whole.d_ptr(), whole.data() + (text.size() - size), size));
}
