#include "editor/BadWordDetector.h"

const QStringList& BadWordDetector::Entries()
{
    static const QStringList entries = {
        QStringLiteral("fuck"), QStringLiteral("shit"), QStringLiteral("cunt"), QStringLiteral("bitch"),
        QStringLiteral("twat"), QStringLiteral("wank"), QStringLiteral("ass"),
    };
    return entries;
}

const QStringList& BadWordDetector::Endings()
{
    static const QStringList endings = {
        QString(), QStringLiteral("s"), QStringLiteral("es"), QStringLiteral("ed"), QStringLiteral("er"),
        QStringLiteral("ers"), QStringLiteral("ing"), QStringLiteral("y"), QStringLiteral("hole"),
        QStringLiteral("head"),
    };
    return endings;
}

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
    QString s = text.toLower();
    for (const auto& [from, to] : LookAlikes())
        s.replace(from, to);
    return s;
}

QString BadWordDetector::CheckText(const QString& text)
{
    // Whole words of the normalised text: runs of letters.
    const QString normal = Normalise(text);
    QStringList words;
    QString current;
    for (const QChar c : normal) {
        if (c.isLetter()) {
            current += c;
        } else if (!current.isEmpty()) {
            words.append(current);
            current.clear();
        }
    }
    if (!current.isEmpty())
        words.append(current);

    for (const QString& entry : Entries()) {
        for (const QString& word : words) {
            if (!word.startsWith(entry))
                continue;
            const QString ending = word.mid(entry.size());
            if (Endings().contains(ending))
                return entry;
        }
    }
    return QString();
}
