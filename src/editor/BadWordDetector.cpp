/*
 * Finds rude words by splitting a text into pieces, turning look-alike signs into letters and
 * searching each piece for the entries. CheckText does the splitting and picks the result, EntryIn
 * judges one piece, and Spares lets through the words of the exception table. The tables are built
 * at first use and don't change afterwards.
 */
#include "editor/BadWordDetector.h"

// The position is also a rank: CheckText reports the lowest one found. "dumbass bullshit" holds
// "ass" at 6 and "shit" at 1, so the answer is "shit".
const QStringList& BadWordDetector::Entries()
{
    static const QStringList entries = {
        QStringLiteral("fuck"), QStringLiteral("shit"), QStringLiteral("cunt"), QStringLiteral("bitch"),
        QStringLiteral("twat"), QStringLiteral("wank"), QStringLiteral("ass"),
    };
    return entries;
}

// An ending is added to an exception as it stands, with no change of spelling. "assemble" covers
// "assembled", but "assembling" needs its own exception.
const QStringList& BadWordDetector::Endings()
{
    static const QStringList endings = {
        QStringLiteral("s"),   QStringLiteral("es"),  QStringLiteral("ed"),   QStringLiteral("d"),
        QStringLiteral("ing"), QStringLiteral("er"),  QStringLiteral("ers"),  QStringLiteral("est"),
        QStringLiteral("ier"), QStringLiteral("iest"), QStringLiteral("y"),   QStringLiteral("ly"),
        QStringLiteral("ness"),
    };
    return endings;
}

// No replacement is itself a look-alike, so the order matters only where signs overlap: "||<"
// becomes "|k", because "|<" comes before "||".
const QList<QPair<QString, QString>>& BadWordDetector::LookAlikes()
{
    static const QList<QPair<QString, QString>> table = [] {
        QList<QPair<QString, QString>> t;
        auto add = [&t](const char* from, const char* to) {
            t.append({QString::fromUtf8(from), QString::fromUtf8(to)});
        };
        add("@", "a"); add("0", "o"); add("1", "i"); add("2", "r"); add("3", "e");
        add("4", "a"); add("5", "s"); add("7", "t"); add("8", "b"); add("9", "g");
        add("|<", "k"); add("|/|", "m"); add("||", "n");
        for (const char* a : {"ä", "ã", "â", "á", "à", "å"})
            add(a, "a");
        for (const char* e : {"é", "è", "ë", "ê"})
            add(e, "e");
        add("§", "s"); add("$", "s"); add("£", "l"); add("€", "e");
        for (const char* u : {"ü", "û", "ú", "ù"})
            add(u, "u");
        for (const char* i : {"î", "ï", "í", "ì"})
            add(i, "i");
        for (const char* y : {"ÿ", "ý"})
            add(y, "y");
        for (const char* o : {"ö", "ô", "õ", "ó", "ò"})
            add(o, "o");
        add("!<", "k");
        return t;
    }();
    return table;
}

QString BadWordDetector::Normalise(const QString& text)
{
    // Lower case comes first because the table holds only small accented letters. "5H17" becomes
    // "5h17", then "5hi7", "shi7" and "shit".
    QString s = text.toLower();
    for (const auto& [from, to] : LookAlikes())
        s.replace(from, to);
    return s;
}

bool BadWordDetector::Spares(const QString& word)
{
    const QSet<QString>& exceptions = Exceptions();
    if (exceptions.contains(word))
        return true;
    for (const QString& ending : Endings())
        if (word.size() > ending.size() && word.endsWith(ending)
            && exceptions.contains(word.left(word.size() - ending.size())))
            return true;
    return false;
}

QString BadWordDetector::EntryIn(const QString& piece)
{
    // Letters only: what is left of the piece once look-alikes became letters.
    QString word;
    for (const QChar c : Normalise(piece))
        if (c.isLetter())
            word += c;
    for (const QString& entry : Entries()) {
        if (!word.contains(entry))
            continue;
        if (Spares(word))
            return QString();
        // Digits only at the ends ("glass2") are a count, not a disguise.
        QString plain = piece;
        // "glass2" normalises to "glassr", which no exception covers, but without the digit it is
        // "glass" and spared. "a55" is left with "a", which is no exception, so "ass" is still
        // reported.
        while (!plain.isEmpty() && plain.front().isDigit())
            plain.remove(0, 1);
        while (!plain.isEmpty() && plain.back().isDigit())
            plain.chop(1);
        if (plain != piece && !plain.isEmpty() && Spares(Normalise(plain)))
            return QString();
        return entry;
    }
    return QString();
}

QString BadWordDetector::CheckText(const QString& text)
{
    // The pieces of the text between spaces, apostrophes and hyphens; the
    // look-alike signs stay inside a piece.
    QStringList pieces;
    QString current;
    for (const QChar c : text) {
        if (c.isSpace() || c == QLatin1Char('\'') || c == QChar(0x2019) || c == QLatin1Char('-')) {
            if (!current.isEmpty())
                pieces.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.isEmpty())
        pieces.append(current);

    QString first;
    // Starts one past the last entry, so that whatever is found first ranks lower.
    int firstIndex = int(Entries().size());
    for (const QString& piece : pieces) {
        const QString found = EntryIn(piece);
        const int index = int(Entries().indexOf(found));
        // For a piece with nothing found indexOf gives -1, which would beat each real entry
        // without the test for empty.
        if (!found.isEmpty() && index < firstIndex) {
            first = found;
            firstIndex = index;
        }
    }
    return first;
}
