/*
 * Ties four art names to functions that each build a new object with behaviour. Registering builds
 * none; the answer button also passes its name on as its art.
 */
#include "game/GameArt.h"
#include "game/AnswerAbstract.h"
#include "game/GlowingStar.h"
#include "game/QuizBackgrounds.h"
#include "platform/ArtLibrary.h"

void GameArt::Register()
{
    ArtLibrary::Register(QuizBkg2::NAME, [] { return new QuizBkg2; });
    ArtLibrary::Register(QuizBkg3::NAME, [] { return new QuizBkg3; });
    ArtLibrary::Register(GlowingStar::NAME, [] { return new GlowingStar; });
    ArtLibrary::Register(QStringLiteral("Answer1Line"), [] { return new AnswerAbstract(QStringLiteral("Answer1Line")); });
}
