// Shared test helpers live beside TestMain.h.
