/*
 * Parses and builds the text forms of choice lists and frame sizes. DivideOnStrings and
 * IndexOfChoice turn a "value$label,..." list into parallel lists and find a value among them.
 * FrameSizeText and FrameSizeOf join and split "W*H" texts, and FrameSizeOf checks each part with
 * IsDecimalInteger.
 */
#include "reclip/ChoiceList.h"

namespace reclip {

QStringList DivideOnStrings(const QString& listText, bool valuesWanted)
{
    QStringList values;
    QStringList labels;
    QString piece;
    // Example: "a$A,b$B" gives the values a, b and the labels A, B.
    for (const QChar c : listText) {
        if (c == u'$') {
            values.append(piece);
            piece.clear();
        } else if (c == u',') {
            labels.append(piece);
            piece.clear();
        } else {
            piece.append(c);
        }
    }
    labels.append(piece);
    return valuesWanted ? values : labels;
}

int IndexOfChoice(const QStringList& values, const QString& value)
{
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (values[i].compare(value, Qt::CaseInsensitive) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

QString FrameSizeText(const QString& width, const QString& height)
{
    const QString text = width + u'*' + height;
    // A single empty part is kept: width "640" with an empty height gives "640*".
    return text == QStringLiteral("*") ? QString() : text;
}

bool IsDecimalInteger(const QString& text)
{
    bool ok = false;
    text.toInt(&ok, 10);
    if (!ok) {
        return false;
    }
    // toInt accepts surrounding blanks; a frame size with blanks is no number.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool digit = c >= u'0' && c <= u'9';
        // A sign counts only at position 0. toInt has already rejected values outside the int
        // range.
        if (!(digit || (i == 0 && (c == u'-' || c == u'+')))) {
            return false;
        }
    }
    return true;
}

FrameSize FrameSizeOf(const QString& text)
{
    const QString notANumber = QStringLiteral("-1");
    const qsizetype firstStar = text.indexOf(u'*');
    if (firstStar < 0) {
        return {notANumber, notANumber};
    }
    const QString width = text.left(firstStar);
    // Example: "a*b*c" gives width "a", which becomes "-1", and height "c". "640*" gives "-1" for
    // the height.
    const QString height = text.mid(text.lastIndexOf(u'*') + 1);
    return {IsDecimalInteger(width) ? width : notANumber, IsDecimalInteger(height) ? height : notANumber};
}

} // namespace reclip
