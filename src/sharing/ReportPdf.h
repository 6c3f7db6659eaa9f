#pragma once
#include "data/report/ReportData.h"
#include <QString>
#include <functional>

class QIODevice;
class QPainter;

// A child's progress report drawn as a PDF for a parent or a teacher, A4
// portrait in the app's faces and colours. Each section starts a new page:
// the cover (name, picture, days covered, totals), the word wall by level,
// the progress chart, the problem words and the last results. Long sections
// go on over more pages.
class ReportPdf
{
public:
    // The families the report is set in (resolved on the UI thread, where
    // the app's faces are registered).
    struct Faces
    {
        QString title;  // headings
        QString body;   // tables and notes
        QString words;  // the child's words
    };
    static inline const QStringList SECTION_TITLES = {
        QStringLiteral("Progress report"), QStringLiteral("Word wall"), QStringLiteral("Progress chart"),
        QStringLiteral("Problem words"), QStringLiteral("Last results")};

    // A level's wall shows at most this many words (its counts are whole;
    // every word is in the answer history beside the report).
    static constexpr int MAX_WALL_WORDS = 300;

    explicit ReportPdf(Faces faces) : m_faces(std::move(faces)) {}

    // Writes the report to `out` (open for writing); `pageDone` is told as
    // each page is finished. False when the device failed.
    bool Write(const ReportData& data, QIODevice& out, const std::function<void()>& pageDone = {}) const;
    // Pages written by the last Write, and the page each section started on (0-based).
    int PageCount() const { return m_pages; }
    const QList<int>& SectionPages() const { return m_sectionPages; }

    // "12 March 2026" for a local day.
    static QString DayText(int day);

private:
    Faces m_faces;
    mutable int m_pages = 0;
    mutable QList<int> m_sectionPages;
};
