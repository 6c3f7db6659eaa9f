#pragma once

// Which kind of game the game screen is running.
namespace QuizPhase {
constexpr int QUIZ_PHASE_ALL_INITIAL = 0;        // first game after the home screen
constexpr int QUIZ_PHASE_ALL_REPEAT = 1;         // the results dialog's replay-game button
constexpr int QUIZ_PHASE_PROBLEM_QUESTIONS = 2;  // its replay-problem-questions button
}  // namespace QuizPhase
