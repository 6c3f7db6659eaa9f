#pragma once

// Starts the app: window, application object, first attachment, event loop.
int RunPellorin(int argc, char** argv);
