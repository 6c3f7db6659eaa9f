/*
 * Turns the XML data file into settings, word pages, decoy words and sound names in one pass of a
 * stream reader. Parse walks the root's children and hands the reader to ReadPage and ListTexts.
 * Each helper starts on an element's start tag and must read or skip every child up to the end
 * tag, or the caller's loop would lose its place. Damage anywhere discards the whole document.
 */
#include "data/QuizDataDocument.h"
#include <QFile>
#include <QXmlStreamReader>

namespace {
// Texts of the element's direct children, by name (the first of each name wins).
QHash<QString, QString> ChildTexts(QXmlStreamReader& xml)
{
    QHash<QString, QString> texts;
    while (xml.readNextStartElement()) {
        // Copied because name() refers to the reader's own buffer, and the name is still needed
        // after the text is read.
        const QString name = xml.name().toString();
        const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
        if (!texts.contains(name))
            texts.insert(name, text);
    }
    return texts;
}

// When a page repeats an element the last one counts, unlike in ChildTexts, where the first does.
QuizDataDocument::Page ReadPage(QXmlStreamReader& xml)
{
    QuizDataDocument::Page page;
    while (xml.readNextStartElement()) {
        const auto name = xml.name();
        if (name == QLatin1String("question")) {
            const auto texts = ChildTexts(xml);
            page.questionText = texts.value(QStringLiteral("text"));
            page.questionType = texts.value(QStringLiteral("type"));
        } else if (name == QLatin1String("answer")) {
            page.answerText = ChildTexts(xml).value(QStringLiteral("text"));
        } else if (name == QLatin1String("topic")) {
            page.topic = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
        } else if (name == QLatin1String("type")) {
            page.pageType = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
        } else {
            xml.skipCurrentElement();
        }
    }
    return page;
}

// Texts of the direct children named `childName`, in order.
QStringList ListTexts(QXmlStreamReader& xml, QLatin1String childName)
{
    QStringList list;
    while (xml.readNextStartElement()) {
        if (xml.name() == childName)
            list.append(xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed());
        else
            xml.skipCurrentElement();
    }
    return list;
}
}

std::optional<QuizDataDocument> QuizDataDocument::Parse(const QByteArray& text)
{
    QXmlStreamReader xml(QString::fromUtf8(text));
    QuizDataDocument doc;
    if (!xml.readNextStartElement())
        return std::nullopt;
    while (xml.readNextStartElement()) {
        const QString name = xml.name().toString();
        // A second pages block adds to the first, while a repeated decoyWords or extraSounds
        // replaces the earlier list.
        if (name == QLatin1String("pages")) {
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("page"))
                    doc.m_pages.append(ReadPage(xml));
                else
                    xml.skipCurrentElement();
            }
        } else if (name == QLatin1String("decoyWords")) {
            doc.m_decoyWords = ListTexts(xml, QLatin1String("word"));
        } else if (name == QLatin1String("extraSounds")) {
            doc.m_extraSounds = ListTexts(xml, QLatin1String("sound"));
        } else {
            // Any other child of the root becomes a setting; text inside its own child elements is
            // left out, and the first of a name wins.
            const QString value = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
            if (!doc.m_settings.contains(name))
                doc.m_settings.insert(name, value);
        }
    }
    // Read to the end so that damage after the last setting is noticed too.
    while (!xml.atEnd())
        xml.readNext();
    // The loops above stop at an error just as they do at an end tag, so only this test tells the
    // two apart.
    if (xml.hasError())
        return std::nullopt;
    return doc;
}

std::optional<QuizDataDocument> QuizDataDocument::ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return Parse(file.readAll());
}

// Empty when neither the page nor the settings give a type.
QString QuizDataDocument::PageTypeOf(const Page& page) const
{
    return page.pageType.isEmpty() ? Setting(QStringLiteral("defaultPageType")) : page.pageType;
}
