/*
 * Collects wrong answers by running ever wider word queries until enough are found.
 * GetExtraWrongAnswers drives the passes; RunMatch fetches random words for one pass and
 * AcceptedAnswers drops those equal to, or sounding like, an answer already in use. Whatever a
 * pass yields joins the exclusions of the next, so the result holds no repeats across passes.
 */
#include "game/WrongAnswerSearch.h"
#include "data/PageVirtualXMLdata.h"

namespace {
// Words a child cannot tell apart by ear; each group is one number.
const QList<QStringList> HOMOPHONE_GROUPS = {
    {"by", "buy"},
    {"for", "four"},
    {"to", "too", "two"},
    {"there", "their"},
    {"right", "write"},
    {"no", "know"},
    {"ate", "eight"},
};

// Only looked-up words are folded; the table's own words go in as written, so new groups must be
// in lower case or they will not be found.
QString Key(const QString& word) { return word.toCaseFolded(); }
}  // namespace

WrongAnswerSearch::WrongAnswerSearch(QSqlDatabase db, QString levelKey)
    : m_queries(std::move(db), std::move(levelKey))
{
}

const QHash<QString, int>& WrongAnswerSearch::HomophoneGroupLookup()
{
    // Built once, on first use. Groups count from 1 so that 0 can mean "not in the table": "by"
    // and "buy" get 1, "for" and "four" 2. A word can belong to one group only, as a later insert
    // replaces the earlier number.
    static const QHash<QString, int> lookup = [] {
        QHash<QString, int> table;
        for (int group = 0; group < HOMOPHONE_GROUPS.size(); ++group)
            for (const QString& word : HOMOPHONE_GROUPS.at(group))
                table.insert(word, group + 1);
        return table;
    }();
    return lookup;
}

bool WrongAnswerSearch::AreHomophones(const QString& a, const QString& b)
{
    const QHash<QString, int>& table = HomophoneGroupLookup();
    const int groupA = table.value(Key(a), 0);
    // Without the test for 0, two words absent from the table would both read 0 and count as
    // homophones.
    return groupA != 0 && groupA == table.value(Key(b), 0);
}

bool WrongAnswerSearch::IsSameOrSoundsAlike(const QString& a, const QString& b)
{
    // The plain comparison comes first because a word outside the table is not a homophone even of
    // itself.
    return a.compare(b, Qt::CaseInsensitive) == 0 || AreHomophones(a, b);
}

QList<AnswerInfo> WrongAnswerSearch::GetExtraWrongAnswers(int quizLayout, const QList<AnswerInfo>& exclusion,
                                                          int count, const QString& grammaticalType,
                                                          const QString& firstLetter) const
{
    m_queriesRun = 0;
    QList<AnswerInfo> found;
    if (count <= 0)
        return found;
    QList<AnswerInfo> excluded = exclusion;
    // Counted afresh at each use. For a count of 3, the first pass asks for up to 6 words; if it
    // yields 1, the second asks for up to 4 and keeps at most 2.
    auto missing = [&] { return count - int(found.size()); };
    auto take = [&](const QList<AnswerInfo>& answers) {
        found += answers;
        excluded += answers;
    };

    // 1: same type, same level.
    take(RunMatch(Levels::Same, &grammaticalType, firstLetter, 2 * count, count, quizLayout, excluded));
    if (missing() <= 0)
        return found;
    // 2: same type, other levels.
    take(RunMatch(Levels::Others, &grammaticalType, firstLetter, 2 * missing(), missing(), quizLayout, excluded));
    if (missing() <= 0)
        return found;
    // 3: nouns (sentences for sentence and question pages) of any level.
    const QString fallbackType =
        grammaticalType.contains(QLatin1String("sent.")) || grammaticalType.contains(QLatin1String("quest."))
        ? QStringLiteral("sent.")
        : QStringLiteral("n");
    // Draws ten words for each one missing, so the filter has more to choose from: with 2 missing,
    // up to 20 are fetched and at most 2 kept.
    take(RunMatch(Levels::Any, &fallbackType, firstLetter, 10 * missing(), missing(), quizLayout, excluded));
    if (missing() <= 0)
        return found;
    // 4: with a letter only, any word that starts with it, decoys included.
    if (!firstLetter.isEmpty())
        take(RunMatch(Levels::Any, nullptr, firstLetter, 2 * count, missing(), quizLayout, excluded));
    // Can hold fewer than `count`; the caller must cope with a short list.
    return found;
}

// A null `type` sets no condition on the word's type, as the last pass needs.
QList<AnswerInfo> WrongAnswerSearch::RunMatch(Levels levels, const QString* type, const QString& firstLetter,
                                              int limit, int wanted, int quizLayout,
                                              const QList<AnswerInfo>& exclusion) const
{
    // The query object keeps a running total, so the difference is what this match cost; it is
    // added to the count that the search reset at its start.
    const int before = m_queries.StatementsRun();
    const QStringList words = m_queries.RandomWords(levels, type, firstLetter, limit);
    m_queriesRun += m_queries.StatementsRun() - before;
    QList<AnswerInfo> accepted = AcceptedAnswers(words, quizLayout, exclusion);
    // Cut only after filtering, so rejected words do not use up the wanted places.
    if (accepted.size() > wanted)
        accepted.resize(wanted);
    return accepted;
}

QList<AnswerInfo> WrongAnswerSearch::AcceptedAnswers(const QStringList& words, int quizLayout,
                                                     const QList<AnswerInfo>& exclusion)
{
    QList<AnswerInfo> accepted;
    // For other layouts every pass comes back empty, although its query has already run.
    if (quizLayout != PageVirtualXMLdata::QUIZ_LAYOUT_MC_QTS_AT)
        return accepted;
    auto clashes = [](const QString& text, const QList<AnswerInfo>& answers) {
        for (const AnswerInfo& answer : answers)
            if (IsSameOrSoundsAlike(text, answer.m_text))
                return true;
        return false;
    };
    for (const QString& text : words) {
        // Checking against `accepted` too keeps one batch free of clashes: from "two", "cat", "TO"
        // and "too", only "two" and "cat" remain.
        if (text.isEmpty() || clashes(text, exclusion) || clashes(text, accepted))
            continue;
        accepted.append(AnswerInfo(text, QString()));
    }
    return accepted;
}
