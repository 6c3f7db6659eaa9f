#pragma once
#include <functional>

class GameWindow;
class QuizApp;

// Starts the app: window, application object, first attachment, event loop.
// `onStarted` runs once the first screen is placed (benchmarks hook it).
int RunPellorin(int argc, char** argv, std::function<void(GameWindow&, QuizApp&)> onStarted = {});
