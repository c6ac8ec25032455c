#include "foundation/SearchText.h"

#include <array>
#include <memory>

namespace {

// What one UTF-16 unit of the Basic Multilingual Plane folds to: one unit, nothing (a combining
// mark), or "several" (rare letters whose folding expands; they take the slow path).
constexpr char16_t dropped = 0x0000;
constexpr char16_t expands = 0xFFFF;

// Full case folding turns the sharp s into "ss"; Qt's folding keeps it.
bool isSharpS(char16_t unit)
{
    return unit == 0x00DF || unit == 0x1E9E;
}

char16_t foldedUnit(char16_t unit)
{
    const QChar ch(unit);
    if (ch.isSurrogate() || isSharpS(unit))
        return expands;
    const QChar::Category category = ch.category();
    if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining || category == QChar::Mark_Enclosing)
        return dropped;
    QString decomposed = QString(ch).normalized(QString::NormalizationForm_D);
    QString base;
    for (QChar part : decomposed) {
        const QChar::Category partCategory = part.category();
        if (partCategory != QChar::Mark_NonSpacing && partCategory != QChar::Mark_SpacingCombining && partCategory != QChar::Mark_Enclosing)
            base.append(part);
    }
    base = base.toCaseFolded();
    if (base.size() != 1)
        return base.isEmpty() ? dropped : expands;
    const char16_t result = base.at(0).unicode();
    return result == dropped ? expands : result;
}

const std::array<char16_t, 0x10000> &foldTable()
{
    // Built once: the names of a whole catalogue are folded through it, so a table look-up per
    // character is what keeps the search index cheap to build.
    static const std::unique_ptr<std::array<char16_t, 0x10000>> table = [] {
        auto built = std::make_unique<std::array<char16_t, 0x10000>>();
        for (char32_t unit = 0; unit < 0x10000; ++unit)
            (*built)[unit] = unit < 0x80 ? char16_t(unit >= 'A' && unit <= 'Z' ? unit + 32 : unit) : foldedUnit(char16_t(unit));
        (*built)[0] = 0; // a NUL stays a NUL; handled before the table is consulted
        return built;
    }();
    return *table;
}

void appendSlow(QString &out, QStringView piece)
{
    if (piece.size() == 1 && isSharpS(piece.at(0).unicode())) {
        out.append(QLatin1String("ss"));
        return;
    }
    QString decomposed = piece.toString().normalized(QString::NormalizationForm_D);
    QString kept;
    for (QChar part : decomposed) {
        const QChar::Category category = part.category();
        if (category != QChar::Mark_NonSpacing && category != QChar::Mark_SpacingCombining && category != QChar::Mark_Enclosing)
            kept.append(part);
    }
    out.append(kept.toCaseFolded());
}

} // namespace

namespace SearchText {

QString fold(const QString &text)
{
    const auto &table = foldTable();
    const qsizetype size = text.size();
    const char16_t *units = reinterpret_cast<const char16_t *>(text.constData());

    // Most names of a catalogue hold some upper-case letters; those that are already folded come
    // back as the same shared text, without a copy.
    qsizetype first = 0;
    for (; first < size; ++first) {
        const char16_t unit = units[first];
        if (unit == 0 || table[unit] != unit)
            break;
    }
    if (first == size)
        return text;

    QString out;
    out.reserve(size);
    out.append(QStringView(units, first));
    for (qsizetype i = first; i < size; ++i) {
        const char16_t unit = units[i];
        if (unit == 0) {
            out.append(QChar(0));
            continue;
        }
        const char16_t folded = table[unit];
        if (folded == dropped)
            continue;
        if (folded != expands) {
            out.append(QChar(folded));
            continue;
        }
        qsizetype length = 1;
        if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(units[i + 1]))
            length = 2;
        appendSlow(out, QStringView(units + i, length));
        i += length - 1;
    }
    return out;
}

QString foldTyped(const QString &text)
{
    return fold(text.trimmed());
}

} // namespace SearchText
