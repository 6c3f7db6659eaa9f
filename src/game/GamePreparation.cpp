/*
 * Warms up the fonts and indexes the art first, then sets the words one after another on a single
 * sample answer so that their fitted sizes are known. FitWords works in short slices and queues
 * itself again through FitWordsLater; after the last word it emits Done and deletes the object.
 */
#include "game/GamePreparation.h"
#include "game/AnswerAbstract.h"
#include "game/Puzzle_Pellorin.h"
#include "platform/ArtLibrary.h"
#include "platform/Fonts.h"
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

namespace {
// The faces the game draws with: its words, and its buttons and results.
QStringList FontRoles() { return {Fonts::QUIZ_WORD, QStringLiteral("Arial Rounded MT Bold")}; }
}  // namespace

GamePreparation* GamePreparation::Start(const QStringList& words, int textCase, QObject* parent)
{
    return new GamePreparation(words, textCase, parent);
}

GamePreparation::GamePreparation(const QStringList& words, int textCase, QObject* parent)
    : QObject(parent), m_words(words), m_textCase(textCase)
{
    Fonts::WarmUpAsync(FontRoles());
    // The callback may come after the parent has deleted this object; the guarded pointer then
    // makes it do nothing.
    QPointer<GamePreparation> self(this);
    ArtLibrary::IndexAheadAsync([self] {
        if (!self)
            return;
        self->m_sample.reset(dynamic_cast<AnswerAbstract*>(ArtLibrary::Create(QStringLiteral("Answer1Line"))));
        if (!self->m_sample) {
            emit self->Done();
            self->deleteLater();
            return;
        }
        self->FitWords();
    });
}

void GamePreparation::SetPaused(bool paused)
{
    m_paused = paused;
    // m_next keeps the place, so fitting resumes at the next word. Before the sample exists, the
    // index callback makes the first call.
    if (!paused && m_sample)
        FitWordsLater();
}

void GamePreparation::FitWordsLater()
{
    // Pausing and resuming several times in one turn still queues a single slice.
    if (m_fitQueued)
        return;
    m_fitQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_fitQueued = false;
        FitWords();
    });
}

void GamePreparation::FitWords()
{
    if (m_paused || !m_sample)
        return;
    QElapsedTimer slice;
    slice.start();
    // Each word's fitted size is remembered (TextFit), for every button after it.
    while (m_sample && m_next < m_words.size() && slice.elapsed() < SLICE_MS)
        m_sample->SetText(Puzzle_Pellorin::ModifyText(m_words.at(m_next++), m_textCase));
    if (m_sample && m_next < m_words.size()) {
        FitWordsLater();
        return;
    }
    m_sample.reset();
    emit Done();
    deleteLater();
}
