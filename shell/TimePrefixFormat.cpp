#include "shell/TimePrefixFormat.h"

#include <algorithm>
#include <vector>

namespace shell {
namespace {

// A format string is a sequence of fields (runs of one format letter, or an
// AM/PM marker) and literal texts (quoted or plain characters).
struct Piece {
    QString text; // the field's letters, or the literal's unquoted text
    bool isField = false;
};

bool IsRunLetter(QChar c)
{
    return QStringView(u"hHmszt").contains(c);
}

bool IsAmPmLetter(QChar c)
{
    return c == u'a' || c == u'A';
}

void AppendLiteral(std::vector<Piece>& pieces, const QString& text)
{
    if (text.isEmpty()) {
        return;
    }
    if (!pieces.empty() && !pieces.back().isField) {
        pieces.back().text += text;
    } else {
        pieces.push_back({text, false});
    }
}

// Reads a quoted literal starting after the opening quote at `i`; returns the
// text and moves `i` past the closing quote. Two quotes stand for one.
QString ReadQuoted(const QString& format, qsizetype& i)
{
    QString text;
    ++i;
    while (i < format.size()) {
        if (format[i] == u'\'') {
            if (i + 1 < format.size() && format[i + 1] == u'\'') {
                text += u'\'';
                i += 2;
                continue;
            }
            ++i;
            return text;
        }
        text += format[i++];
    }
    return text;
}

std::vector<Piece> Tokenize(const QString& format)
{
    std::vector<Piece> pieces;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format[i];
        if (c == u'\'') {
            if (i + 1 < format.size() && format[i + 1] == u'\'') {
                AppendLiteral(pieces, QStringLiteral("'"));
                i += 2;
            } else {
                AppendLiteral(pieces, ReadQuoted(format, i));
            }
        } else if (IsRunLetter(c)) {
            qsizetype end = i;
            while (end < format.size() && format[end] == c) {
                ++end;
            }
            pieces.push_back({format.mid(i, end - i), true});
            i = end;
        } else if (IsAmPmLetter(c)) {
            const bool twoLetters = i + 1 < format.size() && (format[i + 1] == u'p' || format[i + 1] == u'P');
            const qsizetype length = twoLetters ? 2 : 1;
            pieces.push_back({format.mid(i, length), true});
            i += length;
        } else {
            AppendLiteral(pieces, QString(c));
            ++i;
        }
    }
    return pieces;
}

bool IsDropped(const Piece& piece)
{
    return piece.isField && (piece.text[0] == u'z' || piece.text[0] == u't');
}

bool IsKeptField(const Piece& piece)
{
    return piece.isField && !IsDropped(piece);
}

void TrimEnd(QString& text, QStringView characters)
{
    while (!text.isEmpty() && (text.back().isSpace() || characters.contains(text.back()))) {
        text.chop(1);
    }
}

void TrimStart(QString& text, QStringView characters)
{
    qsizetype n = 0;
    while (n < text.size() && (text[n].isSpace() || characters.contains(text[n]))) {
        ++n;
    }
    text.remove(0, n);
}

// Drops the separators that belong to the dropped field at `index`: the
// fraction's decimal sign before it; around a time zone the blank, comma or
// brackets on the side that no longer leads anywhere.
void DropSeparatorsOf(std::vector<Piece>& pieces, std::size_t index)
{
    Piece* before = index > 0 && !pieces[index - 1].isField ? &pieces[index - 1] : nullptr;
    Piece* after = index + 1 < pieces.size() && !pieces[index + 1].isField ? &pieces[index + 1] : nullptr;
    const auto begin = pieces.begin();
    const bool keptBefore = std::any_of(begin, begin + static_cast<std::ptrdiff_t>(index), IsKeptField);
    const bool keptAfter = std::any_of(begin + static_cast<std::ptrdiff_t>(index) + 1, pieces.end(), IsKeptField);

    if (pieces[index].text[0] == u'z') {
        if (before) {
            TrimEnd(before->text, u".,:");
        }
        return;
    }
    if (!keptAfter) {
        if (before) {
            TrimEnd(before->text, u",([");
        }
        if (after) {
            TrimStart(after->text, u")]");
        }
    } else if (!keptBefore) {
        if (before) {
            TrimEnd(before->text, u"([");
        }
        if (after) {
            TrimStart(after->text, u",)]");
        }
    } else if (after) {
        TrimStart(after->text, u"");
    }
}

QString QuotedIfNeeded(const QString& literal)
{
    const bool plain = std::none_of(literal.begin(), literal.end(),
                                    [](QChar c) { return c.isLetter() || c == u'\''; });
    if (plain) {
        return literal;
    }
    QString escaped = literal;
    escaped.replace(u'\'', QStringLiteral("''"));
    return u'\'' + escaped + u'\'';
}

} // namespace

QString WithoutZoneAndFraction(const QString& timeFormat)
{
    std::vector<Piece> pieces = Tokenize(timeFormat);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (IsDropped(pieces[i])) {
            DropSeparatorsOf(pieces, i);
        }
    }
    QString result;
    for (const Piece& piece : pieces) {
        if (IsDropped(piece)) {
            continue;
        }
        result += piece.isField ? piece.text : QuotedIfNeeded(piece.text);
    }
    return result.trimmed();
}

QString TimePrefixFormat(const QLocale& locale)
{
    return WithoutZoneAndFraction(locale.timeFormat(QLocale::LongFormat));
}

} // namespace shell
